#include "DateTestSupport.h"
#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include "core/ApplicationRelaunch.h"
#include "core/ApplicationVersion.h"
#include "core/Language.h"
#include "core/UserDefaults.h"
#include "core/VersionOSX.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QSet<QString> keysOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression key(QStringLiteral(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*=)re"),
                                        QRegularExpression::MultilineOption);
    QSet<QString> keys;
    auto it = key.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        keys.insert(it.next().captured(1));
    return keys;
}

} // namespace

TEST(StringsTable, BothLanguagesHaveTheSameKeys)
{
    const QSet<QString> english = keysOf(QStringLiteral(":/strings/en.strings"));
    const QSet<QString> french = keysOf(QStringLiteral(":/strings/fr.strings"));
    EXPECT_FALSE(english.isEmpty());
    EXPECT_EQ(english - french, QSet<QString>());
    EXPECT_EQ(french - english, QSet<QString>());
}

// The reasons and causes that failure texts are made of are written in each language:
// an English reason in a French sentence is a table that forgot its translation.
TEST(StringsTable, FailureReasonsAreWrittenInEachLanguage)
{
    const QSet<QString> keys = keysOf(QStringLiteral(":/strings/en.strings"));
    int reasons = 0;
    for (const QString& key : keys) {
        if (!key.startsWith(u"FailureReason_") && !key.startsWith(u"ServiceFailure_"))
            continue;
        SCOPED_TRACE(key.toStdString());
        ++reasons;
        const QString english = Strings::text(key, QStringLiteral("en"));
        const QString french = Strings::text(key, QStringLiteral("fr"));
        EXPECT_NE(english, key);
        EXPECT_NE(french, key);
        EXPECT_NE(french, english);
    }
    EXPECT_GT(reasons, 0);
}

TEST(StringsTable, LooksKeysUpInTheLanguageInUse)
{
    EXPECT_EQ(Strings::text(QStringLiteral("lang"), QStringLiteral("en")), QStringLiteral("en"));
    EXPECT_EQ(Strings::text(QStringLiteral("lang"), QStringLiteral("fr")), QStringLiteral("fr"));
    {
        InterfaceLanguage language(QStringLiteral("fr"));
        EXPECT_EQ(Strings::text(QStringLiteral("RelativeDateTime_LastWeek")), QStringLiteral("La semaine dernière"));
    }
    // A missing key gives itself; quotes and escapes are read.
    EXPECT_EQ(Strings::text(QStringLiteral("No_Such_Key")), QStringLiteral("No_Such_Key"));
    EXPECT_EQ(Strings::text(QStringLiteral("DateFormatMac_HH_00"), QStringLiteral("en")), QStringLiteral("HH':00'"));
}

// A table beside the program is read instead of the built-in one: each line's key and
// text, their escapes, and the lines that are no entry.
TEST(StringsTable, ReadsEachLineOfATable)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // A language of this process alone: the same test may run beside it in another.
    const QString language = QStringLiteral("zz%1").arg(QCoreApplication::applicationPid());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/resources/strings");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile table(folder + QStringLiteral("/%1.strings").arg(language));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("\"windows\" = \"Line ends in CR LF\";\r\n");
    table.write(R"(// a comment = "no"
"plain" = "Plain text";
  "spaced"   =   "Around";
"quoted" = "Say \"hi\"";
"breaks" = "one\ntwo\tthree";
"slash" = "a\\b";
"endsWithEscape" = "x\y";
"unicode" = "Été — ✓";
"beyondTheBasicPlane" = "\😀 🎉";
"say \"hi\"" = "An escaped key";
	"tabbed"	=	"Tabs"; after the entry
 "nonBreaking" = "Unicode blanks";
"empty" = "";
"open" = "never closed;
"noEquals" "text";
"trailing" = "ends\
)");
    table.close();
    struct Case
    {
        const char* key;
        QString text;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Plain text")},
        {"spaced", QStringLiteral("Around")},
        {"quoted", QStringLiteral("Say \"hi\"")},
        {"breaks", QStringLiteral("one\ntwo\tthree")},
        {"slash", QStringLiteral("a\\b")},
        {"endsWithEscape", QStringLiteral("xy")},
        {"unicode", QStringLiteral("Été — ✓")},
        {"beyondTheBasicPlane", QStringLiteral("😀 🎉")},
        {"say \"hi\"", QStringLiteral("An escaped key")},
        {"tabbed", QStringLiteral("Tabs")},
        {"nonBreaking", QStringLiteral("Unicode blanks")},
        {"windows", QStringLiteral("Line ends in CR LF")},
        {"empty", QString()},
        // Lines that are no entry give the key back.
        {"open", QStringLiteral("open")},
        {"noEquals", QStringLiteral("noEquals")},
        {"trailing", QStringLiteral("trailing")},
        {"// a comment", QStringLiteral("// a comment")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings::text(QString::fromUtf8(c.key), language), c.text) << c.key;
    table.remove();
}

