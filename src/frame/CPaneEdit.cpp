#include "frame/CPaneEdit.h"

#include "res/resource.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace {

struct KeyPosition {
    quint32 nScanCode;
    int nQtKey;
    CPaneEdit::ClipboardKey key;
};

// Native scan codes of the Z, X, C and V positions. X11 and Wayland report
// the keyboard scan code plus 8; Windows reports the scan code itself.
#if defined(Q_OS_WIN)
constexpr KeyPosition kPositions[] = {
    {0x2C, Qt::Key_Z, CPaneEdit::ClipboardKey::Undo},
    {0x2D, Qt::Key_X, CPaneEdit::ClipboardKey::Cut},
    {0x2E, Qt::Key_C, CPaneEdit::ClipboardKey::Copy},
    {0x2F, Qt::Key_V, CPaneEdit::ClipboardKey::Paste},
};
#else
constexpr KeyPosition kPositions[] = {
    {52, Qt::Key_Z, CPaneEdit::ClipboardKey::Undo},
    {53, Qt::Key_X, CPaneEdit::ClipboardKey::Cut},
    {54, Qt::Key_C, CPaneEdit::ClipboardKey::Copy},
    {55, Qt::Key_V, CPaneEdit::ClipboardKey::Paste},
};
#endif

// Refuses any text wider than the edit shows.
class CVisibleWidthValidator : public QValidator {
  public:
    explicit CVisibleWidthValidator(CPaneEdit* pEdit) : QValidator(pEdit), m_pEdit(pEdit) {}
    State validate(QString& strInput, int&) const override
    {
        return m_pEdit->FitsVisibleWidth(strInput) ? Acceptable : Invalid;
    }

  private:
    CPaneEdit* m_pEdit;
};

} // namespace

CPaneEdit::CPaneEdit(QWidget* parent) : QLineEdit(parent)
{
    // The pane draws the border.
    setFrame(false);

    MapCommand(ID_EDIT_COPY, [this] { Perform(ClipboardKey::Copy); });
    MapCommand(ID_EDIT_CUT, [this] { Perform(ClipboardKey::Cut); });
    MapCommand(ID_EDIT_PASTE, [this] { Perform(ClipboardKey::Paste); });
    // Handled here even when there is nothing to do, so the command never
    // goes on to the log display while the user is in this edit.
    MapUpdate(ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(hasSelectedText()); });
    MapUpdate(ID_EDIT_CUT, [this](CCmdUI& ui) { ui.Enable(hasSelectedText() && !isReadOnly()); });
    MapUpdate(ID_EDIT_PASTE, [this](CCmdUI& ui) { ui.Enable(!isReadOnly()); });
}

void CPaneEdit::SetAutoHScroll(bool bAutoHScroll)
{
    if (bAutoHScroll == m_bAutoHScroll)
        return;
    m_bAutoHScroll = bAutoHScroll;
    const QValidator* pOld = validator();
    setValidator(bAutoHScroll ? nullptr : new CVisibleWidthValidator(this));
    delete pOld;
}

bool CPaneEdit::FitsVisibleWidth(const QString& strText) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect rcContents =
        style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    // The line edit keeps 2 pixels free on either side and one for the caret.
    const int cxVisible = rcContents.width() - 2 * 2 - 1;
    return fontMetrics().horizontalAdvance(strText) <= cxVisible;
}

int CPaneEdit::WidthForText(const QString& strText) const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // What the style and the margins take from the widget's width does not
    // depend on that width; measure it at a width where nothing is clipped.
    opt.rect = QRect(0, 0, 1000, qMax(height(), fontMetrics().height()));
    const QRect rcContents =
        style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
    const int cxChrome = opt.rect.width() - rcContents.width();
    return fontMetrics().horizontalAdvance(strText) + 2 * 2 + 1 + cxChrome;
}

CPaneEdit::ClipboardKey CPaneEdit::ClassifyKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return ClipboardKey::None;
    const quint32 nScanCode = event.nativeScanCode();
    for (const KeyPosition& pos : kPositions) {
        if (nScanCode != 0 ? nScanCode == pos.nScanCode : event.key() == pos.nQtKey)
            return pos.key;
    }
    return ClipboardKey::None;
}

bool CPaneEdit::IsFrameClipboardKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Insert && (mods == Qt::ControlModifier || mods == Qt::ShiftModifier)) ||
           (event.key() == Qt::Key_Delete && mods == Qt::ShiftModifier);
}

bool CPaneEdit::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* pKey = static_cast<QKeyEvent*>(event);
        if (ClassifyKey(*pKey) != ClipboardKey::None) {
            pKey->accept();
            return true;
        }
        if (IsFrameClipboardKey(*pKey)) {
            // Not ours: the line edit would claim these as standard keys.
            pKey->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool CPaneEdit::PreTranslateMessage(QKeyEvent* event)
{
    const ClipboardKey key = ClassifyKey(*event);
    if (key == ClipboardKey::None)
        return false;
    if (!event->isAutoRepeat())
        Perform(key);
    return true;
}

void CPaneEdit::keyPressEvent(QKeyEvent* event)
{
    const ClipboardKey key = ClassifyKey(*event);
    if (key != ClipboardKey::None) {
        // A held key sends repeats; the action happens once per press.
        if (!event->isAutoRepeat())
            Perform(key);
        event->accept();
        return;
    }
    if (IsFrameClipboardKey(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CPaneEdit::Perform(ClipboardKey key)
{
    switch (key) {
    case ClipboardKey::Undo:
        if (!isReadOnly())
            undo();
        break;
    case ClipboardKey::Cut:
        if (!isReadOnly())
            cut();
        break;
    case ClipboardKey::Copy:
        copy();
        break;
    case ClipboardKey::Paste:
        if (!isReadOnly())
            paste();
        break;
    case ClipboardKey::None:
        break;
    }
}
