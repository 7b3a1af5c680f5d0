/*
 * Checks the fixed lookup tables of CountriesStates: numbered states of four countries, phone
 * prefixes, country names and region names. Two parameterized suites reach the tables through a
 * pointer to the getter, so one test body serves them all: kLookups pins single rows and absent
 * keys, kShapes pins sizes and key form. The plain tests then tie tables to each other by country
 * code and count the regions of a country. They lean on a getter answering the same table at each
 * call, which the shape suite compares by address and the last test repeats from several threads.
 */
#include "countries/CountriesStates.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <cctype>
#include <latch>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Table = CountriesStates::Table;
using TableGetter = const Table& (*)();

// One expectation about one key. The getter is stored, not called, so filling kLookups builds no
// table; the table field is only text for messages and test names.
struct Lookup
{
    const char* table;
    TableGetter getter;
    const char* key;
    std::optional<const char*> expected; // nullopt: the key has no row
};

// Keys match exactly, so near misses are listed as absent: USStates has "US_1", but not "US_01",
// "us_1" or the numbers just outside 1 to 50. allStates keys the same country differently, with
// "US_CA" and no "US_1". Names are compared letter for letter as the table spells them, so a
// changed spelling there needs the same change here.
const Lookup kLookups[] = {
    {"USStates", &CountriesStates::USStates, "US_1", "Alabama"},
    {"USStates", &CountriesStates::USStates, "US_50", "Wyoming"},
    {"USStates", &CountriesStates::USStates, "US_0", std::nullopt},
    {"USStates", &CountriesStates::USStates, "US_51", std::nullopt},
    {"USStates", &CountriesStates::USStates, "US_01", std::nullopt},
    {"USStates", &CountriesStates::USStates, "us_1", std::nullopt},
    {"CAStates", &CountriesStates::CAStates, "CA_11", "Quebec"},
    {"CAStates", &CountriesStates::CAStates, "CA_13", "Yukon"},
    {"AUStates", &CountriesStates::AUStates, "AU_1", "Australian Apital Territory"},
    {"AUStates", &CountriesStates::AUStates, "AU_9", "Other territories"},
    {"ESStates", &CountriesStates::ESStates, "ES_1", "Álava"},
    {"ESStates", &CountriesStates::ESStates, "ES_14", "Ceuta y Melilla"},
    {"ESStates", &CountriesStates::ESStates, "ES_17", "La Coruña"},
    {"ESStates", &CountriesStates::ESStates, "ES_51", "Zaragoza"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "BB", "+1-246"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "US", "+1"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "CA", "+1"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "UM", "+1"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "GG", "+44-1481"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "AX", "+358-18"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "BD", "+880"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "FR", "+33"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "KZ", "+7"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "CX", "+61"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "BL", "+590"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "CW", "+599"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "SX", "+599"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "PN", "+870"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "VA", "+379"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "PR", "+1-787"},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "AQ", std::nullopt},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "AP", std::nullopt},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, "EU", std::nullopt},
    {"allCountries", &CountriesStates::allCountries, "AP", "Asia/Pacific Region"},
    {"allCountries", &CountriesStates::allCountries, "EU", "Europe"},
    {"allCountries", &CountriesStates::allCountries, "CI", "Cote d'Ivoire"},
    {"allCountries", &CountriesStates::allCountries, "BL", "Saint Bartelemey"},
    {"allCountries", &CountriesStates::allCountries, "LY", "Libyan Arab Jamahiriya"},
    {"allCountries", &CountriesStates::allCountries, "BQ", "Bonaire, Saint Eustatius and Saba"},
    {"allCountries", &CountriesStates::allCountries, "ZW", "Zimbabwe"},
    {"allCountries", &CountriesStates::allCountries, "fr", std::nullopt},
    {"allStates", &CountriesStates::allStates, "DE_01", "Baden-Wurttemberg"},
    {"allStates", &CountriesStates::allStates, "FR_A8", "Ile-de-France"},
    {"allStates", &CountriesStates::allStates, "FR_C1", "Alsace"},
    {"allStates", &CountriesStates::allStates, "AU_01", "Australian Capital Territory"},
    {"allStates", &CountriesStates::allStates, "AD_02", "Canillo"},
    {"allStates", &CountriesStates::allStates, "AD_06", "Sant Julia de Loria"},
    {"allStates", &CountriesStates::allStates, "ZW_10", "Harare"},
    {"allStates", &CountriesStates::allStates, "US_CA", "California"},
    {"allStates", &CountriesStates::allStates, "US_DC", "District of Columbia"},
    {"allStates", &CountriesStates::allStates, "CA_QC", "Quebec"},
    {"allStates", &CountriesStates::allStates, "CA_NL", "Newfoundland"},
    {"allStates", &CountriesStates::allStates, "CA_YT", "Yukon Territory"},
    {"allStates", &CountriesStates::allStates, "PS_GZ", "Gaza"},
    {"allStates", &CountriesStates::allStates, "PS_WE", "West Bank"},
    {"allStates", &CountriesStates::allStates, "ES_29", "Madrid"},
    {"allStates", &CountriesStates::allStates, "US_PR", std::nullopt},
    {"allStates", &CountriesStates::allStates, "US_1", std::nullopt},
    {"allStates", &CountriesStates::allStates, "HK_01", std::nullopt},
};

