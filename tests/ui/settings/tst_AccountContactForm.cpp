// The contact form's rules without its views: the telephone's length, the state menu
// and the telephone prefix following the country, what counts as a change, and the
// request's members.
#include "countries/Country.h"
#include "session/AccountHolder.h"
#include "ui/settings/account/ContactForm.h"

#include <QTest>

namespace {

// A small list picked for the rules below: US and CA have states, FR has none, BB has a prefix
// longer than the others used here, and ZZ is left out so that it can stand for an unknown
// country.
QList<Country> countries()
{
    return {
        {QStringLiteral("AU"), QStringLiteral("Australia")}, {QStringLiteral("BB"), QStringLiteral("Barbados")},
        {QStringLiteral("BE"), QStringLiteral("Belgium")},   {QStringLiteral("CA"), QStringLiteral("Canada")},
        {QStringLiteral("FR"), QStringLiteral("France")},    {QStringLiteral("US"), QStringLiteral("United States")}};
}

// Details that pass every check with FR, so a test can spoil one value and know that it alone
// causes the result. The second address line and the gender keep their defaults, and the state is
// empty unless given.
ContactDetails complete(const QString& country, std::optional<int> state = std::nullopt)
{
    ContactDetails details;
    details.firstname = QStringLiteral("Élise");
    details.lastname = QStringLiteral("Marchand");
    details.company = QStringLiteral("Atelier");
    details.phone = QStringLiteral("+33 1 45 67 89 00");
    details.address1 = QStringLiteral("12 rue des Lilas");
    details.zipCode = QStringLiteral("75011");
    details.city = QStringLiteral("Paris");
    details.country = country;
    details.state = state;
    return details;
}

} // namespace

