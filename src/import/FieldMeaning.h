#pragma once

#include <QList>
#include <QMap>
#include <QString>

// What a field or column caption stands for, so that an imported column finds the field
// of the same meaning whatever words name them ("Ville" and "City", "Code postal" and
// "ZIP code"), and only such a field: a column of no known meaning is never put into a
// field it does not name.
namespace fieldmeaning {

enum class Meaning
{
    None,
    Email,
    FirstName,
    LastName,
    Street,
    City,
    PostalCode,
    Country,
    Phone,
    Birthday,
    JobTitle,
    Organization
};

// The caption as captions are compared: lower case, accents, spaces and punctuation
// removed ("Code postal" and "code-postal" compare alike).
QString comparable(const QString& caption);
// The meaning of a caption in English or French; None for any other.
Meaning meaningOf(const QString& caption);

// For each field caption in order, the column it is proposed (its key; -1 for none): the
// column of the same caption, else the one of the same meaning; each column goes to
// one field at most, a caption match before a meaning match.
QList<int> propose(const QStringList& fieldCaptions, const QMap<int, QString>& columns);

} // namespace fieldmeaning
