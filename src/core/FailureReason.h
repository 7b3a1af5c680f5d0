#pragma once

#include "Error.h"

#include <QString>
#include <QStringList>

// Why something failed, as the person reads it: a key of the strings table and its
// arguments, carried in an Error's user info beside the English description that the log
// keeps. A failure text shown to the person takes its reason from here, so that no reason
// written in English reaches a sentence in another language.
namespace FailureReason {

inline const QString KeyKey = QStringLiteral("reasonKey");
inline const QString ArgumentsKey = QStringLiteral("reasonArguments");

// An error whose description (for the log) is the reason's English text and whose reason
// is `key` with `arguments` (each replaces the next "%1", "%2"… of the text).
Error error(const QString& domain, int code, const QString& key, const QStringList& arguments = {});
// The same reason given to an existing error, its description kept.
Error withReason(Error error, const QString& key, const QStringList& arguments = {});

// The reason in the person's language; the error's description when it names no reason
// (a text that came from elsewhere as it stands: a database server's own message).
QString text(const Error& error);
// The same as a sentence of its own: a capital first letter and a full stop.
QString sentence(const Error& error);
// The key the error names; empty without one.
QString key(const Error& error);

} // namespace FailureReason
