#pragma once

#include <QString>

// The interface language: French ("fr") or English ("en").
class Language
{
public:
    // Stores [code, "fr"] under the user-defaults key "AppleLanguages" at once; the
    // language changes at the next start (see ApplicationRelaunch). The code is not
    // checked.
    static void setLanguage(const QString& code);
};
