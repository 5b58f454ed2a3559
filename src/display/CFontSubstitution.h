#pragma once

class QString;

// The display keeps the face name the user chose ("굴림체" by default); a
// face this machine lacks is drawn with an installed Korean face instead,
// monospace where there is one, so the columns and the Hangul stay.
class CFontSubstitution {
public:
    static void SubstituteMissingFace(const QString& strFaceName);
};
