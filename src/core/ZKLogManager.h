#pragma once

#include <QString>

// Shared log manager: installs the sinks and formats the lines of the file sink.
class ZKLogManager
{
public:
    static ZKLogManager& sharedInstance();
    void log(int flag, const char* file, const char* function, unsigned line, const QString& message);
};
