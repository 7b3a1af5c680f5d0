/*
 * Turns level flags and errors into text and hands every line to the one ZKLogManager.
 */
#include "Log.h"

#include "Error.h"
#include "ZKLogManager.h"

namespace QVLog {

QString levelName(int flag)
{
    // The whole value is compared, not its bits: Error and Warn together, 3, give "VERBOSE".
    switch (flag) {
    case Error:
        return QStringLiteral("ERROR");
    case Warn:
        return QStringLiteral("WARN");
    case Info:
        return QStringLiteral("INFO");
    case Debug:
        return QStringLiteral("DEBUG");
    default:
        return QStringLiteral("VERBOSE");
    }
}

QString toText(const ::Error& error)
{
    // The description is put in last, so a "%1" inside it stays as written.
    return QStringLiteral("Error(domain=%1, code=%2, %3)").arg(error.domain).arg(error.code).arg(error.description());
}

void write(int flag, const char* file, const char* function, unsigned line, const QString& message)
{
    ZKLogManager::instance().log(flag, file, function, line, message);
}

} // namespace QVLog
