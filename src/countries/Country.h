#pragma once

#include <QList>
#include <QString>

// A country of a choice box: its ISO 3166-1 code and its name in the user's language.
class Country
{
public:
    Country() = default;
    Country(const QString& countryKey, const QString& countryDisplayName);

    QString countryKey() const { return m_countryKey; }
    void setCountryKey(const QString& key) { m_countryKey = key; }
    QString countryDisplayName() const { return m_countryDisplayName; }
    void setCountryDisplayName(const QString& name) { m_countryDisplayName = name; }

    bool operator==(const Country& other) const = default;

    // One country for each ISO code that ICU knows, named in the interface language
    // and ordered by name as that language sorts (accented names among the others).
    // Built anew on every call.
    static QList<Country> countriesSortedByAlpha();
    // The same for a given locale ("fr", "en_US").
    static QList<Country> countriesSortedByAlpha(const QString& localeName);

private:
    QString m_countryKey;
    QString m_countryDisplayName;
};

size_t qHash(const Country& country, size_t seed = 0) noexcept;
