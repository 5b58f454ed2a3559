#include "frame/CCtrlStatusBar.h"

#include "frame/CIndicatorStrings.h"
#include "frame/CStatusBarAccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

QRect ToQRect(const PaneRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

} // namespace

CCtrlStatusBar::CCtrlStatusBar(QWidget* parent)
    : QStatusBar(parent), m_model([this](const std::string& strText) {
          return fontMetrics().horizontalAdvance(QString::fromStdString(strText));
      })
{
    // The panes are sized in pixels for a compact UI font; a Korean one
    // keeps the Latin captions narrow too. Falls back to the usual font.
    QFont fontBar = font();
    fontBar.setFamilies({QStringLiteral("NanumGothic"), fontBar.family()});
    setFont(fontBar);
    UpdateMetrics();
    setAccessibleName(QStringLiteral("상태 표시줄"));
    // The panes' texts are drawn, not widgets: the bar's own accessible
    // interface stands in for them. Any notice sent while the bar was being
    // built (naming it, its size grip) has made the plain status bar's
    // interface already, which knows no panes; it gives way to ours.
    static const bool s_bFactory = [] {
        QAccessible::installFactory(&CStatusBarAccessible::Factory);
        return true;
    }();
    (void)s_bFactory;
    QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(this);
    if (pAcc != nullptr && dynamic_cast<CStatusBarAccessible*>(pAcc) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pAcc));
    // Menu and tool-button prompts reach a main window's status bar as
    // messages; they belong into the message pane.
    connect(this, &QStatusBar::messageChanged, this, &CCtrlStatusBar::SetMessageText);
}

CCtrlStatusBar::~CCtrlStatusBar()
{
    // Widgets without auto-destroy stay children of the bar and go with it,
    // after this body; the auto-destroy ones go now. A widget deleted
    // earlier, or attached twice and already deleted here, is skipped.
    const std::vector<PaneControlRecord>& arrRecords = m_model.GetControlRecords();
    for (std::size_t i = 0; i < arrRecords.size(); ++i) {
        QWidget* pWnd = m_arrControls[i].data();
        if (pWnd == nullptr)
            continue;
        pWnd->hide();
        if (arrRecords[i].bAutoDestroy)
            delete pWnd;
    }
}

bool CCtrlStatusBar::SetIndicators(const std::vector<std::uint32_t>& arrIDs)
{
    const bool bResult = m_model.SetIndicators(arrIDs);
    update();
    return bResult;
}

bool CCtrlStatusBar::InsertPane(std::uint32_t nID, int nIndex)
{
    if (!m_model.InsertPane(nID, nIndex))
        return false;
    // Every old pane was put back with its own style: its widgets follow it.
    for (int i = 0; i < m_model.GetCount(); ++i) {
        if (i != nIndex)
            EnablePaneControl(i, !(m_model.GetPaneStyle(i) & SBPS_DISABLED));
    }
    update();
    LayoutPaneControls();
    return true;
}

bool CCtrlStatusBar::AttachPaneControl(QWidget* pWnd, std::uint32_t nID, bool bAutoDestroy)
{
    if (!m_model.AttachPaneControl(pWnd, nID, bAutoDestroy))
        return false;
    // Placement is in the bar's coordinates, so the widget has to live in it.
    if (pWnd != nullptr && pWnd->parentWidget() != this)
        pWnd->setParent(this);
    m_arrControls.emplace_back(pWnd);
    LayoutPaneControls();
    return true;
}

void CCtrlStatusBar::LayoutPaneControls()
{
    const std::vector<CPaneModel::ControlPlacement> arrPlacements =
        m_model.LayoutPaneControls(GetClient(), m_metrics);

    // Move them all before anything repaints, so they move together.
    const bool bUpdates = updatesEnabled();
    setUpdatesEnabled(false);
    for (std::size_t i = 0; i < arrPlacements.size(); ++i) {
        QWidget* pWnd = m_arrControls[i].data();
        if (pWnd == nullptr || arrPlacements[i].nIndex < 0)
            continue;
        pWnd->setGeometry(ToQRect(arrPlacements[i].rect));
        pWnd->show();
        pWnd->update();
    }
    setUpdatesEnabled(bUpdates);
}

void CCtrlStatusBar::EnablePaneControl(int nIndex, bool bEnable)
{
    if (nIndex < 0 || nIndex >= m_model.GetCount())
        return;
    const std::uint32_t nID = m_model.GetItemID(nIndex);
    const std::vector<PaneControlRecord>& arrRecords = m_model.GetControlRecords();
    for (std::size_t i = 0; i < arrRecords.size(); ++i) {
        if (arrRecords[i].nID == nID && !m_arrControls[i].isNull())
            m_arrControls[i]->setEnabled(bEnable);
    }
}

