/*
 * Turns the signed-in user's record into JSON and back, with a key table and a field list that
 * serve both directions. The two are joined by the property text alone, so a name changed in one
 * must change in the other.
 */
#include "Login.h"

#include "RecordJSON.h"

namespace {

// Most keys start with a capital, but "currentLicenseId" and "licenses" do not, and the identifier
// is "ID" here where a license has "Id".
const JSONModel::KeyTable& keys()
{
    static const JSONModel::KeyTable table{
        {QStringLiteral("uid"), QStringLiteral("ID")},
        {QStringLiteral("token"), QStringLiteral("Token")},
        {QStringLiteral("firstname"), QStringLiteral("Firstname")},
        {QStringLiteral("currentLicenseId"), QStringLiteral("currentLicenseId")},
        {QStringLiteral("lastname"), QStringLiteral("Lastname")},
        {QStringLiteral("s3"), QStringLiteral("S3")},
        {QStringLiteral("firstConnection"), QStringLiteral("FirstConnection")},
        {QStringLiteral("country"), QStringLiteral("Country")},
        {QStringLiteral("licenses"), QStringLiteral("licenses")},
        {QStringLiteral("gender"), QStringLiteral("Gender")},
        {QStringLiteral("company"), QStringLiteral("Company")},
        {QStringLiteral("phone"), QStringLiteral("Phone")},
        {QStringLiteral("address1"), QStringLiteral("Address1")},
        {QStringLiteral("address2"), QStringLiteral("Address2")},
        {QStringLiteral("state"), QStringLiteral("State")},
        {QStringLiteral("city"), QStringLiteral("City")},
        {QStringLiteral("zipCode"), QStringLiteral("ZipCode")},
        {QStringLiteral("username"), QStringLiteral("Username")},
    };
    return table;
}

template <typename Visitor, typename Self> void fields(Visitor& v, Self& l)
{
    // The only plain required text of the record; the other texts and the numbers may be missing
    // or null.
    v.requiredText(QStringLiteral("uid"), l.uid);
    v.text(QStringLiteral("token"), l.token);
    v.text(QStringLiteral("firstname"), l.firstname);
    // Held as a double, which is exact for whole numbers up to 2^53. The writer turns whole values
    // back into integers: 42.0 goes out as 42.
    v.number(QStringLiteral("currentLicenseId"), l.currentLicenseId);
    v.text(QStringLiteral("lastname"), l.lastname);
    v.number(QStringLiteral("s3"), l.s3);
    v.number(QStringLiteral("firstConnection"), l.firstConnection);
    v.text(QStringLiteral("country"), l.country);
    // Each entry is a full License, so its own required keys apply to it.
    v.records(QStringLiteral("licenses"), l.licenses);
    v.number(QStringLiteral("gender"), l.gender);
    v.text(QStringLiteral("company"), l.company);
    v.text(QStringLiteral("phone"), l.phone);
    v.text(QStringLiteral("address1"), l.address1);
    v.text(QStringLiteral("address2"), l.address2);
    v.number(QStringLiteral("state"), l.state);
    v.text(QStringLiteral("city"), l.city);
    v.text(QStringLiteral("zipCode"), l.zipCode);
    v.text(QStringLiteral("username"), l.username);
}

} // namespace

RECORD_JSON_WRAPPERS(Login)
