/*
 * Checks Country as a value and the list countriesSortedByAlpha builds for a language: its names,
 * completeness and order. ICU's list of ISO codes is the yardstick for the number of entries, and
 * Qt's French collator for their order. Tests find entries by key through indexOfKey, since a
 * position depends on the language.
 */
#include "countries/CountriesStates.h"
#include "countries/Country.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QSet>

#include <unicode/uloc.h>

#include <string>

namespace {

// ICU gives no length, only an array ended by a null pointer, so the codes are counted up to it.
qsizetype icuCountryCount()
{
    qsizetype count = 0;
    for (const char* const* code = uloc_getISOCountries(); *code; ++code)
        ++count;
    return count;
}

// Answers the first match, or -1 when the key is not listed.
qsizetype indexOfKey(const QList<Country>& countries, const QString& key)
{
    for (qsizetype i = 0; i < countries.size(); ++i) {
        if (countries[i].countryKey() == key)
            return i;
    }
    return -1;
}

TEST(Country, valueSemantics)
{
    const Country english(QStringLiteral("DE"), QStringLiteral("Germany"));
    const Country french(QStringLiteral("DE"), QStringLiteral("Allemagne"));
    // The name takes part in equality: one key named in two languages makes two different values.
    EXPECT_NE(english, french);

    const Country copy = english;
    EXPECT_EQ(copy, english);
    EXPECT_EQ(qHash(copy), qHash(english));

    QSet<Country> set{english, french, copy};
    // Three go in, but the copy equals the first and is dropped.
    EXPECT_EQ(set.size(), 2);
    EXPECT_EQ(Country(), Country());
}

struct NamingCase
{
    const char* locale;
    const char* key;
    const char* name;
};

class CountryNaming : public ::testing::TestWithParam<NamingCase>
{};

TEST_P(CountryNaming, namesCountriesInTheGivenLanguage)
{
    const NamingCase& c = GetParam();
    const QList<Country> countries = Country::countriesSortedByAlpha(QString::fromLatin1(c.locale));
    const qsizetype index = indexOfKey(countries, QString::fromLatin1(c.key));
    // Stops the test here, since -1 must not be used as an index below.
    ASSERT_GE(index, 0) << c.key;
    EXPECT_EQ(countries[index].countryDisplayName(), QString::fromUtf8(c.name));
}

INSTANTIATE_TEST_SUITE_P(Languages, CountryNaming,
                         ::testing::Values(NamingCase{"en", "DE", "Germany"}, NamingCase{"fr", "DE", "Allemagne"},
                                           NamingCase{"fr", "EG", "Égypte"}, NamingCase{"en", "FR", "France"},
                                           NamingCase{"fr", "US", "États-Unis"}),
                         [](const ::testing::TestParamInfo<NamingCase>& info) {
                             // The locale keeps "en_DE" and "fr_DE" apart. One with a hyphen would
                             // need replacing, as test names allow no such character.
                             return std::string(info.param.locale) + "_" + info.param.key;
                         });

TEST(Country, listsEveryIsoCodeOnceAndNoServiceRegion)
{
    const QList<Country> countries = Country::countriesSortedByAlpha(QStringLiteral("en"));
    EXPECT_EQ(countries.size(), icuCountryCount());
    // A floor of its own, in case ICU's list itself came out short and the sizes still agreed.
    EXPECT_GT(countries.size(), 240);
    QSet<QString> keys;
    for (const Country& country : countries) {
        keys.insert(country.countryKey());
        EXPECT_FALSE(country.countryDisplayName().isEmpty()) << qPrintable(country.countryKey());
    }
    EXPECT_EQ(keys.size(), countries.size());
    EXPECT_FALSE(keys.contains(QStringLiteral("AP")));
    EXPECT_FALSE(keys.contains(QStringLiteral("EU")));
    // Shows that "AP" is a known code in the other table, which the list leaves out.
    EXPECT_TRUE(CountriesStates::allCountries().contains(QStringLiteral("AP")));
}

TEST(Country, sortsAsTheLanguageSortsAccentedNamesIncluded)
{
    const QList<Country> countries = Country::countriesSortedByAlpha(QStringLiteral("fr"));
    QCollator collator{QLocale(QLocale::French)};
    // Comparing neighbours is enough to prove the whole order; equal names may stand side by side.
    for (qsizetype i = 1; i < countries.size(); ++i)
        EXPECT_LE(collator.compare(countries[i - 1].countryDisplayName(), countries[i].countryDisplayName()), 0)
            << qPrintable(countries[i - 1].countryDisplayName()) << " / "
            << qPrintable(countries[i].countryDisplayName());
    // "Égypte" among the E names, not after "Zimbabwe".
    EXPECT_LT(indexOfKey(countries, QStringLiteral("EG")), indexOfKey(countries, QStringLiteral("FI")));
    // Also fails if "EG" is missing, as its -1 is greater than no index.
    EXPECT_GT(indexOfKey(countries, QStringLiteral("EG")), indexOfKey(countries, QStringLiteral("DK")));
}

} // namespace
