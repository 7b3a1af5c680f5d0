#pragma once

#include <QString>

#include <functional>

// The interface language: French ("fr") or English ("en").
class Language
{
public:
    // Stores [code, "fr"] under the user-defaults key "AppleLanguages": read back at once,
    // written and flushed off the calling thread. `done`, when given, hears on the GUI
    // thread whether it reached the disk (refused, reads answer the stored value again).
    // The language changes at the next start (see ApplicationRelaunch), which is to wait
    // for `done`. The code is not checked.
    static void setLanguage(const QString& code, std::function<void(bool stored)> done = {});
    // The file the choice is stored in: the one a refusal is about.
    static QString storedIn();
};
