/*
 * Builds the parts of a mail that carries the end of a log file: subject, body and mailto link.
 * body() reads the tail, passes its lines through redact() and caps the result. mailto() encodes
 * the texts it is given without masking them, so the log text has to come from body().
 */
#include "LogMail.h"

#include "core/Functions.h"
#include "core/LogSecrets.h"
#include "core/Strings.h"
#include "core/ZKLogFileManager.h"

#include <QDir>
#include <QFile>
#include <QUrlQuery>

namespace LogMail {

QString subject(const QDateTime& now)
{
    return Strings::text(QStringLiteral("LogMail_Subject"))
        .arg(Functions::fancyDateWithDateWithTimeZone(now, QTimeZone::utc()));
}

QString redact(const QString& line)
{
    // Lines written before the logger masked them, or by another version, are masked
    // again by the same rules.
    return LogSecrets::masked(line);
}

QString body(const QString& logFilePath)
{
    QFile file(logFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const qint64 size = file.size();
    QByteArray tail;
    if (size > MaximumBodyBytes) {
        // For a 20,000-byte file, reading starts at byte 3,616. The cut may fall inside a line or
        // a UTF-8 character, so the text up to the first newline goes; a tail without one gives an
        // empty body.
        file.seek(size - MaximumBodyBytes);
        tail = file.read(MaximumBodyBytes);
        // Start at the first whole line.
        const qsizetype newline = tail.indexOf('\n');
        tail = newline >= 0 ? tail.mid(newline + 1) : QByteArray();
    } else {
        tail = file.readAll();
    }
    QStringList lines = QString::fromUtf8(tail).split(u'\n');
    qsizetype bytes = 0;
    for (QString& line : lines) {
        line = redact(line);
        // Counted in UTF-8 with one newline per line; the last line has none, hence bytes - 1
        // below.
        bytes += line.toUtf8().size() + 1;
    }
    // Blanking may lengthen lines: drop the oldest until the cap holds again.
    while (bytes - 1 > MaximumBodyBytes && !lines.isEmpty())
        bytes -= lines.takeFirst().toUtf8().size() + 1;
    return lines.join(u'\n');
}

QUrl mailto(const QString& subjectText, const QString& bodyText)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    QUrlQuery query;
    // Encoded beforehand so that an "&" in the text does not split the query.
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subjectText)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(bodyText)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString todaysLogFile(const QString& logsFolder, const QDateTime& now)
{
    return QDir(logsFolder).filePath(ZKLogFileManager::newLogFileName(now));
}

} // namespace LogMail
