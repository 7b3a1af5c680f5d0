/*
 * Makes and checks log file names with one shared date format.
 */
#include "ZKLogFileManager.h"

#include "Clock.h"

#include <algorithm>

ZKLogFileManager::ZKLogFileManager(QString logsDirectory)
    : m_logsDirectory(std::move(logsDirectory))
{
}

QString ZKLogFileManager::newLogFileName()
{
    return newLogFileName(Clock::now());
}

QString ZKLogFileManager::newLogFileName(const QDateTime& now)
{
    // Converted before formatting: 01:00 on the 2nd at two hours ahead of UTC is named for the
    // 1st.
    return now.toUTC().toString(logFileDateFormat()) + QStringLiteral(".log");
}

bool ZKLogFileManager::isLogFile(const QString& fileName)
{
    if (!fileName.endsWith(QStringLiteral(".log")))
        return false;
    const QStringList parts = fileName.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return false;
    const QString& date = parts.first();
    // isDigit() also accepts digits of other scripts, hence the ASCII bound.
    if (date.size() != 8 ||
        !std::all_of(date.begin(), date.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        return false;
    // Eight digits may still be no date: "20230230" fails here.
    return QDate::fromString(date, logFileDateFormat()).isValid();
}
