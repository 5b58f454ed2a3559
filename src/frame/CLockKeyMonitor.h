#pragma once

#include "frame/CIndicatorStrings.h"

#include <QObject>

#include <memory>
#include <optional>

// Keeps track of the lock keys (Caps Lock, Num Lock, Scroll Lock) where the
// platform tells their state: on X11 from the keyboard's indicators, read at
// start and then from the server's indicator notices, so a key pressed in
// another program counts too. Elsewhere, and for an indicator the keyboard
// description does not name, the state is unknown.
class CLockKeyMonitor : public QObject {
    Q_OBJECT
  public:
    explicit CLockKeyMonitor(QObject* pParent = nullptr);
    ~CLockKeyMonitor() override;

    // Starts listening on the platform; false where it tells nothing.
    bool Start();
    bool IsListening() const;

    const CIndicatorStrings::LockKeys& GetState() const { return m_state; }

    // Takes a new state; emits changed() when it differs from the last one.
    // The platform listener reports here.
    void Report(const CIndicatorStrings::LockKeys& state);

  signals:
    void changed(const CIndicatorStrings::LockKeys& state);

  private:
    class CX11Listener;
    std::unique_ptr<CX11Listener> m_pX11;
    CIndicatorStrings::LockKeys m_state;
};
