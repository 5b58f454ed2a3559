/*
 * Presents the bar to assistive technology as one child list: the widget children that
 * QAccessibleWidget knows, followed by the text panes in the order of TextPaneIDs. Pane interfaces
 * are created on demand in PaneChild and registered with Qt's accessibility cache, while the map
 * here keeps just their ids. A pane object stores its pane id and asks the bar for position, text
 * and rectangle on each query, so it follows later changes.
 */
#include "frame/CStatusBarAccessible.h"

#include "frame/CCtrlStatusBar.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>

CStatusBarAccessible::CStatusBarAccessible(CCtrlStatusBar* pBar)
    : QAccessibleWidget(pBar, QAccessible::StatusBar)
{
}

CStatusBarAccessible::~CStatusBarAccessible()
{
    // At the very end the accessibility cache itself is going; it takes the
    // pane interfaces along.
    if (QCoreApplication::instance() == nullptr)
        return;
    // The panes are registered separately from the bar's interface and would otherwise stay in the
    // cache after it is gone.
    for (const auto& [nID, id] : m_mapPanes)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CStatusBarAccessible::Factory(const QString& strClassName, QObject* pObject)
{
    if (strClassName == QLatin1String("CCtrlStatusBar")) {
        if (auto* pBar = qobject_cast<CCtrlStatusBar*>(pObject))
            return new CStatusBarAccessible(pBar);
    }
    // Null leaves the object to other factories or Qt's own handling.
    return nullptr;
}

CCtrlStatusBar* CStatusBarAccessible::Bar() const
{
    // The cast holds because the constructor accepts nothing but a CCtrlStatusBar.
    return static_cast<CCtrlStatusBar*>(widget());
}

int CStatusBarAccessible::WidgetChildCount() const
{
    // The qualified call matters: the override in this class adds the text panes, and calling it
    // here would recurse.
    return QAccessibleWidget::childCount();
}

int CStatusBarAccessible::childCount() const
{
    return WidgetChildCount() + static_cast<int>(Bar()->TextPaneIDs().size());
}

QAccessibleInterface* CStatusBarAccessible::child(int nIndex) const
{
    const int nWidgets = WidgetChildCount();
    if (nIndex < nWidgets)
        return QAccessibleWidget::child(nIndex);
    const std::vector<std::uint32_t> arrIDs = Bar()->TextPaneIDs();
    // With two widgets, index 3 is text pane 1. The test above ensures that the difference is not
    // negative before the cast.
    const std::size_t nPane = static_cast<std::size_t>(nIndex - nWidgets);
    return nPane < arrIDs.size() ? PaneChild(arrIDs[nPane]) : nullptr;
}

int CStatusBarAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    // Panes are matched by id, since the base class knows nothing of them. One no longer in the
    // text list gives -1.
    if (const auto* pPane = dynamic_cast<const CStatusPaneAccessible*>(pChild)) {
        const std::vector<std::uint32_t> arrIDs = Bar()->TextPaneIDs();
        for (std::size_t i = 0; i < arrIDs.size(); ++i) {
            if (arrIDs[i] == pPane->GetPaneID())
                return WidgetChildCount() + static_cast<int>(i);
        }
        return -1;
    }
    return QAccessibleWidget::indexOfChild(pChild);
}

QAccessibleInterface* CStatusBarAccessible::childAt(int x, int y) const
{
    // Widgets come first in the child order, so they win over a text pane at the same point.
    for (int i = 0, n = childCount(); i < n; ++i) {
        QAccessibleInterface* pChild = child(i);
        if (pChild != nullptr && pChild->rect().contains(x, y))
            return pChild;
    }
    return nullptr;
}

QAccessibleInterface* CStatusBarAccessible::PaneChild(std::uint32_t nID) const
{
    const std::vector<std::uint32_t> arrIDs = Bar()->TextPaneIDs();
    // Checked before the map, so a pane that has left the text list is not returned even if its
    // interface is still registered.
    if (std::find(arrIDs.begin(), arrIDs.end(), nID) == arrIDs.end())
        return nullptr;
    auto it = m_mapPanes.find(nID);
    if (it != m_mapPanes.end()) {
        if (QAccessibleInterface* pPane = QAccessible::accessibleInterface(it->second))
            return pPane;
        // The cache no longer has this interface, so the stale id must go; emplace below would not
        // overwrite it.
        m_mapPanes.erase(it);
    }
    auto* pPane = new CStatusPaneAccessible(Bar(), nID);
    // Registration hands the object over to the cache, so it is not deleted directly here.
    m_mapPanes.emplace(nID, QAccessible::registerAccessibleInterface(pPane));
    return pPane;
}

CStatusPaneAccessible::CStatusPaneAccessible(CCtrlStatusBar* pBar, std::uint32_t nID)
    : m_pBar(pBar), m_nID(nID)
{
}

int CStatusPaneAccessible::Index() const
{
    // The guarded pointer turns null when the bar is destroyed, which makes the pane invalid
    // instead of leaving it dangling.
    return m_pBar.isNull() ? -1 : m_pBar->CommandToIndex(m_nID);
}

bool CStatusPaneAccessible::isValid() const
{
    return Index() >= 0;
}

QWindow* CStatusPaneAccessible::window() const
{
    return m_pBar.isNull() ? nullptr : m_pBar->window()->windowHandle();
}

QAccessibleInterface* CStatusPaneAccessible::parent() const
{
    return m_pBar.isNull() ? nullptr : QAccessible::queryAccessibleInterface(m_pBar.data());
}

QString CStatusPaneAccessible::text(QAccessible::Text t) const
{
    const int nIndex = Index();
    // Other text kinds, such as descriptions, come back empty.
    if (nIndex < 0 || (t != QAccessible::Name && t != QAccessible::Value))
        return QString();
    return m_pBar->GetPaneText(nIndex).trimmed();
}

QRect CStatusPaneAccessible::rect() const
{
    const int nIndex = Index();
    if (nIndex < 0)
        return QRect();
    const QRect rc = m_pBar->GetItemRect(nIndex);
    // Accessibility rectangles are in screen coordinates, while the bar's item rectangles are
    // relative to the bar.
    return QRect(m_pBar->mapToGlobal(rc.topLeft()), rc.size());
}

QAccessible::State CStatusPaneAccessible::state() const
{
    QAccessible::State st;
    st.readOnly = true;
    if (m_pBar.isNull() || !m_pBar->isVisible())
        st.invisible = true;
    return st;
}
