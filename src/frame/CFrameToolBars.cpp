/*
 * Sets up two toolbars supplied by the caller and docks them at the top of the frame, filling only
 * the main one with command buttons. The actions come from the frame by command id, the same way
 * the menus get theirs, so what is set here is set on the frame's action and not on a button
 * alone.
 */
#include "frame/CFrameToolBars.h"

#include "framework/CMDIFrameWnd.h"
#include "res/CResourceIcons.h"
#include "res/CStringTable.h"

#include <QAction>
#include <QToolBar>

#include "res/resource.h"

void CFrameToolBars::Build(CMDIFrameWnd& frame, QToolBar& mainBar, QToolBar& topmostBar)
{
    // The buttons from left to right; 0 stands for a separator.
    static constexpr int kButtons[] = {ID_FILE_OPEN,
                                       0,
                                       ID_BOOKMARK_SET,
                                       ID_BOOKMARK_PREV,
                                       ID_BOOKMARK_NEXT,
                                       ID_BOOKMARK_DELETE,
                                       ID_BOOKMARK_DELETE_ALL,
                                       0,
                                       ID_TAIL_START,
                                       ID_TAIL_STOP,
                                       0,
                                       ID_VIEW_CLEAR};
    mainBar.setObjectName(QStringLiteral("mainToolBar"));
    mainBar.setWindowTitle(QStringLiteral("표준"));
    mainBar.setIconSize(QSize(20, 15));
    mainBar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int nID : kButtons) {
        if (nID == 0) {
            mainBar.addSeparator();
            continue;
        }
        QAction* pAction = frame.CommandAction(nID);
        const QString strTip = QString::fromStdString(CStringTable::ToolTip(nID));
        pAction->setIcon(CResourceIcons::CommandIcon(nID));
        // A text the action already has is kept; only a blank one is replaced by the tip.
        if (pAction->text().isEmpty())
            pAction->setText(strTip);
        pAction->setToolTip(strTip);
        pAction->setStatusTip(QString::fromStdString(CStringTable::Prompt(nID)));
        mainBar.addAction(pAction);
        // The bar makes the button in addAction(), so it can be looked up and named only after
        // that call.
        if (QWidget* pButton = mainBar.widgetForAction(pAction))
            pButton->setAccessibleName(strTip);
    }
    // Added ahead of the second bar, because the order of the two calls sets the order in the row.
    frame.addToolBar(Qt::TopToolBarArea, &mainBar);

    // The second bar joins the main bar's row, right after it.
    topmostBar.setObjectName(QStringLiteral("topmostToolBar"));
    topmostBar.setWindowTitle(QStringLiteral("Always on top"));
    frame.addToolBar(Qt::TopToolBarArea, &topmostBar);
}
