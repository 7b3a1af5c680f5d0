// The fuzz targets log nothing: the log lines of the code under test are formatted (so
// that the formatting runs too) and dropped, without the application's log files.
#include "core/Error.h"
#include "core/Log.h"

namespace QVLog {

QString levelName(int)
{
    return {};
}

QString toText(const ::Error& error)
{
    return error.description();
}

void write(int, const char*, const char*, unsigned, const QString&)
{
}

} // namespace QVLog
