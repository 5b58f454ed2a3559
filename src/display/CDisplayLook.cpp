/*
 * Works out the shared look from the profile and hands it to a display: first light or dark, then
 * the highlight rules. Nothing is cached, so each call reads the profile and, where needed, the
 * desktop afresh.
 */
#include "display/CDisplayLook.h"

#include "display/CLogEditCtrl.h"
#include "settings/CProfileSchema.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

bool CDisplayLook::DesktopIsDark()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    // Before the scheme was told, the desktop's palette tells it: light
    // text on a dark window.
    const QPalette palette = QGuiApplication::palette();
    // Text of lightness 220 on a window of 30 counts as dark; equal values count as light.
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

bool CDisplayLook::IsDark(const IProfile* pProfile)
{
    const CProfileSchema::SInt& rule = CProfileSchema::Display::Dark;
    const int stored = pProfile != nullptr ? rule.Read(*pProfile) : rule.nDefault;
    // The stored number has three meanings: negative leaves it to the desktop, 0 is light,
    // anything above is dark.
    return stored < 0 ? DesktopIsDark() : stored != 0;
}

std::vector<SHighlightRule> CDisplayLook::Rules(const IProfile* pProfile)
{
    return pProfile != nullptr ? CHighlightRules::Load(*pProfile) : CHighlightRules::Defaults();
}

void CDisplayLook::Apply(CLogEditCtrl& display, const IProfile* pProfile)
{
    display.SetDark(IsDark(pProfile));
    display.SetHighlightRules(Rules(pProfile));
}
