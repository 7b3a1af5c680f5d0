/*
 * Keeps the edited contact details beside the stored copy and answers every question about them
 * from those two. Construction and load() fill the texts, then find the country in the list, then
 * the state, because the state can only be looked up once the country is known. Country-dependent
 * answers go through m_countryIndex, where -1 means none chosen, and through the state tables.
 * details() gathers the current values, and isChanged() compares that result with the stored copy.
 */
#include "ContactForm.h"

#include "countries/CountriesStates.h"

#include <algorithm>

namespace {

// The one place that decides which countries have states: isStateCountry() tests this result for
// null and states() reads the table behind it. The match is exact, so "us" finds nothing. The
// caller doesn't own the table.
const CountriesStates::Table* stateTable(const QString& code)
{
    if (code == QLatin1String("US"))
        return &CountriesStates::USStates();
    if (code == QLatin1String("CA"))
        return &CountriesStates::CAStates();
    if (code == QLatin1String("AU"))
        return &CountriesStates::AUStates();
    if (code == QLatin1String("ES"))
        return &CountriesStates::ESStates();
    return nullptr;
}

} // namespace

ContactForm::ContactForm(const ContactDetails& stored, QList<Country> countries)
    : m_countries(std::move(countries))
{
    load(stored);
}

// Order matters from the country on: hasStates() and states() both read m_countryIndex, so it is
// reset and searched before the state. A stored state that is not in the country's table leaves no
// state chosen.
void ContactForm::load(const ContactDetails& stored)
{
    m_stored = stored;
    m_texts[Firstname] = stored.firstname;
    m_texts[Lastname] = stored.lastname;
    m_texts[Company] = stored.company;
    m_texts[Phone] = stored.phone;
    m_texts[Address1] = stored.address1;
    m_texts[Address2] = stored.address2;
    m_texts[ZipCode] = stored.zipCode;
    m_texts[City] = stored.city;
    m_gender = stored.gender;
    m_countryIndex = -1;
    for (int i = 0; i < m_countries.size(); ++i) {
        if (m_countries.at(i).countryKey() == stored.country)
            m_countryIndex = i;
    }
    m_state.reset();
    if (hasStates() && stored.state) {
        for (const auto& state : states()) {
            if (state.first == *stored.state)
                m_state = state.first;
        }
    }
}

// Without a known prefix the telephone stays empty. A filled prefix counts as an edit: with ""
// stored, "+33 " makes isChanged() true.
void ContactForm::fillEmptyPhone()
{
    if (m_texts[Phone].isEmpty() && m_countryIndex >= 0) {
        const QString prefix = phonePrefix(m_countries.at(m_countryIndex).countryKey());
        m_texts[Phone] = prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ');
    }
}

// FieldCount and values outside the enum are ignored, since they would write past m_texts.
void ContactForm::setText(Field field, const QString& text)
{
    if (field >= 0 && field < FieldCount)
        m_texts[field] = text;
}

std::optional<Country> ContactForm::country() const
{
    if (m_countryIndex < 0)
        return std::nullopt;
    return m_countries.at(m_countryIndex);
}

bool ContactForm::chooseCountry(const QString& code)
{
    const auto found = std::find_if(m_countries.cbegin(), m_countries.cend(),
                                    [&code](const Country& country) { return country.countryKey() == code; });
    if (found == m_countries.cend())
        return false;
    // Read before m_countryIndex moves, because the telephone test below needs the old country's
    // prefix. Choosing the same country again returns early and so keeps the chosen state.
    const QString previous = m_countryIndex >= 0 ? m_countries.at(m_countryIndex).countryKey() : QString();
    if (previous == code)
        return true;
    m_countryIndex = int(found - m_countries.cbegin());
    // State numbers belong to one country's table, so the old one can't be carried over.
    m_state.reset();
    if (hasStates() && code == m_stored.country && m_stored.state)
        m_state = *m_stored.state;
    // A telephone that holds only the previous prefix follows the country; a completed
    // number is left as typed.
    QString bare = m_texts[Phone];
    // Spaces are dropped because the prefix is written with one after it. With "FR" before, "+33 "
    // becomes "+33", matches and is replaced, while "+33 6 12" becomes "+33612" and stays.
    bare.remove(QLatin1Char(' '));
    if (m_texts[Phone].isEmpty() || bare == phonePrefix(previous)) {
        const QString prefix = phonePrefix(code);
        m_texts[Phone] = prefix.isEmpty() ? QString() : prefix + QLatin1Char(' ');
    }
    return true;
}

