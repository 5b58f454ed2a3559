#include "framework/CPreTranslateFilter.h"

#include "framework/IPreTranslateMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CPreTranslateFilter::CPreTranslateFilter(QObject* parent) : QObject(parent) {}

bool CPreTranslateFilter::WalkPreTranslateTree(QWidget* target, QKeyEvent* event)
{
    for (QWidget* w = target; w != nullptr; w = w->parentWidget()) {
        if (auto* p = dynamic_cast<IPreTranslateMessage*>(w)) {
            if (p->PreTranslateMessage(event))
                return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

bool CPreTranslateFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int modifiers = static_cast<int>(key->modifiers());

    // The key press after an override the chain has seen: swallowed when the
    // chain consumed the key, passed on untouched otherwise. This comes
    // before the focus test, as a consumed key may have opened and closed a
    // dialog meanwhile and left no focus widget behind.
    if (type == QEvent::KeyPress && m_bPending && m_nPendingKey == key->key() &&
        m_nPendingModifiers == modifiers) {
        m_bPending = false;
        return m_bPendingConsumed;
    }

    // A key event that the focus widget ignores travels on to its parents;
    // the chain has seen it at the first receiver already.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr ? target != focus : !target->isWindow())
        return QObject::eventFilter(watched, event);

    if (type == QEvent::ShortcutOverride) {
        // The chain always sees a key press, whichever event brought it.
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        const bool consumed = WalkPreTranslateTree(target, &press);
        m_bPending = true;
        m_nPendingKey = key->key();
        m_nPendingModifiers = modifiers;
        m_bPendingConsumed = consumed;
        if (consumed) {
            // Accepting the override keeps the accelerators away; the key
            // press that follows is then swallowed below.
            key->accept();
            return true;
        }
        return false;
    }

    m_bPending = false;
    return WalkPreTranslateTree(target, key);
}
