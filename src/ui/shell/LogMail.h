#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

// The "send the log by e-mail" command: a new message whose body is the last part of
// today's log. A mail body is no place for a day of logs (mail links are cut by mail
// applications well before that), so the tail is capped, and lines that carry secrets
// (passwords, tokens, keys, authorisations) are blanked before anything leaves.
namespace LogMail {

inline constexpr qsizetype MaximumBodyBytes = 16 * 1024;

// "Log of <date and time>" in the interface's language, UTC.
QString subject(const QDateTime& now);
// The last MaximumBodyBytes of the file (cut at a line start), secrets blanked; an
// empty text when the file is missing or unreadable.
QString body(const QString& logFilePath);
// The secrets of one log line blanked.
QString redact(const QString& line);
// The mailto link that opens the message.
QUrl mailto(const QString& subject, const QString& body);
// Today's log in "<data root>/Logs".
QString todaysLogFile(const QString& logsFolder, const QDateTime& now);

} // namespace LogMail
