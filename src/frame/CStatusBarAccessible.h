#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <cstdint>
#include <map>

class CCtrlStatusBar;

// What assistive technology finds in the status bar: the widgets hosted in
// its panes, as themselves, and then one static text for every pane that
// shows a text of its own (the message pane, the file information, the
// lock-key indicators), named with the text the pane shows right now. The
// bar reports a changed pane text as a name change of that pane.
class CStatusBarAccessible : public QAccessibleWidget {
  public:
    explicit CStatusBarAccessible(CCtrlStatusBar* pBar);
    ~CStatusBarAccessible() override;

    // Installed once for every CCtrlStatusBar.
    static QAccessibleInterface* Factory(const QString& strClassName, QObject* pObject);

    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The interface of the text pane with this id; null when no pane has
    // the id or a widget covers that pane.
    QAccessibleInterface* PaneChild(std::uint32_t nID) const;

  private:
    CCtrlStatusBar* Bar() const;
    int WidgetChildCount() const;

    // Pane id -> its registered interface, made on first use and kept
    // while the bar lives, so a reader sees the same object every time.
    mutable std::map<std::uint32_t, QAccessible::Id> m_mapPanes;
};

// One text pane of the status bar, found by its id (insertions move panes).
class CStatusPaneAccessible : public QAccessibleInterface {
  public:
    CStatusPaneAccessible(CCtrlStatusBar* pBar, std::uint32_t nID);

    std::uint32_t GetPaneID() const { return m_nID; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Name and value: the pane's text as shown, without the blank the idle
    // message pane holds.
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

  private:
    int Index() const;

    QPointer<CCtrlStatusBar> m_pBar;
    std::uint32_t m_nID;
};
