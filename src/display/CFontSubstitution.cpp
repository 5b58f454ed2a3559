/*
 * Registers with Qt, for the whole program, at most one substitute for a missing face: a preferred
 * name, else a fixed-pitch Korean family, else the first Korean one.
 */
#include "display/CFontSubstitution.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

void CFontSubstitution::SubstituteMissingFace(const QString& strFaceName)
{
    // A face that already has a substitute is left alone, so repeated calls add nothing.
    if (strFaceName.isEmpty() || QFontDatabase::hasFamily(strFaceName) ||
        !QFont::substitutes(strFaceName).isEmpty())
        return;
    // Windows' Korean fixed faces are usually absent elsewhere; a Korean
    // monospace face keeps the columns and the Hangul.
    static const char* const kPreferred[] = {"NanumGothicCoding",  "D2Coding", "Noto Sans Mono CJK KR",
                                             "Noto Sans Mono CJK", "UnDotum",  "Baekmuk Gulim"};
    for (const char* pszFace : kPreferred) {
        const QString face = QString::fromUtf8(pszFace);
        if (QFontDatabase::hasFamily(face)) {
            QFont::insertSubstitution(strFaceName, face);
            return;
        }
    }
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    for (const QString& face : korean) {
        if (QFontDatabase::isFixedPitch(face)) {
            QFont::insertSubstitution(strFaceName, face);
            return;
        }
    }
    // Hangul still shows, though columns may not line up. Without Korean families nothing is
    // registered.
    if (!korean.isEmpty())
        QFont::insertSubstitution(strFaceName, korean.front());
}
