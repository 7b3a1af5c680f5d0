#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <concepts>
#include <string>
#include <type_traits>

struct Error;

// Levelled logging. Every line goes to the system log, the coloured console and the
// rolling file of the data root's Logs folder (see ZKLogManager). ERROR lines are
// written before the statement returns; the others are written in order on the
// logging thread.
//
//   QV_LOG_ERROR("CREATION TEMP DIRECTORY : %1", error);
//
// The pattern takes %1, %2… as QString::arg does; arguments may be texts, numbers,
// booleans or Error values.
namespace QVLog {

enum Level : int
{
    Error = 1,
    Warn = 2,
    Info = 4,
    Debug = 8,
    Verbose = 16
};

// The level name of a flag: any value other than 1, 2, 4 or 8 is "VERBOSE".
QString levelName(int flag);

// Writes one line. `function` is the compiler's pretty function name; it is shortened
// to its qualified name ("SettingsManager::settings") when the line is formatted.
void write(int flag, const char* file, const char* function, unsigned line, const QString& message);

inline QString toText(const QString& s)
{
    return s;
}
inline QString toText(QStringView s)
{
    return s.toString();
}
inline QString toText(const char* s)
{
    return QString::fromUtf8(s);
}
inline QString toText(const std::string& s)
{
    return QString::fromStdString(s);
}
inline QString toText(const QByteArray& s)
{
    return QString::fromUtf8(s);
}
inline QString toText(const QStringList& s)
{
    return QLatin1Char('(') + s.join(QStringLiteral(", ")) + QLatin1Char(')');
}
inline QString toText(bool b)
{
    return b ? QStringLiteral("YES") : QStringLiteral("NO");
}
QString toText(const ::Error& error);
template <typename T>
requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) QString toText(T value)
{
    return QString::number(value);
}

inline QString format(const char* pattern)
{
    return QString::fromUtf8(pattern);
}
inline QString format(const QString& pattern)
{
    return pattern;
}
template <typename P, typename... Args>
requires(sizeof...(Args) > 0) QString format(const P& pattern, const Args&... args)
{
    return toText(pattern).arg(toText(args)...);
}

} // namespace QVLog

#define QV_LOG_AT(flag, ...)                                                                                           \
    ::QVLog::write((flag), __FILE__, __PRETTY_FUNCTION__, __LINE__, ::QVLog::format(__VA_ARGS__))
#define QV_LOG_ERROR(...) QV_LOG_AT(::QVLog::Error, __VA_ARGS__)
#define QV_LOG_WARN(...) QV_LOG_AT(::QVLog::Warn, __VA_ARGS__)
#define QV_LOG_INFO(...) QV_LOG_AT(::QVLog::Info, __VA_ARGS__)
#define QV_LOG_DEBUG(...) QV_LOG_AT(::QVLog::Debug, __VA_ARGS__)
#define QV_LOG_VERBOSE(...) QV_LOG_AT(::QVLog::Verbose, __VA_ARGS__)
