/*
 * Builds the list of ISO countries with their names in a given language, sorted by that language's
 * rules. ICU supplies the codes, the names and the collator, and two small converters carry text
 * between its strings and Qt's.
 */
#include "countries/Country.h"

#include "core/Strings.h"

#include <QHashFunctions>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace {

// Both sides hold UTF-16, so the units are copied as they are; the length is passed because ICU's
// buffer need not end in a null.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

} // namespace

Country::Country(const QString& countryKey, const QString& countryDisplayName)
    : m_countryKey(countryKey)
    , m_countryDisplayName(countryDisplayName)
{
}

QList<Country> Country::countriesSortedByAlpha()
{
    return countriesSortedByAlpha(Strings::language());
}

QList<Country> Country::countriesSortedByAlpha(const QString& localeName)
{
    const icu::Locale locale(localeName.toLatin1().constData());
    QList<Country> countries;
    // The array ends with a null pointer. With "fr" as the locale, the code "DE" yields
    // "Allemagne".
    for (const char* const* code = uloc_getISOCountries(); *code; ++code) {
        icu::UnicodeString name;
        icu::Locale(nullptr, *code).getDisplayCountry(locale, name);
        countries.append(Country(QString::fromLatin1(*code), fromIcu(name)));
    }

    // Sorted as the user's language sorts: a plain comparison of code units would put
    // "Égypte" and "États-Unis" after "Zimbabwe".
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        // Without a collator the list is still complete, merely ordered by code units.
        std::stable_sort(countries.begin(), countries.end(), [](const Country& a, const Country& b) {
            return a.countryDisplayName() < b.countryDisplayName();
        });
        return countries;
    }
    std::stable_sort(countries.begin(), countries.end(), [&](const Country& a, const Country& b) {
        // Fresh for each comparison, since ICU functions do nothing when handed a status that
        // already holds a failure.
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compare(toIcu(a.countryDisplayName()), toIcu(b.countryDisplayName()), compareStatus) ==
               UCOL_LESS;
    });
    return countries;
}

size_t qHash(const Country& country, size_t seed) noexcept
{
    // Covers the name as well as the key, so "DE" as "Germany" and as "Allemagne" hash
    // differently. Countries that compare equal must therefore agree on both, or a hash lookup
    // could miss them.
    return qHashMulti(seed, country.countryKey(), country.countryDisplayName());
}
