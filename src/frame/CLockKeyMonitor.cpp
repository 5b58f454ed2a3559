#include "frame/CLockKeyMonitor.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#ifdef SKARVO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#ifdef SKARVO_HAVE_X11

// A connection of its own to the X server, so the indicator notices arrive
// here and not among the toolkit's events, and so that reading it never
// disturbs the toolkit's connection.
class CLockKeyMonitor::CX11Listener {
  public:
    explicit CX11Listener(CLockKeyMonitor* pOwner) : m_pOwner(pOwner) {}

    ~CX11Listener()
    {
        m_pNotifier.reset();
        if (m_pDisplay != nullptr)
            XCloseDisplay(m_pDisplay);
    }

    bool Open()
    {
        // The server the toolkit talks to (it may have been named with
        // -display rather than by $DISPLAY).
        QByteArray name;
        if (auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (Display* pToolkit = pX11->display())
                name = DisplayString(pToolkit);
        }
        int nMajor = XkbMajorVersion;
        int nMinor = XkbMinorVersion;
        int nReason = 0;
        m_pDisplay = XkbOpenDisplay(name.isEmpty() ? nullptr : name.data(), &m_nEventBase, nullptr, &nMajor,
                                    &nMinor, &nReason);
        if (m_pDisplay == nullptr)
            return false;

        static const char* const kNames[] = {"Caps Lock", "Num Lock", "Scroll Lock"};
        for (int i = 0; i < 3; ++i) {
            const Atom atom = XInternAtom(m_pDisplay, kNames[i], False);
            int nIndex = -1;
            if (atom != None && XkbGetNamedIndicator(m_pDisplay, atom, &nIndex, nullptr, nullptr, nullptr) &&
                nIndex >= 0 && nIndex < XkbNumIndicators)
                m_nIndicator[i] = nIndex;
        }
        XkbSelectEvents(m_pDisplay, XkbUseCoreKbd, XkbIndicatorStateNotifyMask, XkbIndicatorStateNotifyMask);

        unsigned int nState = 0;
        if (XkbGetIndicatorState(m_pDisplay, XkbUseCoreKbd, &nState) == Success)
            Take(nState);
        m_pNotifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_pDisplay), QSocketNotifier::Read);
        QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pOwner, [this] { ReadEvents(); });
        // Anything that came in with the replies above is already queued.
        ReadEvents();
        return true;
    }

  private:
    void ReadEvents()
    {
        // XPending reads what the socket holds; XNextEvent then never waits.
        while (XPending(m_pDisplay) > 0) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
            if (event.type != m_nEventBase)
                continue;
            const auto* pXkb = reinterpret_cast<const XkbEvent*>(&event);
            if (pXkb->any.xkb_type == XkbIndicatorStateNotify)
                Take(pXkb->indicators.state);
        }
    }

    void Take(unsigned int nState)
    {
        const auto lit = [this, nState](int i) -> std::optional<bool> {
            if (m_nIndicator[i] < 0)
                return std::nullopt;
            return (nState & (1u << m_nIndicator[i])) != 0;
        };
        m_pOwner->Report({lit(0), lit(1), lit(2)});
    }

    CLockKeyMonitor* m_pOwner;
    Display* m_pDisplay = nullptr;
    int m_nEventBase = 0;
    int m_nIndicator[3] = {-1, -1, -1}; // caps, num, scroll
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

#else

class CLockKeyMonitor::CX11Listener {
  public:
    explicit CX11Listener(CLockKeyMonitor*) {}
    bool Open() { return false; }
};

#endif

CLockKeyMonitor::CLockKeyMonitor(QObject* pParent) : QObject(pParent) {}

CLockKeyMonitor::~CLockKeyMonitor() = default;

bool CLockKeyMonitor::Start()
{
    if (m_pX11)
        return true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto pX11 = std::make_unique<CX11Listener>(this);
    if (!pX11->Open())
        return false;
    m_pX11 = std::move(pX11);
    return true;
}

bool CLockKeyMonitor::IsListening() const
{
    return m_pX11 != nullptr;
}

void CLockKeyMonitor::Report(const CIndicatorStrings::LockKeys& state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit changed(m_state);
}