TEST(StringsTable, LanguageChoiceStoresTheCodeThenFrench)
{
    TemporaryHome home;
    const QString key = QStringLiteral("AppleLanguages");
    Language::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(UserDefaults::value(key).toStringList(), (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
    EXPECT_EQ(Strings::preferredLanguage(), QStringLiteral("en"));
    Language::setLanguage(QStringLiteral("fr"));
    EXPECT_EQ(UserDefaults::value(key).toStringList(), (QStringList{QStringLiteral("fr"), QStringLiteral("fr")}));
    EXPECT_EQ(Strings::preferredLanguage(), QStringLiteral("fr"));
    // Stored as given, unchecked; an unknown code is not a language of the interface.
    Language::setLanguage(QStringLiteral("xx"));
    EXPECT_EQ(UserDefaults::value(key).toStringList(), (QStringList{QStringLiteral("xx"), QStringLiteral("fr")}));
    EXPECT_TRUE(Strings::preferredLanguage() == QStringLiteral("en") ||
                Strings::preferredLanguage() == QStringLiteral("fr"));
}

TEST(ApplicationVersion, DotsReplacedBySeparator)
{
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("8.1.2"));
    EXPECT_EQ(ApplicationVersion::versionWithSeparator(QStringLiteral("-")), QStringLiteral("8-1-2"));
    EXPECT_EQ(ApplicationVersion::versionWithSeparator(QStringLiteral(".")), QStringLiteral("8.1.2"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(ApplicationVersion::versionWithSeparator(QStringLiteral(".")).isNull());
    QCoreApplication::setApplicationVersion(previous);
}

TEST(VersionOSX, DescribesTheSystem)
{
    EXPECT_EQ(VersionOSX::versionName(QStringLiteral("debian"), QStringLiteral("12")),
              QStringLiteral("Debian 12.x (12)"));
    EXPECT_EQ(VersionOSX::versionName(QStringLiteral("ubuntu"), QStringLiteral("22.04")),
              QStringLiteral("Ubuntu 22.04.x (22)"));
    EXPECT_EQ(VersionOSX::versionName(QStringLiteral("unknown"), QStringLiteral("unknown")),
              QStringLiteral("Unknown 0"));
    EXPECT_EQ(VersionOSX::versionName(QStringLiteral("debian"), QString()), QStringLiteral("Unknown 0"));
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    EXPECT_TRUE(digits.match(VersionOSX::versionNumber()).hasMatch());
    EXPECT_FALSE(VersionOSX::versionName().isEmpty());
    EXPECT_TRUE(VersionOSX::isYosemiteOrBetter());
    EXPECT_TRUE(VersionOSX::isElCapitaneOrBetter());
}

TEST(ApplicationRelaunch, StartsTheProgramThenEnds)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("relaunched"));
    bool ended = false;
    EXPECT_TRUE(ApplicationRelaunch::relaunchWith(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo \"$0\" > '%1'").arg(marker), QStringLiteral("arg")},
        [&ended] { ended = true; }));
    EXPECT_TRUE(ended);
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "arg";
        },
        10000));
}

TEST(ApplicationRelaunch, KeepsRunningWhenTheProgramCannotStart)
{
    bool ended = false;
    EXPECT_FALSE(
        ApplicationRelaunch::relaunchWith(QStringLiteral("/nonexistent/tarvonel"), {}, [&ended] { ended = true; }));
    EXPECT_FALSE(ended);
}
