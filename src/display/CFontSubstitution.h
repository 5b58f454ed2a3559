#pragma once

class QString;

// The display keeps the face name the user chose (the profile's default one
// unless told otherwise); a
// face this machine lacks is drawn with an installed Korean face instead,
// monospace where there is one, so the columns and the Hangul stay.
class CFontSubstitution {
  public:
    static void SubstituteMissingFace(const QString& strFaceName);
};
