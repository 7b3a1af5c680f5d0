/*
 * Holds the states, provinces and territories offered for the United States, Canada, Australia and
 * Spain as constant tables of a stored key and a shown name. The tables stay private to this
 * source, and the spans at its end give the rest of the program read access without copying a row.
 * A key is the country code, an underscore and a number counted from 1; that number is stored
 * data, not a position to be worked out again.
 */
#include "countries/CountriesStatesData.h"

namespace CountriesStatesData {
namespace {

// The numbers are what the account record stores: never renumber.
const TablePair kUSStates[] = {
    {"US_1", "Alabama"},         {"US_2", "Alaska"},        {"US_3", "Arizona"},       {"US_4", "Arkansas"},
    {"US_5", "California"},      {"US_6", "Colorado"},      {"US_7", "Connecticut"},   {"US_8", "Delaware"},
    {"US_9", "Florida"},         {"US_10", "Georgia"},      {"US_11", "Hawaii"},       {"US_12", "Idaho"},
    {"US_13", "Illinois"},       {"US_14", "Indiana"},      {"US_15", "Iowa"},         {"US_16", "Kansas"},
    {"US_17", "Kentucky"},       {"US_18", "Louisiana"},    {"US_19", "Maine"},        {"US_20", "Maryland"},
    {"US_21", "Massachusetts"},  {"US_22", "Michigan"},     {"US_23", "Minnesota"},    {"US_24", "Mississippi"},
    {"US_25", "Missouri"},       {"US_26", "Montana"},      {"US_27", "Nebraska"},     {"US_28", "Nevada"},
    {"US_29", "New Hampshire"},  {"US_30", "New Jersey"},   {"US_31", "New Mexico"},   {"US_32", "New York"},
    {"US_33", "North Carolina"}, {"US_34", "North Dakota"}, {"US_35", "Ohio"},         {"US_36", "Oklahoma"},
    {"US_37", "Oregon"},         {"US_38", "Pennsylvania"}, {"US_39", "Rhode Island"}, {"US_40", "South Carolina"},
    {"US_41", "South Dakota"},   {"US_42", "Tennessee"},    {"US_43", "Texas"},        {"US_44", "Utah"},
    {"US_45", "Vermont"},        {"US_46", "Virginia"},     {"US_47", "Washington"},   {"US_48", "West Virginia"},
    {"US_49", "Wisconsin"},      {"US_50", "Wyoming"},
};

// Ten provinces and three territories in one alphabetical list. The keys must not be sorted as
// text: "CA_10" would then come before "CA_2", and Prince Edward Island would land between Alberta
// and British Columbia.
const TablePair kCAStates[] = {
    {"CA_1", "Alberta"},
    {"CA_2", "British Columbia"},
    {"CA_3", "Manitoba"},
    {"CA_4", "New Brunswick"},
    {"CA_5", "Newfoundland and Labrador"},
    {"CA_6", "Northwest Territories"},
    {"CA_7", "Nova Scotia"},
    {"CA_8", "Nunavut"},
    {"CA_9", "Ontario"},
    {"CA_10", "Prince Edward Island"},
    {"CA_11", "Quebec"},
    {"CA_12", "Saskatchewan"},
    {"CA_13", "Yukon"},
};

// "Apital" is the name accounts were saved and shown with; kept as it is.
const TablePair kAUStates[] = {
    {"AU_1", "Australian Apital Territory"},
    {"AU_2", "New South Wales"},
    {"AU_3", "Northern Territory"},
    {"AU_4", "Queensland"},
    {"AU_5", "South Australia"},
    {"AU_6", "Tasmania"},
    {"AU_7", "Victoria"},
    {"AU_8", "Western Australia"},
    {"AU_9", "Other territories"},
};

// The numbers follow an ordering that sets some leading words aside: La Coruña is 17, as if under
// C, Las Palmas 36 under P and Santa Cruz de Tenerife 44 under T. Sorting the rows by the whole
// name therefore gives another order than the keys. Ceuta and Melilla share the single key
// "ES_14".
const TablePair kESStates[] = {
    {"ES_1", "Álava"},           {"ES_2", "Albacete"},
    {"ES_3", "Alicante"},        {"ES_4", "Almería"},
    {"ES_5", "Asturias"},        {"ES_6", "Ávila"},
    {"ES_7", "Badajoz"},         {"ES_8", "Barcelona"},
    {"ES_9", "Burgos"},          {"ES_10", "Cáceres"},
    {"ES_11", "Cádiz"},          {"ES_12", "Cantabria"},
    {"ES_13", "Castellón"},      {"ES_14", "Ceuta y Melilla"},
    {"ES_15", "Ciudad Real"},    {"ES_16", "Córdoba"},
    {"ES_17", "La Coruña"},      {"ES_18", "Cuenca"},
    {"ES_19", "Gerona"},         {"ES_20", "Granada"},
    {"ES_21", "Guadalajara"},    {"ES_22", "Guipúzcoa"},
    {"ES_23", "Huelva"},         {"ES_24", "Huesca"},
    {"ES_25", "Islas Baleares"}, {"ES_26", "Jaén"},
    {"ES_27", "León"},           {"ES_28", "Lérida"},
    {"ES_29", "Lugo"},           {"ES_30", "Madrid"},
    {"ES_31", "Málaga"},         {"ES_32", "Murcia"},
    {"ES_33", "Navarra"},        {"ES_34", "Orense"},
    {"ES_35", "Palencia"},       {"ES_36", "Las Palmas"},
    {"ES_37", "Pontevedra"},     {"ES_38", "La Rioja"},
    {"ES_39", "Salamanca"},      {"ES_40", "Segovia"},
    {"ES_41", "Sevilla"},        {"ES_42", "Soria"},
    {"ES_43", "Tarragona"},      {"ES_44", "Santa Cruz de Tenerife"},
    {"ES_45", "Teruel"},         {"ES_46", "Toledo"},
    {"ES_47", "Valencia"},       {"ES_48", "Valladolid"},
    {"ES_49", "Vizcaya"},        {"ES_50", "Zamora"},
    {"ES_51", "Zaragoza"},
};

} // namespace

// A span is only an address and a length, valid here because the arrays live as long as the
// program. The length comes from the array type, so usStates has 50 elements and esStates 51 with
// no count kept by hand.
const std::span<const TablePair> usStates(kUSStates);
const std::span<const TablePair> caStates(kCAStates);
const std::span<const TablePair> auStates(kAUStates);
const std::span<const TablePair> esStates(kESStates);

} // namespace CountriesStatesData
