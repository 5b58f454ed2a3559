#include "tail/CViewContextMenu.h"

#include "res/CStringTable.h"
#include "res/resource.h"

#include <QMenu>
#include <Qsci/qsciscintillabase.h>

CViewContextMenu::CViewContextMenu(QsciScintillaBase& display, std::function<void()> fnSaveShown)
    : QObject(&display), m_display(display), m_fnSaveShown(std::move(fnSaveShown))
{
    m_display.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_display, &QWidget::customContextMenuRequested, this, &CViewContextMenu::Popup);
}

QMenu* CViewContextMenu::Build()
{
    auto* pMenu = new QMenu(&m_display);
    const bool bSelected = m_display.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY) == 0;
    const bool bWritable = m_display.SendScintilla(QsciScintillaBase::SCI_GETREADONLY) == 0;
    const auto add = [&](const char* pszText, unsigned int nMessage, bool bEnabled) {
        QAction* pAction = pMenu->addAction(QString::fromUtf8(pszText));
        pAction->setEnabled(bEnabled);
        connect(pAction, &QAction::triggered, &m_display,
                [this, nMessage] { m_display.SendScintilla(nMessage); });
    };
    add("실행 취소(&U)", QsciScintillaBase::SCI_UNDO,
        bWritable && m_display.SendScintilla(QsciScintillaBase::SCI_CANUNDO) != 0);
    add("다시 실행(&R)", QsciScintillaBase::SCI_REDO,
        bWritable && m_display.SendScintilla(QsciScintillaBase::SCI_CANREDO) != 0);
    pMenu->addSeparator();
    add("잘라내기(&T)", QsciScintillaBase::SCI_CUT, bWritable && bSelected);
    add("복사(&C)", QsciScintillaBase::SCI_COPY, bSelected);
    add("붙여넣기(&P)", QsciScintillaBase::SCI_PASTE,
        bWritable && m_display.SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    add("삭제(&D)", QsciScintillaBase::SCI_CLEAR, bWritable && bSelected);
    pMenu->addSeparator();
    add("모두 선택(&A)", QsciScintillaBase::SCI_SELECTALL, true);
    pMenu->addSeparator();
    QAction* pSave = pMenu->addAction(QString::fromStdString(CStringTable::Load(IDS_SAVE_SHOWN_MENU)));
    pSave->setObjectName(QStringLiteral("saveShown"));
    pSave->setToolTip(QString::fromStdString(CStringTable::ToolTip(ID_FILE_SAVE_SHOWN)));
    pSave->setEnabled(static_cast<bool>(m_fnSaveShown));
    connect(pSave, &QAction::triggered, this, [this] { m_fnSaveShown(); });
    return pMenu;
}

void CViewContextMenu::Popup(const QPoint& pos)
{
    QMenu* pMenu = Build();
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    // A position from the component's viewport, where the click landed.
    pMenu->popup(m_display.viewport()->mapToGlobal(pos));
}