// Holds no state. A fixture carries one parameter type, so the TableShape suite below needs a
// class of its own.
class CountriesStatesLookup : public ::testing::TestWithParam<Lookup>
{};

TEST_P(CountriesStatesLookup, findsExactlyTheListedRow)
{
    const Lookup& lookup = GetParam();
    const Table& table = lookup.getter();
    const QString key = QString::fromLatin1(lookup.key);
    if (lookup.expected) {
        // value() answers an empty string for a key without a row, and no expected name is empty,
        // so a missing key fails here too. The name is read as UTF-8 because "Álava" goes beyond
        // ASCII, which the keys do not.
        EXPECT_EQ(table.value(key), QString::fromUtf8(*lookup.expected)) << lookup.table << " " << lookup.key;
    } else {
        // Asked with contains(), since value() could not tell an absent key from a row with an
        // empty name.
        EXPECT_FALSE(table.contains(key)) << lookup.table << " " << lookup.key;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique
// within the suite. The first row becomes "USStates_US_1_0".
std::string lookupName(const ::testing::TestParamInfo<Lookup>& info)
{
    std::string name = std::string(info.param.table) + "_" + info.param.key;
    for (char& c : name) {
        // isalnum() is undefined for negative values, which a plain char can hold; the cast rules
        // them out.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    // The row's index keeps names apart even if a key is listed twice for one table or two keys
    // differ only in replaced characters.
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Tables, CountriesStatesLookup, ::testing::ValuesIn(kLookups), lookupName);

struct TableShape
{
    const char* name;
    TableGetter getter;
    qsizetype rows;
    qsizetype distinctValues; // -1: not checked
};

// distinctValues falls below rows where keys share a value: "US", "CA" and "UM" all have "+1",
// part of why 244 prefixes give 232 values. allStates is left unchecked with -1, as region names
// repeat there. Adding a row to a table means raising its count here.
const TableShape kShapes[] = {
    {"USStates", &CountriesStates::USStates, 50, 50},
    {"CAStates", &CountriesStates::CAStates, 13, 13},
    {"AUStates", &CountriesStates::AUStates, 9, 9},
    {"ESStates", &CountriesStates::ESStates, 51, 51},
    {"allPhonePrefix", &CountriesStates::allPhonePrefix, 244, 232},
    {"allCountries", &CountriesStates::allCountries, 251, 251},
    {"allStates", &CountriesStates::allStates, 4070, -1},
};

class CountriesStatesShape : public ::testing::TestWithParam<TableShape>
{};

TEST_P(CountriesStatesShape, hasItsRowCountAndWellFormedKeys)
{
    const TableShape& shape = GetParam();
    const Table& table = shape.getter();
    EXPECT_EQ(table.size(), shape.rows) << shape.name;
    if (shape.distinctValues >= 0) {
        // Kept in a local because values() returns a new list at each call, and begin() and end()
        // must come from the same one.
        const QList<QString> values = table.values();
        EXPECT_EQ(QSet<QString>(values.begin(), values.end()).size(), shape.distinctValues) << shape.name;
    }
    // Loose enough for both "FR" and "US_1", as it serves country and region tables alike; the
    // regions test below applies a stricter form to allStates. Being static, it is compiled once
    // for the whole suite.
    static const QRegularExpression keyForm(QStringLiteral("^[A-Z0-9_]+$"));
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        EXPECT_TRUE(keyForm.match(it.key()).hasMatch()) << shape.name << " " << qPrintable(it.key());
        EXPECT_FALSE(it.value().isEmpty()) << shape.name << " " << qPrintable(it.key());
    }
    // Built once: every call answers the same table.
    EXPECT_EQ(&shape.getter(), &table);
}

// The table name is the whole test name here, without an index, so each name in kShapes has to be
// unique.
INSTANTIATE_TEST_SUITE_P(Tables, CountriesStatesShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<TableShape>& info) { return std::string(info.param.name); });

// A table with as many rows as numbers asked for has no room for another key: CAStates with 13
// rows must hold CA_1 to CA_13 and nothing else.
TEST(CountriesStatesNumbering, numbersRunFromOneWithoutGaps)
{
    const struct
    {
        const char* code;
        TableGetter getter;
    } tables[] = {{"US", &CountriesStates::USStates},
                  {"CA", &CountriesStates::CAStates},
                  {"AU", &CountriesStates::AUStates},
                  {"ES", &CountriesStates::ESStates}};
    for (const auto& t : tables) {
        const Table& table = t.getter();
        // The bound comes from the table itself, so an empty one would pass without a check; the
        // row counts in kShapes rule that out.
        for (qsizetype n = 1; n <= table.size(); ++n)
            EXPECT_TRUE(table.contains(QStringLiteral("%1_%2").arg(QLatin1String(t.code)).arg(n))) << t.code << n;
    }
}

TEST(CountriesStatesNames, spanishNamesArePrecomposedAndRegionNamesPlainAscii)
{
    // Looping over the table directly yields its values, not its keys. A name already in composed
    // form is unchanged by normalizing, so comparing it with its own normalized form is enough.
    for (const QString& name : CountriesStates::ESStates())
        EXPECT_EQ(name, name.normalized(QString::NormalizationForm_C)) << qPrintable(name);
    // With "Á" stored as a letter plus a combining accent the size would be 6.
    EXPECT_EQ(CountriesStates::ESStates().value(QStringLiteral("ES_1")).size(), 5); // "Álava": one letter for "Á"

    // begin and end come from two calls of the getter, which is valid only because both answer the
    // same table. ASSERT ends the test at the first bad character, so one fault does not flood the
    // log.
    for (auto it = CountriesStates::allStates().cbegin(); it != CountriesStates::allStates().cend(); ++it) {
        for (QChar c : it.value())
            ASSERT_LT(c.unicode(), 128) << qPrintable(it.key()) << " " << qPrintable(it.value());
    }
    for (const QString& name : CountriesStates::allCountries()) {
        for (QChar c : name)
            ASSERT_LT(c.unicode(), 128) << qPrintable(name);
    }
}

// Together with the row counts this fixes the key set of allPhonePrefix: 251 countries less these
// 7 leaves 244, the table's size, so no prefix can stand under an unknown code.
TEST(CountriesStatesPhones, everyCountryButSevenHasAPrefixOfCallingCodeForm)
{
    const QSet<QString> without = {QStringLiteral("AP"), QStringLiteral("AQ"), QStringLiteral("BV"),
                                   QStringLiteral("EU"), QStringLiteral("GS"), QStringLiteral("HM"),
                                   QStringLiteral("TF")};
    // One to three digits, then an optional dash with two to four more: "+33", "+1-246" and
    // "+44-1481" pass, while "+1246" fails for want of the dash.
    static const QRegularExpression prefixForm(QStringLiteral("^\\+[0-9]{1,3}(-[0-9]{2,4})?$"));
    for (auto it = CountriesStates::allCountries().cbegin(); it != CountriesStates::allCountries().cend(); ++it) {
        const bool hasPrefix = CountriesStates::allPhonePrefix().contains(it.key());
        // Compares both ways: a country that loses its prefix fails, and so does one of the seven
        // that gains one.
        EXPECT_EQ(hasPrefix, !without.contains(it.key())) << qPrintable(it.key());
        if (hasPrefix) {
            // Only asked when there is a row, since the empty string for an absent key would not
            // fit the form.
            EXPECT_TRUE(prefixForm.match(CountriesStates::allPhonePrefix().value(it.key())).hasMatch())
                << qPrintable(it.key());
        }
    }
    int withAreaCode = 0;
    for (const QString& prefix : CountriesStates::allPhonePrefix())
        withAreaCode += prefix.contains(QLatin1Char('-')) ? 1 : 0;
    EXPECT_EQ(withAreaCode, 26); // 22 members of the North American plan and 4 islands
}

// Counts by scanning the whole of allStates. A country without regions gives 0, the same as an
// unknown code.
qsizetype regionsOf(const QString& countryCode)
{
    // The underscore ends the code, so only a complete country code can match.
    const QString prefix = countryCode + QLatin1Char('_');
    qsizetype count = 0;
    for (auto it = CountriesStates::allStates().cbegin(); it != CountriesStates::allStates().cend(); ++it)
        count += it.key().startsWith(prefix) ? 1 : 0;
    return count;
}

TEST(CountriesStatesRegions, eachCountryHasItsNumberOfRegions)
{
    // Regions per country code in allStates. A country without regions is left out, not listed
    // with 0. As each key is counted once, the numbers must add up to the 4070 rows in kShapes, so
    // a region added to the table changes both places.
    const QHash<QString, qsizetype> expected = {
        {"AD", 7},  {"AE", 7},  {"AF", 34}, {"AG", 8},  {"AL", 12},  {"AM", 11},  {"AO", 18},  {"AR", 24},  {"AT", 9},
        {"AU", 8},  {"AZ", 71}, {"BA", 3},  {"BB", 11}, {"BD", 7},   {"BE", 13},  {"BF", 45},  {"BG", 29},  {"BH", 16},
        {"BI", 16}, {"BJ", 12}, {"BM", 11}, {"BN", 12}, {"BO", 9},   {"BR", 27},  {"BS", 21},  {"BT", 18},  {"BW", 9},
        {"BY", 7},  {"BZ", 6},  {"CA", 13}, {"CD", 10}, {"CF", 17},  {"CG", 11},  {"CH", 26},  {"CI", 19},  {"CL", 17},
        {"CM", 10}, {"CN", 31}, {"CO", 33}, {"CR", 7},  {"CU", 15},  {"CV", 16},  {"CY", 6},   {"CZ", 14},  {"DE", 16},
        {"DJ", 6},  {"DK", 5},  {"DM", 10}, {"DO", 34}, {"DZ", 48},  {"EC", 22},  {"EE", 21},  {"EG", 26},  {"ER", 6},
        {"ES", 17}, {"ET", 11}, {"FI", 6},  {"FJ", 5},  {"FM", 4},   {"FR", 22},  {"GA", 9},   {"GB", 234}, {"GD", 6},
        {"GE", 64}, {"GH", 10}, {"GL", 3},  {"GM", 6},  {"GN", 34},  {"GQ", 7},   {"GR", 51},  {"GT", 22},  {"GW", 9},
        {"GY", 10}, {"HN", 18}, {"HR", 21}, {"HT", 10}, {"HU", 43},  {"ID", 33},  {"IE", 26},  {"IL", 6},   {"IN", 35},
        {"IQ", 18}, {"IR", 40}, {"IS", 28}, {"IT", 20}, {"JM", 14},  {"JO", 12},  {"JP", 47},  {"KE", 8},   {"KG", 9},
        {"KH", 22}, {"KI", 3},  {"KM", 3},  {"KN", 14}, {"KP", 13},  {"KR", 16},  {"KW", 6},   {"KY", 8},   {"KZ", 17},
        {"LA", 13}, {"LB", 11}, {"LC", 11}, {"LI", 13}, {"LK", 9},   {"LR", 17},  {"LS", 10},  {"LT", 10},  {"LU", 3},
        {"LV", 33}, {"LY", 25}, {"MA", 15}, {"MC", 3},  {"MD", 37},  {"MG", 6},   {"MK", 125}, {"ML", 9},   {"MM", 15},
        {"MN", 24}, {"MO", 2},  {"MR", 12}, {"MS", 3},  {"MU", 12},  {"MV", 20},  {"MW", 27},  {"MX", 32},  {"MY", 16},
        {"MZ", 11}, {"NA", 38}, {"NE", 8},  {"NG", 37}, {"NI", 18},  {"NL", 12},  {"NO", 19},  {"NP", 14},  {"NR", 14},
        {"NZ", 16}, {"OM", 8},  {"PA", 10}, {"PE", 25}, {"PG", 20},  {"PH", 152}, {"PK", 8},   {"PL", 16},  {"PS", 2},
        {"PT", 20}, {"PY", 20}, {"QA", 11}, {"RO", 42}, {"RS", 2},   {"RU", 91},  {"RW", 9},   {"SA", 13},  {"SB", 9},
        {"SC", 23}, {"SD", 16}, {"SE", 21}, {"SH", 3},  {"SI", 196}, {"SK", 8},   {"SL", 4},   {"SM", 9},   {"SN", 11},
        {"SO", 20}, {"SR", 10}, {"SS", 10}, {"ST", 2},  {"SV", 14},  {"SY", 14},  {"SZ", 5},   {"TD", 14},  {"TG", 5},
        {"TH", 80}, {"TJ", 3},  {"TL", 1},  {"TM", 5},  {"TN", 24},  {"TO", 3},   {"TR", 81},  {"TT", 12},  {"TW", 4},
        {"TZ", 26}, {"UA", 27}, {"UG", 55}, {"US", 61}, {"UY", 19},  {"UZ", 14},  {"VC", 6},   {"VE", 25},  {"VN", 63},
        {"VU", 14}, {"WS", 10}, {"YE", 25}, {"ZA", 10}, {"ZM", 9},   {"ZW", 10},
    };
    // A code typed twice would collapse into one entry of the hash; the fixed size shows that
    // before the comparison does.
    ASSERT_EQ(expected.size(), 195);
    QHash<QString, qsizetype> actual;
    // Captures the country code in front of exactly two characters: "FR_A8" counts for "FR", and a
    // key such as "US_1" is refused.
    static const QRegularExpression keyForm(QStringLiteral("^([A-Z]{2})_[0-9A-Z]{2}$"));
    for (auto it = CountriesStates::allStates().cbegin(); it != CountriesStates::allStates().cend(); ++it) {
        const QRegularExpressionMatch match = keyForm.match(it.key());
        ASSERT_TRUE(match.hasMatch()) << qPrintable(it.key());
        // operator[] starts a code not seen before at 0, so its first region makes 1.
        ++actual[match.captured(1)];
    }
    // Equality covers the codes as well as the counts: a country that newly gets regions fails
    // even though no line above names it.
    EXPECT_EQ(actual, expected);
    // No region may belong to a code that allCountries cannot name.
    for (const QString& code : actual.keys())
        EXPECT_TRUE(CountriesStates::allCountries().contains(code)) << qPrintable(code);
}

TEST(CountriesStatesRegions, namedCountriesHaveExactlyTheirListedKeys)
{
    QStringList fr = {QStringLiteral("FR_97"), QStringLiteral("FR_98"), QStringLiteral("FR_99"),
                      QStringLiteral("FR_C1")};
    // Adds A1 to A9 and B1 to B9, 18 keys, which with the four above make the 22 listed for
    // France.
    for (int i = 1; i <= 9; ++i)
        fr << QStringLiteral("FR_A%1").arg(i) << QStringLiteral("FR_B%1").arg(i);
    const QStringList ca = {QStringLiteral("AB"), QStringLiteral("BC"), QStringLiteral("MB"), QStringLiteral("NB"),
                            QStringLiteral("NL"), QStringLiteral("NS"), QStringLiteral("NT"), QStringLiteral("NU"),
                            QStringLiteral("ON"), QStringLiteral("PE"), QStringLiteral("QC"), QStringLiteral("SK"),
                            QStringLiteral("YT")};
    QSet<QString> frKeys, caKeys, usKeys;
    // French keys are kept whole, while the Canadian and US ones lose their three leading
    // characters, so "CA_QC" is compared as "QC".
    for (const QString& key : CountriesStates::allStates().keys()) {
        if (key.startsWith(QLatin1String("FR_")))
            frKeys.insert(key);
        if (key.startsWith(QLatin1String("CA_")))
            caKeys.insert(key.mid(3));
        if (key.startsWith(QLatin1String("US_")))
            usKeys.insert(key.mid(3));
    }
    EXPECT_EQ(frKeys, QSet<QString>(fr.begin(), fr.end()));
    EXPECT_EQ(caKeys, QSet<QString>(ca.begin(), ca.end()));

    // The size leaves 50 keys besides the 11 named next; those 50 are counted here, not named.
    EXPECT_EQ(usKeys.size(), 61);
    for (const char* extra : {"DC", "AS", "FM", "GU", "MH", "MP", "PW", "VI", "AA", "AE", "AP"})
        EXPECT_TRUE(usKeys.contains(QLatin1String(extra))) << extra;
    EXPECT_FALSE(usKeys.contains(QStringLiteral("PR")));
    EXPECT_EQ(regionsOf(QStringLiteral("HK")), 0);
    EXPECT_EQ(regionsOf(QStringLiteral("EU")), 0);
}

// Going from a name back to a key is therefore ambiguous, even within one country; code that needs
// one region has to keep its key.
TEST(CountriesStatesRegions, aNameCanStandUnderSeveralKeysOfOneCountry)
{
    int markazi = 0, zanjan = 0;
    for (auto it = CountriesStates::allStates().cbegin(); it != CountriesStates::allStates().cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("IR_")))
            continue;
        markazi += it.value() == QLatin1String("Markazi") ? 1 : 0;
        zanjan += it.value() == QLatin1String("Zanjan") ? 1 : 0;
    }
    EXPECT_EQ(markazi, 3);
    EXPECT_EQ(zanjan, 3);
}

TEST(CountriesStatesThreads, firstUseFromSeveralThreadsBuildsOneTable)
{
    constexpr int threadCount = 6;
    // Releases the threads only once all six have arrived, so their calls fall close together. The
    // count must equal the number of threads started, or they would wait forever.
    std::latch start(threadCount);
    // Sized before the threads start and never resized: each thread writes only its own element,
    // so no lock is needed.
    std::vector<const Table*> seen(threadCount, nullptr);
    std::vector<qsizetype> sizes(threadCount, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        // The index is copied because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Odd threads take allStates and even ones allPhonePrefix, so both tables are asked
            // for at the same time, by three threads each.
            const Table& table = (i % 2) ? CountriesStates::allStates() : CountriesStates::allPhonePrefix();
            seen[i] = &table;
            sizes[i] = table.size();
        });
    }
    // Joining first makes the threads' writes visible to the checks that follow.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < threadCount; ++i) {
        // Threads 0 and 1 stand for the two tables: 2 and 4 must have seen the address of 0, 3 and
        // 5 that of 1.
        EXPECT_EQ(seen[i], seen[i % 2]);
        EXPECT_EQ(sizes[i], (i % 2) ? 4070 : 244);
    }
}

} // namespace
