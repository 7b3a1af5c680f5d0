/*
 * Serves fixed lookup tables of places, each built when its accessor is first called and then
 * shared by reference. Six of them are filled from constant arrays through tableFromPairs, and the
 * region table is parsed from a resource by regionTable.
 */
#include "countries/CountriesStates.h"

#include "core/Log.h"
#include "countries/CountriesStatesData.h"

#include <QFile>

namespace {

using CountriesStatesData::TablePair;

CountriesStates::Table tableFromPairs(std::span<const TablePair> pairs)
{
    CountriesStates::Table table;
    table.reserve(qsizetype(pairs.size()));
    // Keys are read as Latin-1 and names as UTF-8, which keeps accented letters whole. A repeated
    // key would keep its last row.
    for (const TablePair& pair : pairs)
        table.insert(QString::fromLatin1(pair.key), QString::fromUtf8(pair.value));
    return table;
}

// "CC_RR<TAB>Name" lines, built into the library from resources/countries.
CountriesStates::Table regionTable()
{
    CountriesStates::Table table;
    QFile file(QStringLiteral(":/countries/regions.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("COUNTRIES -> region table missing: %1", file.errorString());
        // The accessor stores this empty table for the rest of the process: the file is not tried
        // again, and lookups then find nothing.
        return table;
    }
    table.reserve(4096);
    const QByteArray data = file.readAll();
    for (const QByteArray& line : data.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips lines without a tab (-1), such as the empty piece after a final newline, and lines
        // with an empty key (0). For "AU_01<TAB>Name" the tab is at 5, so the key is the first 5
        // characters and the name starts at 6.
        if (tab <= 0)
            continue;
        table.insert(QString::fromLatin1(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
    }
    return table;
}

} // namespace

// Function-local statics: each table is built once, on its first use, and the
// compiler guards that first build against concurrent callers.

const CountriesStates::Table& CountriesStates::USStates()
{
    static const Table table = tableFromPairs(CountriesStatesData::usStates);
    return table;
}

const CountriesStates::Table& CountriesStates::CAStates()
{
    static const Table table = tableFromPairs(CountriesStatesData::caStates);
    return table;
}

const CountriesStates::Table& CountriesStates::AUStates()
{
    static const Table table = tableFromPairs(CountriesStatesData::auStates);
    return table;
}

const CountriesStates::Table& CountriesStates::ESStates()
{
    static const Table table = tableFromPairs(CountriesStatesData::esStates);
    return table;
}

const CountriesStates::Table& CountriesStates::allPhonePrefix()
{
    static const Table table = tableFromPairs(CountriesStatesData::phonePrefixes);
    return table;
}

const CountriesStates::Table& CountriesStates::allCountries()
{
    static const Table table = tableFromPairs(CountriesStatesData::countries);
    return table;
}

const CountriesStates::Table& CountriesStates::allStates()
{
    static const Table table = regionTable();
    return table;
}
