#include "frame/CFrameMenus.h"

#include "framework/CMDIFrameWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/CWinApp.h"
#include "res/CMenuResource.h"
#include "res/CStringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "res/resource.h"

void CFrameMenus::Create()
{
    for (int nIDResource : {IDR_MAINFRAME, IDR_PELMORATYPE}) {
        const std::vector<CMenuResource::Popup> popups = CMenuResource::Load(nIDResource);
        std::vector<QMenu*>& menus = m_menus[nIDResource];
        for (std::size_t i = 0; i < popups.size(); ++i) {
            auto* pMenu = new QMenu(QString::fromStdString(popups[i].strTitle), &m_frame);
            const int nPopup = static_cast<int>(i);
            // Filled when it opens: the recent files change, and the items
            // get their state from the command update first.
            QObject::connect(pMenu, &QMenu::aboutToShow, &m_frame,
                             [this, pMenu, nIDResource, nPopup] { Fill(pMenu, nIDResource, nPopup); });
            Fill(pMenu, nIDResource, nPopup);
            menus.push_back(pMenu);
        }
    }
}

void CFrameMenus::Fill(QMenu* pMenu, int nIDResource, int nPopup)
{
    const std::vector<CMenuResource::Popup> popups = CMenuResource::Load(nIDResource);
    if (nPopup < 0 || nPopup >= static_cast<int>(popups.size()))
        return;
    // Deletes the separators and placeholders the menu owns; the command
    // actions belong to the frame and stay.
    pMenu->clear();

    for (const CMenuResource::Item& item : popups[static_cast<std::size_t>(nPopup)].items) {
        if (item.nID == 0) {
            pMenu->addSeparator();
            continue;
        }
        if (item.nID == ID_FILE_MRU_FILE1) {
            CWinApp* pApp = AfxGetApp();
            CRecentFileList* pList = pApp != nullptr ? pApp->GetRecentFileList() : nullptr;
            if (pList == nullptr || pList->GetCount() == 0) {
                auto* pEmpty = new QAction(QString::fromStdString(item.strText), pMenu);
                pEmpty->setEnabled(false);
                pEmpty->setData(item.nID);
                pMenu->addAction(pEmpty);
                continue;
            }
            for (int i = 0; i < pList->GetCount() && ID_FILE_MRU_FILE1 + i <= ID_FILE_MRU_LAST; ++i) {
                QAction* pAction = m_frame.CommandAction(ID_FILE_MRU_FILE1 + i);
                QString strPath = (*pList)[i];
                pAction->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(
                    strPath.replace(QLatin1Char('&'), QStringLiteral("&&"))));
                pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(ID_FILE_MRU_FILE1 + i)));
                pMenu->addAction(pAction);
            }
            continue;
        }
        QAction* pAction = m_frame.CommandAction(item.nID);
        pAction->setText(QString::fromStdString(item.strText));
        pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(item.nID)));
        const QString strTip = QString::fromStdString(CStringTable::ToolTip(item.nID));
        if (!strTip.isEmpty())
            pAction->setToolTip(strTip);
        pMenu->addAction(pAction);
    }
    m_frame.UpdateCommandUI();
}

void CFrameMenus::Show(int nIDResource)
{
    if (m_nResource == nIDResource)
        return;
    m_nResource = nIDResource;
    QMenuBar* pBar = m_frame.menuBar();
    pBar->clear();
    for (QMenu* pMenu : m_menus[nIDResource])
        pBar->addMenu(pMenu);
}
