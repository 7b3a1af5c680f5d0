#pragma once

#include <QString>

// The operating system's version, for the User-Agent header, the support ticket and
// the start-up log line.
class VersionOSX
{
public:
    // The look and behaviours that these tests chose between are those of every
    // system the application runs on.
    static bool isYosemiteOrBetter() { return true; }
    static bool isElCapitaneOrBetter() { return true; }

    // "<System> <version>.x (<n>)", n being the system's major version number, such as
    // "Debian 12.x (12)"; "Unknown <n>" when the system does not tell its version.
    static QString versionName();
    // n as decimal text.
    static QString versionNumber();

    // versionName() for a given system name ("debian") and version ("12").
    static QString versionName(const QString& productType, const QString& productVersion);
};