bool CCtrlStatusBar::GetPaneRecord(int nIndex, PaneRecord& record) const
{
    return m_model.GetPaneRecord(nIndex, record);
}

bool CCtrlStatusBar::SetPaneRecord(int nIndex, const PaneRecord& record)
{
    PaneRecord old;
    if (!m_model.GetPaneRecord(nIndex, old) || !m_model.SetPaneRecord(nIndex, record))
        return false;
    if (record.strText != old.strText)
        NotifyPaneText(record.nID);
    EnablePaneControl(nIndex, !(record.nStyle & SBPS_DISABLED));
    // A new width moves the panes after it; a new text or style is drawn in
    // its own pane.
    if (record.cxText != old.cxText)
        update();
    else if (record.strText != old.strText || record.nStyle != old.nStyle || record.nID != old.nID)
        UpdatePane(nIndex);
    return true;
}

void CCtrlStatusBar::SetPaneWidth(int nIndex, int cx)
{
    PaneRecord record;
    if (!GetPaneRecord(nIndex, record))
        return;
    record.cxText = cx;
    SetPaneRecord(nIndex, record);
}

void CCtrlStatusBar::GetPaneInfo(int nIndex, std::uint32_t& nID, std::uint32_t& nStyle, int& cxWidth) const
{
    m_model.GetPaneInfo(nIndex, nID, nStyle, cxWidth);
}

void CCtrlStatusBar::SetPaneInfo(int nIndex, std::uint32_t nID, std::uint32_t nStyle, int cxWidth)
{
    std::uint32_t nOldID = 0;
    std::uint32_t nOldStyle = 0;
    int cxOld = 0;
    // The size pane is given its width again with every read: the same
    // values draw nothing.
    if (!m_model.GetPaneInfo(nIndex, nOldID, nOldStyle, cxOld) ||
        (nOldID == nID && nOldStyle == nStyle && cxOld == cxWidth))
        return;
    m_model.SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    update();
}

std::uint32_t CCtrlStatusBar::GetPaneStyle(int nIndex) const
{
    return m_model.GetPaneStyle(nIndex);
}

void CCtrlStatusBar::SetPaneStyle(int nIndex, std::uint32_t nStyle)
{
    if (nIndex >= 0 && nIndex < m_model.GetCount() && m_model.GetPaneStyle(nIndex) != nStyle &&
        m_model.SetPaneStyle(nIndex, nStyle))
        UpdatePane(nIndex);
}

QString CCtrlStatusBar::GetPaneText(int nIndex) const
{
    return QString::fromStdString(m_model.GetPaneText(nIndex));
}

bool CCtrlStatusBar::SetPaneText(int nIndex, const QString& strText)
{
    const std::string strNew = strText.toStdString();
    const bool bChanged = strNew != m_model.GetPaneText(nIndex);
    if (!m_model.SetPaneText(nIndex, strNew))
        return false;
    // Drawn with the window's next paint, never at once: a busy file's
    // size changes with every read, and painting the bar there and then
    // painted the whole window with it, the log display included.
    if (bChanged) {
        NotifyPaneText(m_model.GetItemID(nIndex));
        UpdatePane(nIndex);
    }
    return true;
}

void CCtrlStatusBar::UpdatePane(int nIndex)
{
    // The pane with its outline, which a new style may change.
    const CPaneLayout::Client client = GetClient();
    const std::vector<PaneRect> arrItems = m_model.ItemRects(client, m_metrics);
    if (nIndex < 0 || nIndex >= static_cast<int>(arrItems.size()))
        return;
    update(ToQRect(CPaneLayout::FrameRect(m_model.GetPanes(), nIndex, arrItems[nIndex], client, m_metrics)));
}

int CCtrlStatusBar::CommandToIndex(std::uint32_t nID) const
{
    return m_model.CommandToIndex(nID);
}

std::uint32_t CCtrlStatusBar::GetItemID(int nIndex) const
{
    return m_model.GetItemID(nIndex);
}

int CCtrlStatusBar::GetCount() const
{
    return m_model.GetCount();
}

QRect CCtrlStatusBar::GetItemRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_model.GetCount())
        return QRect();
    return ToQRect(m_model.ItemRects(GetClient(), m_metrics)[nIndex]);
}

void CCtrlStatusBar::SetMessageText(const QString& strText)
{
    const int nIndex = m_model.CommandToIndex(0);
    if (nIndex < 0)
        return;
    QString strShown = strText;
    if (strShown.isEmpty())
        strShown = m_strIdle.isEmpty() ? QString::fromStdString(CIndicatorStrings::IdleMessage()) : m_strIdle;
    SetPaneText(nIndex, strShown);
}

void CCtrlStatusBar::SetIdleText(const QString& strText)
{
    m_strIdle = strText;
    if (currentMessage().isEmpty())
        SetMessageText(QString());
}

