#pragma once

#include "tabs/CTabLayout.h"
#include "tabs/TabEntry.h"

#include <QIcon>
#include <QWidget>

#include <vector>

#include "res/resource.h"

class CMDIFrameWnd;
class CMdiClientHook;
class QMdiSubWindow;
class QTabBar;

// The row of tabs around the MDI client: one tab per visible MDI child with
// its icon and file name, in the order the children were opened; the active
// child's tab is selected. Files of the same name show enough of their
// folders to tell them apart, and the windows of one file their numbers
// (":2"). Clicking a tab activates its child, double-clicking maximizes it or
// restores the active maximized one, its close box or the middle button
// closes it, and anything dragged across the tabs activates the child under
// the pointer.
//
// The strip covers the area the bars leave over. A 5-pixel ring (a sunken
// line and background) runs round its edge; inside it lies the row of tabs
// and below that the display area, where the hook puts the MDI client.
//
// The tabs follow the children through update passes, one for every update
// request the hook posts: it posts one for every change a tab shows (a child
// made, closed, shown, hidden, activated or retitled, or a view's note that
// its tab changed), so an idle program never runs a pass. The strip is a
// member of the hook and has no window (no parent) until the hook creates it.
class CMdiTabCtrl : public QWidget {
    Q_OBJECT
  public:
    // Control identifier under the main frame.
    static constexpr int kControlID = 1000;
    // Message of a posted update request; it carries ID_TIMER_TABS and runs
    // one update pass.
    static constexpr int WM_TABUPDATE = WM_APP + 235; // 33003

    CMdiTabCtrl();
    ~CMdiTabCtrl() override;

    // Makes the strip's window under pParent with the given style: readies
    // the image list and takes drags. False when it cannot (nothing is left
    // half made).
    bool Create(unsigned dwStyle, QWidget* pParent, int nID);
    // Takes the window down again: pending requests dropped, tabs, icons and entries
    // emptied, parent released.
    void DestroyWindow();
    bool IsWindowCreated() const { return m_bCreated; }
    int GetDlgCtrlID() const { return m_nID; }

    unsigned GetStyle() const { return m_dwStyle; }
    // Changes style bits without moving anything. Clearing WS_VISIBLE hides
    // the strip at once; setting it lets the next layout show it again.
    void ModifyStyle(unsigned dwRemove, unsigned dwAdd);

    void SetOwner(CMdiClientHook* pOwner) { m_pOwner = pOwner; }
    CMdiClientHook* GetOwner() const { return m_pOwner; }
    int GetBorderWidth() const { return m_nBorderWidth; }
    // The row thickness and display frame the layout works with.
    TabMetrics GetMetrics() const;

    // One update pass: brings tabs, texts and selection in step with the
    // MDI children and lays the frame out again when anything changed.
    void UpdateTabs();
    // Index of the tab of a window, or -1. The window must be the one the
    // tab was made for and still be of the class it had then.
    int FindTab(const QWidget* pWnd) const;
    // Deletes the tab of a window and lays the frame out again; false when
    // the window has no tab.
    bool RemoveTab(QWidget* pWnd);
    // The raw text for a window's tab: its answer to WM_GETTABTEXT, else its
    // active document's title, else its caption.
    QString GetTabText(QWidget* pWnd) const;
    // The tooltip of a window's tab: the raw text (the full path), then the
    // note the window or its view gives in answer to WM_GETTABTIP, if any.
    QString GetTabToolTip(QWidget* pWnd, const QString& strRaw) const;

    // Closes the window of a tab, as its close box and the middle button do.
    void CloseTab(int nIndex);

    // Posts one update request to the strip; it runs after whatever is
    // being done now has finished.
    void PostUpdateRequest();

    // The selected tab, or -1 when there is none (no tabs, or the selection
    // was cleared and no pass has set it yet). Setting it never activates a
    // child.
    int GetCurSel() const;
    void SetCurSel(int nIndex);
    int GetItemCount() const;
    QString GetItemText(int nIndex) const;
    // Image-list index the tab shows, or -1 for none.
    int GetItemImage(int nIndex) const;

    const std::vector<TabEntry>& GetEntries() const { return m_arrEntries; }
    const std::vector<qint64>& GetIconHandles() const { return m_arrIconHandles; }
    const std::vector<QIcon>& GetImageList() const { return m_imageList; }
    QTabBar* GetTabBar() const { return m_pTabBar; }

  protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dragMoveEvent(QDragMoveEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

  private:
    CMDIFrameWnd* GetMainFrame() const;
    void OnTimer(int nIDEvent);
    void OnSelChange(int nIndex);
    void OnLButtonDblClk();
    void OnDragOver(const QPoint& point);
    void ActivateChild(QWidget* pWnd);
    void InsertNewTab(QMdiSubWindow* pWnd, const QString& strText, const QString& strRaw);
    // Names a tab's close box after the tab, for assistive technology.
    void NameCloseBox(int nIndex, const QString& strText);
    // The title with the window's number when its file has several.
    static QString WindowTitle(QWidget* pWnd, const QString& strTitle);
    void DeleteItem(int nIndex);
    int ImageIndexFor(const QWidget* pWnd);
    void LayoutTabBar();
    int EmptyRowHeight() const;

    // Entry i describes tab i; handle i was added as image i.
    std::vector<TabEntry> m_arrEntries;
    std::vector<qint64> m_arrIconHandles;
    std::vector<QIcon> m_imageList;
    CMdiClientHook* m_pOwner = nullptr;
    const int m_nBorderWidth = 5;

    QTabBar* m_pTabBar;
    unsigned m_dwStyle = 0;
    int m_nID = 0;
    bool m_bCreated = false;
    // The control had its selection cleared; the bar still shows the old
    // tab until a pass selects the active one.
    bool m_bNoSelection = false;
    // Row height while there are no tabs, measured once per font and style.
    mutable int m_nEmptyRowHeight = -1;
};
