#pragma once

#include "countries/Country.h"
#include "session/AccountHolder.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The account holder's contact details as a form edits them, without its views: the
// texts, the gender, the country and its state, the telephone prefix that follows the
// country, the fields' errors and whether the form differs from the stored details.
// The contact details tab and the contact check popin show it.
class ContactForm
{
public:
    enum Field
    {
        Firstname,
        Lastname,
        Company,
        Phone,
        Address1,
        Address2,
        ZipCode,
        City,
        FieldCount
    };

    // `countries`: the country menu, in its order.
    ContactForm(const ContactDetails& stored, QList<Country> countries);

    // Shows the stored details again, dropping the edits. A stored country that is not
    // in the list leaves no country chosen.
    void load(const ContactDetails& stored);
    // The telephone prefix of the chosen country and a space, when the telephone is empty.
    void fillEmptyPhone();

    QString text(Field field) const { return m_texts[field]; }
    void setText(Field field, const QString& text);
    int gender() const { return m_gender; }
    void setGender(int gender) { m_gender = gender == 1 ? 1 : 0; }

    const QList<Country>& countries() const { return m_countries; }
    // The chosen country; none when none is.
    std::optional<Country> country() const;
    // Chooses a country of the list: the state menu follows it (the stored state again
    // when it is the stored country), and a telephone holding only the previous
    // country's prefix takes the new one. False for a code not in the list.
    bool chooseCountry(const QString& code);

    // Whether the chosen country has states; its states by number, in order.
    bool hasStates() const;
    QList<QPair<int, QString>> states() const;
    std::optional<int> state() const { return m_state; }
    void chooseState(int number);

    // The message key of a field's error; empty when it holds a valid value.
    QString errorKey(Field field) const;
    // Every validated field holds a valid value and a country is chosen.
    bool isComplete() const;
    // Whether the form differs from the stored details.
    bool isChanged() const;
    ContactDetails details() const;
    const ContactDetails& stored() const { return m_stored; }

    // "+33" for "FR"; empty for an unknown code.
    static QString phonePrefix(const QString& code);
    static bool isStateCountry(const QString& code);

private:
    ContactDetails m_stored;
    QList<Country> m_countries;
    QString m_texts[FieldCount];
    int m_gender = 0;
    int m_countryIndex = -1;
    std::optional<int> m_state;
};
