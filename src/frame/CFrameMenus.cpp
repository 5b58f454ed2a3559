/*
 * Builds popup menus from menu resources, refills each one as it opens and swaps whole sets of
 * them in the menu bar. Create() has to run before Show(), which can put up only the popups found
 * in m_menus. Fill() takes shared command actions from the frame and makes menu-owned ones for the
 * placeholder and the window entries, and that ownership decides what the next clearing deletes.
 */
#include "frame/CFrameMenus.h"

#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/CWinApp.h"
#include "res/CMenuResource.h"
#include "res/CStringTable.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "res/resource.h"

void CFrameMenus::Create()
{
    for (int nIDResource : {IDR_MAINFRAME, IDR_PELMORATYPE}) {
        const std::vector<CMenuResource::Popup> popups = CMenuResource::Load(nIDResource);
        std::vector<QMenu*>& menus = m_menus[nIDResource];
        for (std::size_t i = 0; i < popups.size(); ++i) {
            auto* pMenu = new QMenu(QString::fromStdString(popups[i].strTitle), &m_frame);
            // The connection keeps this index rather than the popup's data, because Fill() loads
            // the resource again and looks the popup up by its position.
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
        // One resource item stands for the whole recent list. Three files take the ids
        // ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 2, and a longer list is cut off at
        // ID_FILE_MRU_LAST.
        if (item.nID == ID_FILE_MRU_FILE1) {
            CWinApp* pApp = AfxGetApp();
            CRecentFileList* pList = pApp != nullptr ? pApp->GetRecentFileList() : nullptr;
            if (pList == nullptr || pList->GetCount() == 0) {
                // With no files to list, the resource's own text stands in as a disabled item. The
                // menu is its parent, so the next clear() deletes it.
                auto* pEmpty = new QAction(QString::fromStdString(item.strText), pMenu);
                pEmpty->setEnabled(false);
                pEmpty->setData(item.nID);
                pMenu->addAction(pEmpty);
                continue;
            }
            for (int i = 0; i < pList->GetCount() && ID_FILE_MRU_FILE1 + i <= ID_FILE_MRU_LAST; ++i) {
                QAction* pAction = m_frame.CommandAction(ID_FILE_MRU_FILE1 + i);
                // A copy, because replace() works in place. Doubling the ampersand keeps it
                // visible: "A&B.log" as the second file becomes "&2 A&&B.log", with 2 as the
                // access key.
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
        // An id without a tip text leaves the action's tool tip as it is.
        if (!strTip.isEmpty())
            pAction->setToolTip(strTip);
        pMenu->addAction(pAction);
        if (item.nID == ID_WINDOW_PREV)
            AddWindowList(pMenu);
    }
    // Comes after the loop, so that the update finds the actions just put into the menu.
    m_frame.UpdateCommandUI();
}

void CFrameMenus::AddWindowList(QMenu* pMenu)
{
    // The open windows, as the window menu of a multiple-document window
    // always listed them: in the order they were opened, the active one
    // checked, each chosen to be activated. Owned by the menu, so the next
    // filling takes them away.
    QMdiArea* pClient = m_frame.GetMDIClient();
    const QList<QMdiSubWindow*> children = pClient->subWindowList(QMdiArea::CreationOrder);
    if (children.isEmpty())
        return;
    pMenu->addSeparator();
    CMDIChildWnd* pActive = m_frame.MDIGetActive();
    int nNumber = 0;
    for (QMdiSubWindow* pChild : children) {
        // A hidden window takes no number: with the second of three windows hidden, the third is
        // listed as 2.
        if (pChild->isHidden())
            continue;
        ++nNumber;
        QString strTitle = pChild->windowTitle();
        strTitle.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only 1 to 9 get an access key, since "&10" would mark the digit 1 a second time. The
        // title is filled in last, so a "%1" inside it is not taken for a place marker.
        auto* pAction = new QAction(nNumber <= 9 ? QStringLiteral("&%1 %2").arg(nNumber).arg(strTitle)
                                                 : QStringLiteral("%1 %2").arg(nNumber).arg(strTitle),
                                    pMenu);
        // The numbers start at 1 and the ids at AFX_IDM_FIRST_MDICHILD, hence the minus one.
        pAction->setData(AFX_IDM_FIRST_MDICHILD + nNumber - 1);
        pAction->setCheckable(true);
        pAction->setChecked(pChild == pActive);
        pAction->setStatusTip(QStringLiteral("이 창을 활성화합니다."));
        // The window may be destroyed while its entry still exists. The QPointer is null then, the
        // cast gives null too, and choosing the entry does nothing.
        QPointer<QMdiSubWindow> pTarget = pChild;
        QObject::connect(pAction, &QAction::triggered, &m_frame, [this, pTarget] {
            auto* pWnd = qobject_cast<CMDIChildWnd*>(pTarget.data());
            if (pWnd == nullptr)
                return;
            if (pWnd->isMinimized())
                pWnd->showNormal();
            m_frame.MDIActivate(pWnd);
        });
        pMenu->addAction(pAction);
    }
}

void CFrameMenus::Show(int nIDResource)
{
    // m_nResource starts at 0, so the first call with a real menu id gets past this test and fills
    // the bar.
    if (m_nResource == nIDResource)
        return;
    m_nResource = nIDResource;
    QMenuBar* pBar = m_frame.menuBar();
    // Takes the popups off the bar without deleting them: they belong to the frame and stay in
    // m_menus for the next switch.
    pBar->clear();
    for (QMenu* pMenu : m_menus[nIDResource])
        pBar->addMenu(pMenu);
}
