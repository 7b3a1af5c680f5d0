/*
 * Checks the JSON form of PathsSettings and UserSettings without touching the disk. Each record is
 * parsed with fromJson, which gives no value and fills an Error when the text is unusable, and
 * written with toJson, whose output is parsed again to prove that nothing is lost. The rules
 * tested here decide which files SettingsManager accepts.
 */
#include "core/SettingsRecords.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject objectOf(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(SettingsRecords, PathsSettingsReadTheirKeysAndIgnoreUnknownOnes)
{
    const auto settings = PathsSettings::fromJson(
        R"({"rootFolderPath":"/data/root","previousRootFolderPath":"/old","dataFolderPath":"/d",)"
        R"("configurationPath":"/c","somethingElse":42})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->rootFolderPath, QStringLiteral("/data/root"));
    EXPECT_EQ(settings->previousRootFolderPath, QStringLiteral("/old"));
    EXPECT_EQ(settings->dataFolderPath, QStringLiteral("/d"));
    EXPECT_EQ(settings->configurationPath, QStringLiteral("/c"));
    // Unknown keys are tolerated on reading but not carried along, so a record that is read and
    // saved loses them.
    EXPECT_FALSE(objectOf(settings->toJson()).contains(QStringLiteral("somethingElse")));
}

// The root must be a non-empty absolute path given as a string. The last row has a good root and
// still fails, since an optional key of the wrong type spoils the whole record.
TEST(SettingsRecords, PathsSettingsThatAreNotValidRecordsSayWhy)
{
    const char* invalid[] = {
        "",
        "not json",
        "[]",
        R"({"rootFolderPath":null})",
        R"({"dataFolderPath":"/d"})",
        R"({"rootFolderPath":12})",
        R"({"rootFolderPath":"relative/root"})",
        R"({"rootFolderPath":""})",
        R"({"rootFolderPath":"/r","dataFolderPath":true})",
    };
    for (const char* json : invalid) {
        // A new Error for each row keeps the result of one row from passing for that of the next.
        Error error;
        EXPECT_FALSE(PathsSettings::fromJson(json, &error)) << json;
        EXPECT_EQ(error, Error(SettingsRecords::ErrorDomain, SettingsRecords::InvalidRecord)) << json;
        EXPECT_FALSE(error.description().isEmpty()) << json;
    }
}

TEST(SettingsRecords, PathsSettingsWriteCompactJsonWithoutEmptyFields)
{
    PathsSettings settings;
    settings.rootFolderPath = QStringLiteral("/home/u/Documents/Tarvonel Desktop");
    // Compared as bytes, because the missing spaces and the absence of the three empty fields are
    // the point here.
    EXPECT_EQ(settings.toJson(), QByteArray(R"({"rootFolderPath":"/home/u/Documents/Tarvonel Desktop"})"));

    settings.dataFolderPath = QStringLiteral("/d");
    const auto back = PathsSettings::fromJson(settings.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, settings);
}

// Zero is false and other numbers are true. The 0.5 row rules out a conversion to int, which would
// cut it to 0 and read it as false.
TEST(SettingsRecords, StaySignedInReadsAsABooleanOrAnyNumber)
{
    const struct
    {
        const char* json;
        bool expected;
    } cases[] = {
        {R"({"staySignedIn":true})", true}, {R"({"staySignedIn":false})", false}, {R"({"staySignedIn":1})", true},
        {R"({"staySignedIn":0})", false},   {R"({"staySignedIn":-3})", true},     {R"({"staySignedIn":0.5})", true},
    };
    for (const auto& c : cases) {
        const auto settings = UserSettings::fromJson(c.json);
        ASSERT_TRUE(settings) << c.json;
        EXPECT_EQ(settings->staySignedIn, c.expected) << c.json;
    }
}

// The string "yes" is not taken for a flag, and a missing flag does not default to false. In the
// last row the flag is fine, but a numeric login makes the record invalid.
TEST(SettingsRecords, UserSettingsWithoutAUsableFlagAreInvalid)
{
    for (const char* json : {R"({})", R"({"currentLoginId":"u1"})", R"({"staySignedIn":null})",
                             R"({"staySignedIn":"yes"})", R"({"staySignedIn":true,"currentLoginId":5})"}) {
        Error error;
        EXPECT_FALSE(UserSettings::fromJson(json, &error)) << json;
        EXPECT_EQ(error, Error(SettingsRecords::ErrorDomain, SettingsRecords::InvalidRecord)) << json;
        EXPECT_FALSE(error.description().isEmpty()) << json;
    }
}

TEST(SettingsRecords, UserSettingsLeaveOutAnAbsentLogin)
{
    UserSettings settings;
    EXPECT_EQ(settings.toJson(), QByteArray(R"({"staySignedIn":false})"));
    settings.staySignedIn = true;
    settings.currentLoginId = QStringLiteral("login-1");
    // With two keys their order could differ, so objects are compared here and not bytes.
    EXPECT_EQ(objectOf(settings.toJson()), objectOf(R"({"staySignedIn":true,"currentLoginId":"login-1"})"));
    const auto back = UserSettings::fromJson(settings.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, settings);

    // A null login means the same as a missing one, whereas a null flag or a null root makes its
    // record invalid.
    const auto nullLogin = UserSettings::fromJson(R"({"staySignedIn":true,"currentLoginId":null})");
    ASSERT_TRUE(nullLogin);
    EXPECT_FALSE(nullLogin->currentLoginId);
}
