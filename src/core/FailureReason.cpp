/*
 * Keeps a failure's reason as a strings-table key and its arguments in the Error's user info, so
 * that the wording is looked up only when it is read. Both makers store that pair through
 * withReason, and text and sentence rebuild the words from it.
 */
#include "FailureReason.h"

#include "Strings.h"

namespace FailureReason {
namespace {

QString filled(QString text, const QStringList& arguments)
{
    // Each pass fills the lowest-numbered marker left: "%1 of %2" with "3" and "7" becomes "3 of
    // 7".
    for (const QString& argument : arguments)
        text = text.arg(argument);
    return text;
}

} // namespace

Error error(const QString& domain, int code, const QString& key, const QStringList& arguments)
{
    Error made = Error::withDescription(domain, code, filled(Strings::text(key, QStringLiteral("en")), arguments));
    return withReason(std::move(made), key, arguments);
}

Error withReason(Error error, const QString& key, const QStringList& arguments)
{
    error.userInfo.insert(KeyKey, key);
    error.userInfo.insert(ArgumentsKey, arguments);
    return error;
}

QString text(const Error& error)
{
    const QString reason = key(error);
    if (reason.isEmpty())
        return error.description();
    return filled(Strings::text(reason), error.userInfo.value(ArgumentsKey).toStringList());
}

QString sentence(const Error& error)
{
    QString said = text(error).trimmed();
    // Without this, said[0] below would index an empty string.
    if (said.isEmpty())
        return said;
    said[0] = said[0].toUpper();
    if (!said.endsWith(u'.') && !said.endsWith(u'!') && !said.endsWith(u'?'))
        said += u'.';
    return said;
}

QString key(const Error& error)
{
    return error.userInfo.value(KeyKey).toString();
}

} // namespace FailureReason
