#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// One person of a vCard file, with the values the address book import reads. A
// property given several times (addresses, telephones, postal addresses) keeps its
// primary value: the one marked preferred (PREF=1, or TYPE holding "pref"), else the
// first.
struct VCardPerson
{
    QString email;
    QString firstName;
    QString lastName;
    // As written ("1985-04-12", "19850412"...); `birthday` is its date when it reads as one.
    QString birthdayText;
    QDate birthday;
    QString jobTitle;
    QString organization;
    // Street, city, country, ZIP.
    std::optional<std::array<QString, 4>> address;
    QString phone;
};

// Streams the cards of a vCard file (versions 2.1, 3.0 and 4.0): folded lines are
// joined, escapes undone, structured values (N, ADR, ORG) split at their unescaped
// ";". The file is decoded once in the character set found on its start. A card that
// does not end (another BEGIN, or the end of the file, comes first) or holds a line
// that is not a property is skipped and counted; the others are read.
class VCardReader
{
public:
    // Answers false to stop.
    using PersonConsumer = std::function<bool(const VCardPerson& person)>;

    explicit VCardReader(const QString& path)
        : m_path(path)
    {
    }
    // False (and `error`) when the file cannot be read or decoded.
    bool run(const PersonConsumer& onPerson, QString* error = nullptr);
    // The cards the last run skipped.
    qint64 malformedCards() const { return m_malformed; }
    // The bytes the last run read (line ends included), as UTF-8.
    qint64 bytesRead() const { return m_bytes; }

private:
    QString m_path;
    qint64 m_malformed = 0;
    qint64 m_bytes = 0;
};