std::vector<std::uint32_t> CCtrlStatusBar::TextPaneIDs() const
{
    std::vector<std::uint32_t> arrCovered;
    const std::vector<PaneControlRecord>& arrRecords = m_model.GetControlRecords();
    for (std::size_t i = 0; i < arrRecords.size(); ++i) {
        if (!m_arrControls[i].isNull())
            arrCovered.push_back(arrRecords[i].nID);
    }
    std::vector<std::uint32_t> arrIDs;
    for (const PaneRecord& pane : m_model.GetPanes()) {
        if (std::find(arrCovered.begin(), arrCovered.end(), pane.nID) == arrCovered.end())
            arrIDs.push_back(pane.nID);
    }
    return arrIDs;
}

void CCtrlStatusBar::NotifyPaneText(std::uint32_t nID)
{
    // Called only when a text really changed, so a size reported unchanged
    // on every poll costs nothing here; whether anybody listens is the
    // platform's business.
    auto* pAcc = dynamic_cast<CStatusBarAccessible*>(QAccessible::queryAccessibleInterface(this));
    QAccessibleInterface* pPane = pAcc != nullptr ? pAcc->PaneChild(nID) : nullptr;
    if (pPane != nullptr) {
        QAccessibleEvent event(pPane, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit paneTextChanged(nID);
}

QSize CCtrlStatusBar::sizeHint() const
{
    // Room for a frameless edit or a check box inside a bordered pane.
    const int cy =
        fontMetrics().height() + 4 + 2 * m_metrics.cxEdge + m_metrics.cyTopBorder + m_metrics.cyBottomBorder;
    return QSize(QStatusBar::sizeHint().width(), cy);
}

QSize CCtrlStatusBar::minimumSizeHint() const
{
    return QSize(QStatusBar::minimumSizeHint().width(), sizeHint().height());
}

void CCtrlStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &painter, this);

    const CPaneLayout::Client client = GetClient();
    const std::vector<PaneRecord>& arrPanes = m_model.GetPanes();
    const std::vector<PaneRect> arrItems = m_model.ItemRects(client, m_metrics);
    const QColor clrShadow = palette().color(QPalette::Dark);
    const QColor clrLight = palette().color(QPalette::Light);
    const int e = m_metrics.cxEdge;

    // A pane's text lies under the widgets it hosts; transparent ones, such
    // as a check box, would show it through.
    std::vector<std::uint32_t> arrCovered;
    const std::vector<PaneControlRecord>& arrRecords = m_model.GetControlRecords();
    for (std::size_t i = 0; i < arrRecords.size(); ++i) {
        if (!m_arrControls[i].isNull() && m_arrControls[i]->isVisible())
            arrCovered.push_back(arrRecords[i].nID);
    }

    for (int i = 0; i < static_cast<int>(arrPanes.size()); ++i) {
        const PaneRecord& pane = arrPanes[i];
        const QRect rc = ToQRect(CPaneLayout::FrameRect(arrPanes, i, arrItems[i], client, m_metrics));
        if (rc.width() <= 0 || rc.height() <= 0)
            continue;
        if (!(pane.nStyle & SBPS_NOBORDERS)) {
            // A sunken one-pixel outline, as the classic bar draws its panes.
            painter.setPen(pane.nStyle & SBPS_POPOUT ? clrLight : clrShadow);
            painter.drawLine(rc.topLeft(), rc.topRight());
            painter.drawLine(rc.topLeft(), rc.bottomLeft());
            painter.setPen(pane.nStyle & SBPS_POPOUT ? clrShadow : clrLight);
            painter.drawLine(rc.bottomLeft(), rc.bottomRight());
            painter.drawLine(rc.topRight(), rc.bottomRight());
        }
        // A disabled pane keeps its place but shows no text.
        if ((pane.nStyle & SBPS_DISABLED) ||
            std::find(arrCovered.begin(), arrCovered.end(), pane.nID) != arrCovered.end())
            continue;
        const QRect rcText = rc.adjusted(e, 1, -e, -1);
        painter.save();
        painter.setClipRect(rcText);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(pane.strText));
        painter.restore();
    }
}

void CCtrlStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    LayoutPaneControls();
}

void CCtrlStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateMetrics();
        updateGeometry();
        update();
    }
}

CPaneLayout::Client CCtrlStatusBar::GetClient() const
{
    CPaneLayout::Client client;
    client.cx = width();
    client.cy = height();
    // The grip hides itself while the window is maximized or full screen.
    const QWidget* pTop = window();
    client.bSizeGrip =
        isSizeGripEnabled() &&
        (pTop == this || !(pTop->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    return client;
}

void CCtrlStatusBar::UpdateMetrics()
{
    m_metrics.cxSmallIcon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}