// Each test builds its own forms and the class has no members, so the tests can run in any order
// or alone.
class tst_AccountContactForm : public QObject
{
    Q_OBJECT

private slots:
    void telephoneNeedsSixCharactersAsTyped_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("valid");
        // The limit lies between this row and the next: "+33 1" is five characters and "+33 12" is
        // six. Characters are counted as typed, so the plus sign and the spaces count as well as
        // the digits.
        QTest::newRow("five") << "+33 1" << false;
        QTest::newRow("six") << "+33 12" << true;
        // Seven characters with the trailing space, so this prefix passes with no number behind
        // it, while "+33 " with its four would not.
        QTest::newRow("a long prefix and its space") << "+1-246 " << true;
        QTest::newRow("six spaces count") << "      " << true;
        QTest::newRow("empty") << "" << false;
    }
    void telephoneNeedsSixCharactersAsTyped()
    {
        QFETCH(QString, phone);
        QFETCH(bool, valid);
        ContactForm form(complete(QStringLiteral("FR")), countries());
        form.setText(ContactForm::Phone, phone);
        // The other details are valid, so the telephone alone decides both the field's error and
        // whether the form is complete.
        QCOMPARE(form.errorKey(ContactForm::Phone).isEmpty(), valid);
        QCOMPARE(form.isComplete(), valid);
        if (!valid)
            QCOMPARE(form.errorKey(ContactForm::Phone), QStringLiteral("VmSettingsAccount_InvalidPhone"));
    }

    void requiredFieldsAndCountry()
    {
        ContactForm form(complete(QStringLiteral("FR")), countries());
        QVERIFY(form.isComplete());
        // The second address line is never required.
        form.setText(ContactForm::Address2, QString());
        QVERIFY(form.isComplete());
        for (ContactForm::Field field : {ContactForm::Firstname, ContactForm::Lastname, ContactForm::Company,
                                         ContactForm::Address1, ContactForm::ZipCode, ContactForm::City}) {
            // A new form for each field. With one form for the whole loop, the fields emptied
            // earlier would keep it incomplete and hide a field that is not checked.
            ContactForm missing(complete(QStringLiteral("FR")), countries());
            missing.setText(field, QString());
            QCOMPARE(missing.errorKey(field), QStringLiteral("VmSettingsAccount_Mandatory"));
            QVERIFY(!missing.isComplete());
        }
        // A stored country that is not in the list leaves none chosen: not complete.
        ContactForm unknown(complete(QStringLiteral("ZZ")), countries());
        QVERIFY(!unknown.country());
        QVERIFY(!unknown.isComplete());
        // The return value tells whether the code was found in the list. Choosing a listed country
        // is enough to make this form complete, which shows that nothing else was missing.
        QVERIFY(unknown.chooseCountry(QStringLiteral("FR")));
        QVERIFY(unknown.isComplete());
        QVERIFY(!unknown.chooseCountry(QStringLiteral("ZZ")));
    }

    void stateFollowsTheCountry()
    {
        ContactForm form(complete(QStringLiteral("US"), 5), countries());
        QVERIFY(form.hasStates());
        // The states are pairs whose first part is the number that is stored and sent. Numbering
        // starts at 1, so a state is not its position in the list.
        QCOMPARE(form.states().size(), 50);
        QCOMPARE(form.states().first().first, 1);
        QCOMPARE(form.state(), std::optional<int>(5));

        form.chooseCountry(QStringLiteral("FR"));
        QVERIFY(!form.hasStates());
        QVERIFY(!form.state());
        // The member has to be present and null. QJsonValue::isNull() is false for a member that
        // is missing, so leaving State out of the request would fail here.
        QVERIFY(form.details().requestBody(QStringLiteral("u")).value(QStringLiteral("State")).isNull());
        // Back to the stored country: its stored state again.
        form.chooseCountry(QStringLiteral("US"));
        QCOMPARE(form.state(), std::optional<int>(5));

        // State 40 exists for US but not for CA. The form must come out of the move with no state
        // at all, not with the old number or a default one.
        ContactForm moved(complete(QStringLiteral("US"), 40), countries());
        moved.chooseCountry(QStringLiteral("CA"));
        QVERIFY(moved.hasStates());
        QVERIFY(!moved.state());
        moved.chooseState(12);
        QCOMPARE(moved.state(), std::optional<int>(12));
        // A number the country does not have is not taken.
        moved.chooseState(40);
        QCOMPARE(moved.state(), std::optional<int>(12));

        // The stored details have no state to go back to, so the menu appears with nothing chosen.
        ContactForm french(complete(QStringLiteral("FR")), countries());
        french.chooseCountry(QStringLiteral("US"));
        QVERIFY(french.hasStates());
        QVERIFY(!french.state());
    }

    void telephonePrefixFollowsTheCountry_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // Each row gives the stored country and telephone, the country chosen next and the
        // telephone expected after that. Here "+33 " is exactly the old country's prefix, so
        // nothing the user typed is lost when "+32 " replaces it.
        QTest::newRow("only the prefix") << "FR"
                                         << "+33 "
                                         << "BE"
                                         << "+32 ";
        // The prefix is recognised without its trailing space, and the new one is written with it.
        QTest::newRow("the prefix without its space") << "FR"
                                                      << "+33"
                                                      << "BE"
                                                      << "+32 ";
        QTest::newRow("empty") << "FR"
                               << ""
                               << "BB"
                               << "+1-246 ";
        // Digits follow the prefix, so this is somebody's number and stays as it is, even though
        // it no longer matches the chosen country.
        QTest::newRow("a completed number") << "FR"
                                            << "+33 6 12 34 56 78"
                                            << "BE"
                                            << "+33 6 12 34 56 78";
        // The prefix to replace is that of the country being left. "+1-246 " is recognised as a
        // whole, hyphen included.
        QTest::newRow("a long prefix") << "BB"
                                       << "+1-246 "
                                       << "FR"
                                       << "+33 ";
    }
    void telephonePrefixFollowsTheCountry()
    {
        QFETCH(QString, from);
        QFETCH(QString, phone);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        // The starting country comes from the stored details and not from a first call to
        // chooseCountry, so the form has to know the old prefix from what it loaded.
        ContactDetails stored = complete(from);
        stored.phone = phone;
        ContactForm form(stored, countries());
        QVERIFY(form.chooseCountry(to));
        QCOMPARE(form.text(ContactForm::Phone), expected);
    }

    void changesAgainstTheStoredDetails()
    {
        ContactForm form(complete(QStringLiteral("US"), 5), countries());
        QVERIFY(!form.isChanged());
        // A change is a difference from the loaded details, not a record that something was
        // touched: gender goes 0, 1, 0 and the state 5, 7, 5, and each time the form is unchanged
        // again.
        form.setGender(1);
        QVERIFY(form.isChanged());
        form.setGender(0);
        QVERIFY(!form.isChanged());
        form.chooseState(7);
        QVERIFY(form.isChanged());
        form.chooseState(5);
        QVERIFY(!form.isChanged());
        // Texts compare exactly: a trailing space is a change.
        form.setText(ContactForm::City, QStringLiteral("Paris "));
        QVERIFY(form.isChanged());
        // Loading replaces both the edited values and the details they are compared with, so the
        // trailing space typed above is gone.
        form.load(complete(QStringLiteral("US"), 5));
        QVERIFY(!form.isChanged());

        // An empty telephone takes the prefix when shown; from then on that is a change.
        ContactDetails noPhone = complete(QStringLiteral("FR"));
        noPhone.phone.clear();
        ContactForm prefixed(noPhone, countries());
        // Filling is a step of its own, and the stored value stays empty. The form then compares
        // "+33 " with an empty text and finds a difference.
        prefixed.fillEmptyPhone();
        QCOMPARE(prefixed.text(ContactForm::Phone), QStringLiteral("+33 "));
        QVERIFY(prefixed.isChanged());
    }

    void requestHoldsTheTwelveMembers()
    {
        ContactForm form(complete(QStringLiteral("US"), 5), countries());
        form.setGender(1);
        const QJsonObject body = form.details().requestBody(QStringLiteral("user-1"));
        // The count catches a member added or dropped by mistake, which the checks by name below
        // would miss.
        QCOMPARE(body.size(), 12);
        QCOMPARE(body.value(QStringLiteral("State")).toInt(), 5);
        QCOMPARE(body.value(QStringLiteral("Gender")).toInt(), 1);
        QCOMPARE(body.value(QStringLiteral("UserID")).toString(), QStringLiteral("user-1"));
        QCOMPARE(body.value(QStringLiteral("Address2")).toString(), QString());
        // toString() also gives an empty text for null or for a missing member, so this line is
        // what proves that an unset second address line is sent as an empty string.
        QVERIFY(body.value(QStringLiteral("Address2")).isString());
        QCOMPARE(body.value(QStringLiteral("Phone")).toString(), QStringLiteral("+33 1 45 67 89 00"));
    }
};

// Supplies main() with an application object. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_AccountContactForm)
#include "tst_AccountContactForm.moc"