bool ContactForm::hasStates() const
{
    return m_countryIndex >= 0 && isStateCountry(m_countries.at(m_countryIndex).countryKey());
}

QList<QPair<int, QString>> ContactForm::states() const
{
    QList<QPair<int, QString>> states;
    const CountriesStates::Table* table =
        m_countryIndex >= 0 ? stateTable(m_countries.at(m_countryIndex).countryKey()) : nullptr;
    if (!table)
        return states;
    for (auto it = table->cbegin(); it != table->cend(); ++it) {
        // The number is what follows the first underscore: a key ending in "_12" gives 12. Without
        // an underscore indexOf returns -1, so the whole key is tried. Keys that give no number
        // are left out.
        const qsizetype underscore = it.key().indexOf(QLatin1Char('_'));
        bool ok = false;
        const int number = it.key().mid(underscore + 1).toInt(&ok);
        if (ok)
            states.append({number, it.value()});
    }
    // Sorts by value, so 2 comes before 10 whatever order the table has.
    std::sort(states.begin(), states.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return states;
}

// A number that is not among the chosen country's states is ignored and the previous state stays.
void ContactForm::chooseState(int number)
{
    for (const auto& state : states()) {
        if (state.first == number)
            m_state = number;
    }
}

// A prefix alone is not a valid telephone: "+33 " has 4 characters, under the 6 required. Address2
// is optional and never has an error.
QString ContactForm::errorKey(Field field) const
{
    switch (field) {
    case Address2:
    case FieldCount:
        return {};
    case Phone:
        // Lengths count the characters as typed: nothing is trimmed.
        return m_texts[Phone].size() < 6 ? QStringLiteral("VmSettingsAccount_InvalidPhone") : QString();
    default:
        return m_texts[field].isEmpty() ? QStringLiteral("VmSettingsAccount_Mandatory") : QString();
    }
}

// The state is not part of the test, so a country with states passes without one.
bool ContactForm::isComplete() const
{
    for (int field = 0; field < FieldCount; ++field) {
        if (!errorKey(Field(field)).isEmpty())
            return false;
    }
    return m_countryIndex >= 0;
}

bool ContactForm::isChanged() const
{
    const ContactDetails now = details();
    // States compare as numbers, a missing one as 0.
    return now.firstname != m_stored.firstname || now.lastname != m_stored.lastname ||
           now.company != m_stored.company || now.phone != m_stored.phone || now.address1 != m_stored.address1 ||
           now.address2 != m_stored.address2 || now.zipCode != m_stored.zipCode || now.city != m_stored.city ||
           now.country != m_stored.country || now.gender != m_stored.gender ||
           now.state.value_or(0) != m_stored.state.value_or(0);
}

ContactDetails ContactForm::details() const
{
    ContactDetails details;
    details.gender = m_gender;
    details.firstname = m_texts[Firstname];
    details.lastname = m_texts[Lastname];
    details.company = m_texts[Company];
    details.phone = m_texts[Phone];
    details.address1 = m_texts[Address1];
    details.address2 = m_texts[Address2];
    details.zipCode = m_texts[ZipCode];
    details.city = m_texts[City];
    // A stored country missing from the list comes back as an empty code, so isChanged() then
    // reports a difference before any edit.
    details.country = m_countryIndex >= 0 ? m_countries.at(m_countryIndex).countryKey() : QString();
    details.state = m_state;
    return details;
}

QString ContactForm::phonePrefix(const QString& code)
{
    return CountriesStates::allPhonePrefix().value(code);
}

bool ContactForm::isStateCountry(const QString& code)
{
    return stateTable(code) != nullptr;
}
