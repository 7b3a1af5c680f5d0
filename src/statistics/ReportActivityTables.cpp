/*
 * Prepares the data that report loads share, so that activity rows can be resolved from memory.
 * ReportActivityTables::load reads the URL, list and place tables of the global database into
 * hashes keyed by their numbers; ReportUrlLookups::add then resolves a campaign's URLs against
 * them and gathers the filter entries, which sorted puts in display order. ReportActivityRow
 * decodes address rows by column position. ReportLoadWarnings counts unknown URLs while a load
 * runs and writes them out when log is called.
 */
#include "ReportActivityTables.h"

#include "ActivityGlobalRepository.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "countries/CountriesStates.h"
#include "storage/Enums.h"
#include "storage/QVResultSet.h"

#include <algorithm>

#include <QStringList>

namespace {

// Keeps a NULL column apart from a stored 0, which toLongLong alone would merge.
std::optional<qint64> optionalInteger(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toLongLong();
}

std::optional<double> optionalReal(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

ReportActivityTables ReportActivityTables::load(ActivityGlobalRepository& global, bool withListsAndPlaces)
{
    ReportActivityTables tables;
    // The columns selected here are the ones the callback reads by name; a column dropped from the
    // text would read as an invalid value without an error.
    global.enumerateUrlIDsWithSelection(QStringLiteral("UrlID, Kind, DisplayName, Url"), [&](const QVariantMap& row) {
        tables.urls.insert(row.value(QStringLiteral("UrlID")).toLongLong(),
                           Url{optionalInteger(row.value(QStringLiteral("Kind"))),
                               row.value(QStringLiteral("DisplayName")), row.value(QStringLiteral("Url")).toString()});
    });
    if (!withListsAndPlaces)
        return tables;
    global.enumerateListIDsWithSelection(
        QStringLiteral("ShortListID, ListID, DisplayName"), [&](const QVariantMap& row) {
            tables.lists.insert(row.value(QStringLiteral("ShortListID")).toLongLong(),
                                List{row.value(QStringLiteral("ListID")).toString(),
                                     row.value(QStringLiteral("DisplayName")).toString()});
        });
    QHash<QString, QString> countryCodes;
    global.enumerateGeolocationIDsUsingBlock([&](const QVariantMap& row) {
        // Built on the first place row only, so a database without places never pays for inverting
        // the country table.
        if (countryCodes.isEmpty())
            countryCodes = countryCodesByCountryName();
        tables.places.insert(row.value(QStringLiteral("ShortGeolocationID")).toLongLong(), placeOf(row, countryCodes));
    });
    return tables;
}

QHash<QString, QString> ReportActivityTables::countryCodesByCountryName()
{
    QHash<QString, QString> codes;
    const CountriesStates::Table& countries = CountriesStates::allCountries();
    // Turns the code-to-name table round. Should two codes share a lower-cased name, the one
    // iterated last stays.
    for (auto it = countries.cbegin(); it != countries.cend(); ++it)
        codes.insert(it.value().toLower(), it.key());
    return codes;
}

// Splits the City text and derives the codes. With "france" mapped to "FR", "Lyon#@#ara#@#France"
// gives city "Lyon", country "FR" and state "FR_ARA". A country name missing from the map leaves
// both country and state empty, though the city is kept.
ReportActivityTables::Place ReportActivityTables::placeOf(const QVariantMap& row,
                                                          const QHash<QString, QString>& countryCodes)
{
    Place place;
    place.longitude = optionalReal(row.value(QStringLiteral("Longitude")));
    place.latitude = optionalReal(row.value(QStringLiteral("Latitude")));
    const QStringList parts = row.value(QStringLiteral("City")).toString().split(QStringLiteral("#@#"));
    // value() returns an empty string past the end, so a City with fewer than three parts needs no
    // length check.
    place.city = parts.value(0);
    const QString region = parts.value(1);
    const QString countryName = parts.value(2);
    if (!countryName.isEmpty())
        place.country = countryCodes.value(countryName.toLower());
    // A state is stored only with its country, as the region alone would not tell countries apart.
    // The two-argument arg() fills both places in one pass, so a "%1" inside the region text stays
    // as it is.
    if (!region.isEmpty() && !place.country.isEmpty())
        place.state = QStringLiteral("%1_%2").arg(place.country, region).toUpper();
    return place;
}

// The indexes follow the column order of kSelection, so the two must change together: inserting a
// column in the middle of that text shifts every later index here.
ReportActivityRow ReportActivityRow::fromResultSet(QVResultSet& row)
{
    // A NULL reads as 0: only a 0 needs its type asked (a million rows, four columns each).
    const auto optional = [&row](int index) -> std::optional<qint64> {
        const qint64 value = row.longLongIntForColumnIndex(index);
        if (value == 0 && row.columnIndexIsNull(index))
            return std::nullopt;
        return value;
    };
    ReportActivityRow a;
    a.emailID = row.longLongIntForColumnIndex(0);
    a.test = row.longLongIntForColumnIndex(1) != 0;
    a.openCount = row.longLongIntForColumnIndex(2);
    a.clickCount = row.longLongIntForColumnIndex(3);
    a.unsubscribe = row.longLongIntForColumnIndex(4) != 0;
    a.bounce = row.longLongIntForColumnIndex(5) != 0;
    a.openDesktop = row.longLongIntForColumnIndex(6);
    a.openMobile = row.longLongIntForColumnIndex(7);
    // This and the other three optional columns keep NULL as "not known"; the plain columns accept
    // 0 for it.
    a.shortListID = optional(8);
    a.abuse = row.longLongIntForColumnIndex(9) != 0;
    a.operatingSystem = optional(10);
    a.softwareOrBrowser = optional(11);
    a.shortGeolocationID = optional(12);
    return a;
}

bool ReportUrlLookups::add(const ReportActivityTables& tables, qint64 urlID, bool testFree)
{
    constexpr qint64 kUnsubscribeShow = 18, kUnsubscribeReal = 19, kWebCopy = 20;
    const auto url = tables.urls.constFind(urlID);
    // A URL that is not in the tables and one whose Kind is NULL are treated alike, and the check
    // comes before any insert, so a false return leaves the sets as they were.
    if (url == tables.urls.cend() || !url->kind)
        return false;
    const qint64 kind = *url->kind;
    // Both unsubscribe kinds show the same localized text, but each link keeps its own entry
    // because the URL number is the key.
    const QString shown = kind == kUnsubscribeShow || kind == kUnsubscribeReal
                              ? Strings::text(QStringLiteral("ItemActivityKindEnum_UNSUBSCRIBEREAL"))
                          : kind == kWebCopy ? Strings::text(QStringLiteral("ItemActivityKindEnum_WEBCOPY"))
                                             : url->url;
    const QString category = url->displayName.toString();
    // The set with test rows comes first because it takes every URL; the test-free set follows
    // only when testFree holds. With testFree false, just index 1 is filled.
    for (size_t variant : {size_t(1), size_t(0)}) {
        if (variant == 0 && !testFree)
            break;
        urls[variant].insert({urlID, shown});
        kinds[variant].insert({kind, Enums::stringForUrlKind(kind)});
        if (!category.isEmpty())
            categories[variant].insert({urlID, category});
    }
    return true;
}

// A QSet iterates in no fixed order, so equal texts are ordered by key to give the same list on
// each load.
ReportLookupEntries ReportUrlLookups::sorted(const QSet<ReportLookupEntry>& set)
{
    ReportLookupEntries entries(set.cbegin(), set.cend());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.text < b.text || (a.text == b.text && a.key < b.key); });
    return entries;
}

const char* reportClickProblemName(ReportClickProblem problem)
{
    switch (problem) {
    case ReportClickProblem::UnknownLink:
        return "linkIDforUrlID";
    case ReportClickProblem::UnknownKind:
        return "linkKindForUrlID";
    case ReportClickProblem::UnknownCategory:
        return "linkCategoryForUrlID";
    default:
        return "";
    }
}

void ReportLoadWarnings::note(ReportClickProblem problem, qint64 urlID)
{
    // operator[] creates a missing counter at 0, so the first note of a problem and URL leaves 1.
    ++m_rows[{int(problem), urlID}];
}

void ReportLoadWarnings::log(const QString& campaign, const char* manager) const
{
    QList<std::pair<int, qint64>> keys = m_rows.keys();
    // Hash order varies, so the keys are sorted by problem and then by URL number. Three notes of
    // the same problem for URL 42 make one line ending in "(3 rows)". The counters are not
    // cleared, so a second call would log them again.
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        QV_LOG_WARN("[cid:%1|%2|LOAD_CONTENT] Unknown %3 : %4 (%5 rows)", campaign, QLatin1String(manager),
                    QLatin1String(reportClickProblemName(ReportClickProblem(key.first))), key.second,
                    m_rows.value(key));
    }
}
