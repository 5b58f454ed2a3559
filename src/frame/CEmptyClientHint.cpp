/*
 * Keeps a centred label over the viewport of an MDI area and shows or hides it as windows come and
 * go. The label is both a child of the viewport and a filter of its events, so Update() runs on a
 * resize, on a child added or removed, and on the area's activation signal.
 */
#include "frame/CEmptyClientHint.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

CEmptyClientHint::CEmptyClientHint(QMdiArea* pClient)
    : QLabel(QString::fromUtf8(kText), pClient->viewport()), m_pClient(pClient)
{
    setObjectName(QStringLiteral("emptyClientHint"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAccessibleName(text());
    // The frame opens what is dropped here, and clicks belong to the client.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::WindowText);
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    setFont(big);
    pClient->viewport()->installEventFilter(this);
    connect(pClient, &QMdiArea::subWindowActivated, this, [this] { Update(); });
    // Sets the first geometry and visibility, since the filter and the signal report only what
    // happens later.
    Update();
}

void CEmptyClientHint::Update()
{
    // Hidden windows do not count: with two windows in the list, both hidden, the hint still
    // shows.
    bool bEmpty = true;
    for (QMdiSubWindow* pChild : m_pClient->subWindowList()) {
        if (!pChild->isHidden())
            bEmpty = false;
    }
    setGeometry(parentWidget()->rect());
    setVisible(bEmpty);
}

bool CEmptyClientHint::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A window added or taken away, or the client resized.
    if (pWatched == parentWidget()) {
        switch (pEvent->type()) {
        case QEvent::Resize:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            Update();
            break;
        default:
            break;
        }
    }
    return QLabel::eventFilter(pWatched, pEvent);
}
