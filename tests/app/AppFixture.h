#pragma once

#include "CRecordingView.h"
#include "TempDir.h"
#include "app/CPelmoraApp.h"
#include "frame/CMainFrame.h"
#include "framework/CProfileStore.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

// Starts the application as the program does, with its profile in a
// temporary INI file and its open-request socket in a temporary runtime
// folder, and with the recording view standing in for the tail view.
class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
        m_strIni = QString::fromStdString(m_dir.file("profile.ini"));
    }

    void TearDown() override { Stop(); }

    CPelmoraApp& Start(const QStringList& paths = {}, const std::function<void(CProfileStore&)>& prepare = {})
    {
        Stop();
        m_pApp =
            std::make_unique<CPelmoraApp>(m_makeView ? m_makeView : [](ITailHost*, CProfileStore*) -> CView* {
                return new CRecordingView;
            });
        m_pApp->SetSpoolFolder(m_strSpoolFolder);
        auto store = std::make_unique<CProfileStore>(m_strIni);
        if (prepare) {
            prepare(*store);
            store->Flush();
        }
        m_pApp->SetProfileStore(std::move(store));
        m_pApp->SetCommandLine(paths);
        m_bStarted = m_pApp->InitInstance();
        EXPECT_TRUE(m_bStarted);
        return *m_pApp;
    }

    // Closes the main window as the user would and ends the application.
    void Stop()
    {
        if (!m_pApp)
            return;
        if (CMainFrame* frame = m_pApp->GetMainFrame())
            frame->close();
        m_pApp->ExitInstance();
        m_pApp.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CMainFrame* Frame() const { return m_pApp ? m_pApp->GetMainFrame() : nullptr; }
    QList<QMdiSubWindow*> Children() const { return Frame()->GetMDIClient()->subWindowList(); }

    // A fresh reading of the profile file, as the next start sees it.
    std::unique_ptr<CProfileStore> Profile() const { return std::make_unique<CProfileStore>(m_strIni); }

    QString File(const char* name) const { return QString::fromStdString(m_dir.file(name)); }

    TempDir m_dir;
    QString m_strIni;
    std::unique_ptr<CPelmoraApp> m_pApp;
    bool m_bStarted = false;
    // What the next Start uses: the views (by default recording ones) and
    // the spool folder for standard input (by default none).
    CPelmoraApp::ViewFactory m_makeView;
    QString m_strSpoolFolder;
};

// The menu item of a command (its action's data), each popup opened first
// as the user would open it; null when no menu holds it.
inline QAction* FindMenuItem(CMainFrame& frame, int nID)
{
    for (QAction* top : frame.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->data().toInt() == nID)
                    return a;
        }
    }
    return nullptr;
}
