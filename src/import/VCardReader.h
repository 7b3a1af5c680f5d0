#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// One person of a vCard file, with the values the address book import reads: UTF-8
// texts with their escapes undone, valid only during the call that hands the person
// over (a consumer that keeps a value copies it). A text the card does not give is
// empty. Every property given several times follows one rule: its value is the first
// one marked preferred (PREF=1, a bare PREF, or "pref" among the TYPE values), else the
// first one. Without a name in N, the formatted name (FN) gives the first and last
// names, unless the card names an organisation rather than a person. A blank EMAIL is
// no address. A telephone
// written as a URI ("tel:+1-418-656-9254;ext=102") is its number, with its extension
// after " ext. ". Control characters (a NUL among them) stay in the values: the import
// refuses an address that holds one, as it does from a CSV file.
struct VCardPerson
{
    QByteArrayView email;
    // The card gives other addresses than `email` (not blank, and not the same one in
    // other capitals): they are left out.
    bool severalAddresses = false;
    QByteArrayView firstName;
    QByteArrayView lastName;
    // As written ("1985-04-12", "19850412"...); `birthday` is its date when it reads as one.
    QByteArrayView birthdayText;
    QDate birthday;
    QByteArrayView jobTitle;
    QByteArrayView organization;
    // Street, city, country, ZIP.
    std::optional<std::array<QByteArrayView, 4>> address;
    QByteArrayView phone;
};

// Streams the cards of a vCard file (versions 2.1, 3.0 and 4.0): folded lines are
// joined, escapes undone, structured values (N, ADR, ORG) split at their unescaped
// ";". The file's lines come joined and decoded (VCardText): each value in its
// property's CHARSET or the book's set; a quoted-printable one (vCard 2.1) has its soft
// line breaks joined and its bytes read in the property's CHARSET, or the book's; such a
// value ends at its first line that does not end with "=", or at a blank line. A card or
// a property written with a group ("item1.BEGIN:VCARD", "item1.EMAIL") reads as the
// same without it; a card held inside another (AGENT) is not read as a person. A card
// that does not end (another BEGIN, or the end of the file, comes first) is skipped and
// counted; a line that is not a property, or a value that is not text, is refused alone
// and counted, the card's other values read.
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
    // The property lines the last run refused (no property, or a value that is not text).
    qint64 malformedProperties() const { return m_malformedProperties; }
    // The bytes the last run read (line ends included), as UTF-8.
    qint64 bytesRead() const { return m_bytes; }
    // Whether the last run refused the file as no text: control characters in numbers.
    bool notText() const { return m_notText; }

private:
    QString m_path;
    qint64 m_malformed = 0;
    qint64 m_malformedProperties = 0;
    qint64 m_bytes = 0;
    bool m_notText = false;
};
