#include "frame/CFramePlacement.h"

#include "settings/CProfileSchema.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

using Window = CProfileSchema::Window;

} // namespace

void CFramePlacement::UseDefault()
{
    if (QScreen* pScreen = QGuiApplication::primaryScreen())
        m_frame.resize(pScreen->availableSize() * 3 / 4);
    else
        m_frame.resize(800, 600);
}

void CFramePlacement::Restore(const IProfile* pProfile)
{
    const int nLeft = pProfile != nullptr ? Window::Left.Read(*pProfile) : Window::Left.nDefault;
    // First start, or the window was last closed against or beyond the
    // screen's left edge (maximized, minimized): the default placement.
    if (nLeft <= 0) {
        UseDefault();
        return;
    }
    const int x = nLeft;
    const int y = Window::Top.Read(*pProfile);
    const int cx = std::max(Window::Right.Read(*pProfile) - x, 1);
    const int cy = std::max(Window::Bottom.Read(*pProfile) - y, 1);
    // Closed on a monitor that is no longer there: the window would open
    // where nobody sees it. Any overlap with a screen is enough to reach it.
    if (!IsOnSomeScreen(QRect(x, y, cx, cy))) {
        UseDefault();
        return;
    }
    m_frame.move(x, y);
    m_frame.resize(cx, cy);
    m_bFitFrame = true;
}

void CFramePlacement::Store(IProfile& profile) const
{
    // A maximized window stores its left edge at or beyond the screen's, and
    // the next start uses the default placement.
    const QRect rc = m_frame.frameGeometry();
    Window::Left.Write(profile, rc.left());
    Window::Top.Write(profile, rc.top());
    Window::Right.Write(profile, rc.left() + rc.width());
    Window::Bottom.Write(profile, rc.top() + rc.height());
}

void CFramePlacement::OnGeometryChanged()
{
    if (!m_bFitFrame)
        return;
    const QSize extra = m_frame.frameGeometry().size() - m_frame.size();
    if (extra.width() > 0 || extra.height() > 0) {
        m_bFitFrame = false;
        m_frame.resize(m_frame.size() - extra);
    }
}

bool CFramePlacement::IsOnSomeScreen(const QRect& rc)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&rc](const QScreen* pScreen) { return pScreen->availableGeometry().intersects(rc); });
}
