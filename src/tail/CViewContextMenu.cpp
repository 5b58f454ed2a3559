/*
 * Replaces the display's own context menu with one built afresh for each request. The constructor
 * routes the display's menu requests to Popup, which calls Build and shows the result at the
 * click. Build reads the selection and the current encoding at that moment, so enabled items and
 * the ticked encoding can't go stale between openings. Choices go back out as Scintilla messages
 * or through the callbacks the owner supplied.
 */
#include "tail/CViewContextMenu.h"

#include "res/CStringTable.h"
#include "res/resource.h"

#include <QActionGroup>
#include <QMenu>
#include <Qsci/qsciscintillabase.h>

CViewContextMenu::CViewContextMenu(QsciScintillaBase& display, std::function<void()> fnSaveShown)
    : QObject(&display), m_display(display), m_fnSaveShown(std::move(fnSaveShown))
{
    // Without this policy Qt never emits customContextMenuRequested, and Popup would not run.
    m_display.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_display, &QWidget::customContextMenuRequested, this, &CViewContextMenu::Popup);
}

void CViewContextMenu::SetEncoding(std::function<ESourceEncoding()> fnGet,
                                   std::function<void(ESourceEncoding)> fnSet)
{
    m_fnGetEncoding = std::move(fnGet);
    m_fnSetEncoding = std::move(fnSet);
}

QMenu* CViewContextMenu::Build()
{
    auto* pMenu = new QMenu(&m_display);
    // The message answers non-zero for an empty selection, so 0 means there is text to copy.
    const bool bSelected = m_display.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
    const auto add = [&](const char* pszText, unsigned int nMessage, bool bEnabled) {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(pszText));
        pAction->setEnabled(bEnabled);
        connect(pAction, &QAction::triggered, &m_display,
                [this, nMessage] { m_display.SendScintilla(nMessage); });
    };
    // The display shows the file as it is: nothing here edits it.
    add("복사(&C)", QsciScintillaBase::SCI_COPY, bSelected);
    add("모두 선택(&A)", QsciScintillaBase::SCI_SELECTALL, true);
    if (m_fnGetEncoding && m_fnSetEncoding) {
        // This window only; the settings keep the default for new ones.
        QMenu* pEncoding = pMenu->addMenu(QStringLiteral("인코딩(&E)"));
        pEncoding->setObjectName(QStringLiteral("encodingMenu"));
        auto* pGroup = new QActionGroup(pEncoding);
        // Asked once per build: with Utf8 in force, only the Utf8 entry below starts ticked.
        const ESourceEncoding eNow = m_fnGetEncoding();
        for (ESourceEncoding e : {ESourceEncoding::Cp949, ESourceEncoding::Utf8, ESourceEncoding::Auto}) {
            QAction* pAction = pEncoding->addAction(QString::fromUtf8(CSourceEncoding::DisplayName(e)));
            pAction->setCheckable(true);
            pAction->setChecked(e == eNow);
            pAction->setActionGroup(pGroup);
            connect(pAction, &QAction::triggered, this, [this, e] { m_fnSetEncoding(e); });
        }
    }
    pMenu->addSeparator();
    QAction* pSave = pMenu->addAction(QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_MENU)));
    pSave->setObjectName(QStringLiteral("saveShown"));
    pSave->setToolTip(QString::fromStdString(CStringTable::ToolTip(ID_FILE_SAVE_SHOWN)));
    // An empty callback greys the item out, which keeps a click from calling an empty
    // std::function.
    pSave->setEnabled(static_cast<bool>(m_fnSaveShown));
    connect(pSave, &QAction::triggered, this, [this] { m_fnSaveShown(); });
    return pMenu;
}

void CViewContextMenu::Popup(const QPoint& pos)
{
    QMenu* pMenu = Build();
    // popup() returns at once, so the menu must outlive this call; without the attribute each one
    // would pile up as a child of the display.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    // A position from the component's viewport, where the click landed.
    pMenu->popup(m_display.viewport()->mapToGlobal(pos));
}
