#pragma once

#include <QString>

// Link addresses typed by the user, and the address shown by the web browser.
class URL
{
public:
    // The text when it starts with an accepted scheme, otherwise "http://" + text.
    static QString verifyLinkUrlString(const QString& text);
    // The address of the page the default browser shows. No browser lets another
    // program read it here, so the answer is always an empty text.
    static QString currentURLofCurrentBrowser();
    // The text answer of a browser script. There is no script runner on this system:
    // the script is not run, the failure is logged and the answer is null.
    static QString urlViaAppleScript(const QString& script);
};
