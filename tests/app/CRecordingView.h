#pragma once

#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "tail/ITailHost.h"

#include <QEvent>

#include <string>
#include <vector>

#include "res/resource.h"

// A stand-in for the tail view: it answers the reload message and notes what
// the profile held at that moment and what the frame answered, so a test can
// tell whether the frame sent the message before storing its state. It
// counts the copy commands that reach it, as the tail view copies the
// display's selection.
class CRecordingView : public CView {
    Q_OBJECT
  public:
    CRecordingView()
    {
        setFocusPolicy(Qt::StrongFocus);
        MapCommand(ID_EDIT_COPY, [this] { ++m_nCopies; });
    }
    int m_nCopies = 0;

    struct Reload {
        int nStoredFilterCheck; // "Filter check" in the profile while reloading
        int nFilterEnabled;     // the frame's answer then
    };
    std::vector<Reload> m_reloads;
    // The filter texts the frame answered when it told of a new one (the
    // filter being off).
    std::vector<std::string> m_filterTexts;

  protected:
    bool event(QEvent* e) override
    {
        if (e->type() == static_cast<QEvent::Type>(WM_FILTERTEXT)) {
            auto* host = dynamic_cast<ITailHost*>(window());
            m_filterTexts.push_back(host != nullptr ? host->GetFilterText() : std::string());
            static_cast<CMessageEvent*>(e)->m_lResult = 1;
            return true;
        }
        if (e->type() != static_cast<QEvent::Type>(WM_RELOAD_TAIL))
            return CView::event(e);
        int nStored = -1;
        if (CWinApp* app = AfxGetApp(); app != nullptr && app->GetProfile() != nullptr)
            nStored = app->GetProfile()->GetProfileInt(QStringLiteral("상태바"),
                                                       QStringLiteral("Filter check"), -1);
        auto* host = dynamic_cast<ITailHost*>(window());
        m_reloads.push_back({nStored, host != nullptr ? host->IsFilterEnabled() : -1});
        static_cast<CMessageEvent*>(e)->m_lResult = 1;
        return true;
    }
};
