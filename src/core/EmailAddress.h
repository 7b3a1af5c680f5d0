#pragma once

#include <QString>

// An e-mail address as its two parts, stored as given (no trimming, no change of case).
// Its identity is its joined text (emailAddressString): lower-cased and trimmed.
class EmailAddress
{
public:
    EmailAddress() = default;
    // Splits at the "@" only when the text holds exactly one: with none or several, the
    // whole text is the local part and the domain is empty.
    explicit EmailAddress(const QString& text);
    EmailAddress(const QString& localpart, const QString& domain)
        : m_localpart(localpart)
        , m_domain(domain)
    {
    }

    static EmailAddress emailAddressFromString(const QString& text) { return EmailAddress(text); }

    const QString& localpart() const { return m_localpart; }
    const QString& domain() const { return m_domain; }
    void setLocalpart(const QString& localpart) { m_localpart = localpart; }
    void setDomain(const QString& domain) { m_domain = domain; }

    // The joined text of the two parts (emailAddressStringFromLocalpart).
    QString emailAddressString() const;
    // Whether the joined text is a valid address; false when the join gives nothing.
    bool isValidEmailAddress() const;

    // The address of a local part and a domain, each lower-cased and trimmed of blanks
    // and tabs: "local@domain" when both are non-empty, otherwise the non-empty one,
    // otherwise a null text. Line breaks are not trimmed.
    static QString emailAddressStringFromLocalpart(const QString& localPart, const QString& andDomain);
    // The same join with both parts as typed (no lower-casing, no trimming).
    static QString emailAddressStringWithoutLowercasingFromLocalpart(const QString& localPart,
                                                                     const QString& andDomain);

private:
    QString m_localpart;
    QString m_domain;
};
