#pragma once

#include "frame/CPaneModel.h"
#include "frame/PaneRecord.h"
#include "frame/StatusBarMetrics.h"

#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

// Status bar whose panes are addressed by id and can host widgets: the frame
// puts its filter controls into the left panes. The bar draws the panes
// itself from its pane model and keeps every hosted widget fitted into its
// pane when the bar is resized, a pane is inserted or a widget is attached.
class CCtrlStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit CCtrlStatusBar(QWidget* parent = nullptr);
    ~CCtrlStatusBar() override;

    // Replaces all panes by panes built from ids: each shows the text for its
    // id at that text's width; id 0 is the message pane.
    bool SetIndicators(const std::vector<std::uint32_t>& arrIDs);

    // Inserts a pane with id nID at position nIndex (count appends). False,
    // with nothing changed, for a bad index or an id already present.
    bool InsertPane(std::uint32_t nID, int nIndex);

    // Hosts pWnd in the pane with id nID; the widget becomes a child of the
    // bar. With bAutoDestroy the bar deletes the widget when the bar goes.
    bool AttachPaneControl(QWidget* pWnd, std::uint32_t nID, bool bAutoDestroy);

    // Moves every hosted widget into its pane and shows it.
    void LayoutPaneControls();

    // Enables or disables every widget hosted in the pane at nIndex.
    void EnablePaneControl(int nIndex, bool bEnable);

    bool GetPaneRecord(int nIndex, PaneRecord& record) const;
    // Also enables the pane's widgets unless the style has SBPS_DISABLED.
    bool SetPaneRecord(int nIndex, const PaneRecord& record);
    void SetPaneWidth(int nIndex, int cx);

    // Plain pane access. SetPaneInfo does not touch hosted widgets: callers
    // follow it with EnablePaneControl for that index.
    void GetPaneInfo(int nIndex, std::uint32_t& nID, std::uint32_t& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, std::uint32_t nID, std::uint32_t nStyle, int cxWidth);
    std::uint32_t GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, std::uint32_t nStyle);
    QString GetPaneText(int nIndex) const;
    // A changed text is told to assistive technology at once and drawn with
    // the bar's next paint; the same text again does neither.
    bool SetPaneText(int nIndex, const QString& strText);

    int CommandToIndex(std::uint32_t nID) const;
    std::uint32_t GetItemID(int nIndex) const;
    int GetCount() const;
    // The pane's item rectangle in the bar's coordinates; empty outside.
    QRect GetItemRect(int nIndex) const;

    // Shows a prompt in the message pane; an empty text brings back the idle
    // text. Prompts of menus and tool buttons arrive here by themselves.
    void SetMessageText(const QString& strText);
    // What the message pane shows while no prompt or message stands there;
    // empty for the usual idle text.
    void SetIdleText(const QString& strText);

    // Ids of the panes that show their own text, that is host no widget,
    // left to right.
    std::vector<std::uint32_t> TextPaneIDs() const;

    const StatusBarMetrics& GetMetrics() const { return m_metrics; }
    const CPaneModel& GetModel() const { return m_model; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // A pane's text changed (not when it was set to the same text again);
    // assistive technology has been told.
    void paneTextChanged(std::uint32_t nID);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    CPaneLayout::Client GetClient() const;
    void UpdateMetrics();
    // Asks for the pane at nIndex to be drawn with the next paint.
    void UpdatePane(int nIndex);
    // Tells assistive technology that the pane's text changed.
    void NotifyPaneText(std::uint32_t nID);

    CPaneModel m_model;
    StatusBarMetrics m_metrics;
    // Parallel to the model's control records: the widget behind each handle,
    // null once it is gone.
    std::vector<QPointer<QWidget>> m_arrControls;
    QString m_strIdle;
};
