#include "core/JsonText.h"

#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace {

// U+FEFF written out in UTF-8, as a page's scripts write it inside their strings.
#define NBSP "\xEF\xBB\xBF"

const QChar kNoBreakSpace(0xFEFF);

struct ReadCase
{
    QByteArray json;
    // The text of the array's last string; none when the text is no JSON.
    std::optional<QString> text;
};

} // namespace

TEST(JsonText, StringsKeepTheirNoBreakSpaces)
{
    const ReadCase cases[] = {
        {"[\"" NBSP "x\"]", kNoBreakSpace + QStringLiteral("x")},
        {"[\"" NBSP "\"]", QString(kNoBreakSpace)},
        {"[\"" NBSP NBSP "\"]", QString(2, kNoBreakSpace)},
        {"[\"a" NBSP "\"]", QStringLiteral("a") + kNoBreakSpace},
        {"[\"\\n" NBSP "\"]", QStringLiteral("\n") + kNoBreakSpace},
        {"[\"\\ufeffx\"]", kNoBreakSpace + QStringLiteral("x")},
        // An escaped quote does not end the string; an escaped backslash ends the escape.
        {"[\"\\\"\",\"" NBSP "x\"]", kNoBreakSpace + QStringLiteral("x")},
        {"[\"\\\\\",\"" NBSP "x\"]", kNoBreakSpace + QStringLiteral("x")},
        {"[\"caf\xC3\xA9\"]", QStringLiteral("café")},
        // Outside strings it is no JSON, as before; a mark before the text is skipped.
        {"[" NBSP "\"x\"]", std::nullopt},
        {"[\"\\\\\"," NBSP "1]", std::nullopt},
        {"[\"\\" NBSP "\"]", std::nullopt},
        {NBSP "[\"x\"]", QStringLiteral("x")},
    };
    for (const ReadCase& c : cases) {
        QJsonParseError error{};
        const QJsonDocument document = JsonText::read(c.json, &error);
        EXPECT_EQ(error.error == QJsonParseError::NoError, c.text.has_value()) << c.json.toHex().toStdString();
        if (c.text) {
            EXPECT_EQ(document.array().last().toString(), *c.text) << c.json.toHex().toStdString();
        }
    }
}

TEST(JsonText, KeysGiveAndMatchTheSameText)
{
    const QJsonObject object = JsonText::read("{\"" NBSP "a\":1}").object();
    const QString key = kNoBreakSpace + QStringLiteral("a");
    EXPECT_EQ(object.keys(), QStringList{key});
    EXPECT_EQ(object.value(key), QJsonValue(1));
    EXPECT_FALSE(object.contains(QStringLiteral("a")));
    // Written and read again, the object is the same.
    EXPECT_EQ(JsonText::read(QJsonDocument(object).toJson()).object(), object);
}
