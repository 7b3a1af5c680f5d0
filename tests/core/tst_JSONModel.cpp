/*
 * Checks how records are turned into JSON and back: dates as text, and property names as JSON
 * keys. Dates have a single accepted form, and whatever does not fit it becomes an invalid date
 * instead of an error. Names are translated either by an explicit table or by a general rule, and
 * both are tried in each direction.
 */
#include "DateTestSupport.h"

#include "core/JSONModel.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

TEST(JSONModel, DatesAreWholeSecondsInGmt)
{
    // A default zone five and a half hours ahead of GMT exposes any use of local time: 10:00 would
    // come out as 15:30 or 04:30.
    DefaultTimeZone zone("Asia/Kolkata");
    const QDateTime date = JSONModel::dateFromString(QStringLiteral("2024-05-01T10:00:00Z"));
    EXPECT_EQ(date, utcDate(2024, 5, 1, 10));
    EXPECT_EQ(JSONModel::JSONObjectFromNSDate(date), QStringLiteral("2024-05-01T10:00:00Z"));
    // Milliseconds are cut off, not rounded: 750 of them still give second 00.
    EXPECT_EQ(JSONModel::JSONObjectFromNSDate(utcDate(2024, 5, 1, 10, 0, 0, 750)),
              QStringLiteral("2024-05-01T10:00:00Z"));
    EXPECT_EQ(JSONModel::JSONObjectFromNSDate(utcDate(1999, 12, 31, 23, 59, 59)),
              QStringLiteral("1999-12-31T23:59:59Z"));
    EXPECT_TRUE(JSONModel::JSONObjectFromNSDate(QDateTime()).isEmpty());
}

// Even valid ISO 8601 forms are refused, such as fractions of a second or an offset in place of
// "Z", and so are blanks around the text.
TEST(JSONModel, DatesNotMatchingThePatternExactlyAreNone)
{
    for (const char* text : {"2024-05-01T10:00:00.250Z", "2024-05-01T12:00:00+02:00", "2024-05-01 10:00:00Z",
                             "2024-05-01T10:00:00", "2024-05-01", "2024-05-01T10:00:00Z ", " 2024-05-01T10:00:00Z", ""})
        EXPECT_FALSE(JSONModel::dateFromString(QString::fromLatin1(text)).isValid()) << text;
}

TEST(JSONModel, DateMembersOfRecords)
{
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"Created":"2024-05-01T10:00:00Z","Bad":"yesterday","Num":5})").object();
    EXPECT_EQ(JSONModel::dateValue(object.value(QStringLiteral("Created"))), utcDate(2024, 5, 1, 10));
    EXPECT_FALSE(JSONModel::dateValue(object.value(QStringLiteral("Bad"))).isValid());
    EXPECT_FALSE(JSONModel::dateValue(object.value(QStringLiteral("Num"))).isValid());
    EXPECT_FALSE(JSONModel::dateValue(object.value(QStringLiteral("Missing"))).isValid());
    EXPECT_EQ(JSONModel::jsonValue(utcDate(2024, 5, 1, 10)), QJsonValue(QStringLiteral("2024-05-01T10:00:00Z")));
    // An invalid date is written as JSON null, not as an empty text.
    EXPECT_TRUE(JSONModel::jsonValue(QDateTime()).isNull());
}

TEST(JSONModel, KeyTablesAreExactAndFallBackToThePropertyName)
{
    // Each pair is the property name, then its JSON key. Names not listed, like "credits", pass
    // through unchanged.
    const JSONModel::KeyTable table{{QStringLiteral("uid"), QStringLiteral("Id")},
                                    {QStringLiteral("displayName"), QStringLiteral("DisplayName")},
                                    {QStringLiteral("licenses"), QStringLiteral("licenses")}};
    EXPECT_EQ(table.jsonKey(QStringLiteral("uid")), QStringLiteral("Id"));
    EXPECT_EQ(table.jsonKey(QStringLiteral("licenses")), QStringLiteral("licenses"));
    EXPECT_EQ(table.jsonKey(QStringLiteral("credits")), QStringLiteral("credits"));
    EXPECT_EQ(table.propertyName(QStringLiteral("DisplayName")), QStringLiteral("displayName"));
    EXPECT_EQ(table.propertyName(QStringLiteral("ID")), QStringLiteral("ID")); // exact, case-sensitive

    QJsonObject object;
    // Writing and reading both go through the table, so the value is stored under "Id" and callers
    // use only "uid".
    table.insert(object, QStringLiteral("uid"), 42);
    EXPECT_EQ(object.value(QStringLiteral("Id")).toInt(), 42);
    EXPECT_EQ(table.value(object, QStringLiteral("uid")).toInt(), 42);
}

// The identifier is a special case and does not survive a round trip in every spelling: "Id"
// becomes "uid", which is written back as "ID". For other names only the first letter changes
// case.
TEST(JSONModel, CamelCaseAndIdMapper)
{
    const JSONModel::KeyMapper mapper = JSONModel::mapperCamelCaseAndId();
    const struct
    {
        const char* from;
        const char* to;
    } toKey[] = {{"uid", "ID"}, {"UID", "ID"}, {"displayName", "DisplayName"}, {"x", "X"}, {"", ""}},
      toProperty[] = {{"ID", "uid"}, {"id", "uid"}, {"Id", "uid"}, {"FirstName", "firstName"}, {"", ""}};
    for (const auto& c : toKey)
        EXPECT_EQ(mapper.toJSONKey(QString::fromLatin1(c.from)), QString::fromLatin1(c.to)) << c.from;
    for (const auto& c : toProperty)
        EXPECT_EQ(mapper.toPropertyName(QString::fromLatin1(c.from)), QString::fromLatin1(c.to)) << c.from;
}
