#pragma once

#include <QHash>
#include <QString>

// Fixed reference tables about places, shared by the account forms, the report
// screens and the report managers. Each table is built on its first use (safely from
// any thread) and never changes afterwards; lookups are exact and case-sensitive.
class CountriesStates
{
public:
    using Table = QHash<QString, QString>;

    // Numbered states of the account form: "US_1" … "US_50" → state name.
    static const Table& USStates();
    // "CA_1" … "CA_13" → province or territory name.
    static const Table& CAStates();
    // "AU_1" … "AU_9" → state or territory name.
    static const Table& AUStates();
    // "ES_1" … "ES_51" → province name (accented letters precomposed).
    static const Table& ESStates();
    // Two-letter country code → international telephone prefix ("FR" → "+33",
    // "BB" → "+1-246"); no row for "AP", "AQ", "BV", "EU", "GS", "HM" and "TF".
    static const Table& allPhonePrefix();
    // Two-letter country code → English country name, as the statistics service
    // names countries; includes the regions "AP" and "EU".
    static const Table& allCountries();
    // Region key "CC_RR" (FIPS 10-4 region codes; postal codes for "US" and "CA")
    // → English region name in plain ASCII. A separate key space from the numbered
    // states: "AU_1" above and "AU_01" here name the same territory.
    static const Table& allStates();
};
