// The sharing token field: texts and merge tags as items, a tag inserted at the caret,
// the width the items need and the clipboard exchange.
#include "ScreenGrab.h"

#include "ui/settings/sharing/SharingViewTokenField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

// Checks the field through its item list, its caret and its joined text. The caret counts each
// character of a text as one step and a whole tag as one step, whatever the tag's length, and the
// tests place it by that rule.
class tst_SharingTokenField : public QObject
{
    Q_OBJECT

private:
    static const QString Tag;

private slots:
    void aTagGoesAtTheCaret_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("empty field") << QStringList() << 0 << QStringList{Tag} << 0;
        // Caret 3 cuts the text in two around the tag; the caret then moves past the tag, 3 + 1 =
        // 4.
        QTest::newRow("inside a text") << QStringList{"abcdef"} << 3 << QStringList{"abc", Tag, "def"} << 4;
        QTest::newRow("before a text") << QStringList{"abc"} << 0 << QStringList{Tag, "abc"} << 1;
        // Position 3 is two characters plus one tag, so the new tag lands right behind the
        // existing one.
        QTest::newRow("after a tag") << QStringList{"ab", Tag, "cd"} << 3 << QStringList{"ab", Tag, Tag, "cd"} << 4;
        // At the very end the caret does not advance: it stays at 3, just as it stays at 0 in the
        // empty field.
        QTest::newRow("at the end") << QStringList{"abc"} << 3 << QStringList{"abc", Tag} << 3;
    }

    void aTagGoesAtTheCaret()
    {
        QFETCH(QStringList, items);
        QFETCH(int, caret);
        QFETCH(QStringList, expected);
        QFETCH(int, caretAfter);
        SharingViewTokenField field;
        field.startTokenField();
        for (const QString& item : items)
            field.addString(item);
        // Set after the items are in, so the insertion point does not depend on where adding them
        // left the caret.
        field.setCursorPosition(caret);
        field.addTag(Tag);
        QCOMPARE(field.items().items(), expected);
        QCOMPARE(field.items().cursorPosition(), caretAfter);
        QCOMPARE(field.getStringValue(), expected.join(QString()));
    }

    void theValueIsOneItemWhenSetOrPasted()
    {
        SharingViewTokenField field;
        field.startTokenField();
        field.setStringValue(QStringLiteral("Bonjour"));
        QCOMPARE(field.items().cursorPosition(), 0);
        // 7 is the length of "Bonjour", so the tag follows the text without splitting it.
        field.setCursorPosition(7);
        field.addTag(Tag);
        field.addString(QStringLiteral("\u02FFfin"));
        QCOMPARE(field.items().items().size(), 3);
        field.refreshTokenField();
        QCOMPARE(field.items().items(), QStringList{QStringLiteral("Bonjour") + Tag + QStringLiteral("fin")});
        QVERIFY(field.writeToPasteboard());
        QCOMPARE(QGuiApplication::clipboard()->text(), field.getStringValue());

        QGuiApplication::clipboard()->setText(QStringLiteral("a, b; c\u034Fd"));
        field.readFromPasteboard();
        QCOMPARE(field.items().items(), QStringList{QStringLiteral("a, b; c\u034Fd")});
        QCOMPARE(field.items().cursorPosition(), 0);
    }

    void theWidthCountsEachItem()
    {
        SharingViewTokenField field;
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(14);
        const QFontMetricsF metrics(arial);
        field.setStringValue(QStringLiteral("abc"));
        // Each item takes its text advance plus 32, and a lone item 12 more. With advances of 23
        // and 16, "abc" alone needs 23 + 32 + 12 = 67, both need 55 + 48 = 103. The sum is
        // truncated once, at the end, and the font must match the field's.
        QCOMPARE(field.realLength(), int(metrics.horizontalAdvance(QStringLiteral("abc")) + 32 + 12));
        field.addString(QStringLiteral("de"));
        QCOMPARE(field.realLength(), int(metrics.horizontalAdvance(QStringLiteral("abc")) + 32 +
                                         metrics.horizontalAdvance(QStringLiteral("de")) + 32));
        field.setPlaceHolderString(QStringLiteral("Addresses"));
        // Caret 3 lies between "abc" and "de", so the picture shows a tag between two texts.
        field.setCursorPosition(3);
        field.addTag(Tag);
        field.resize(420, 30);
        field.show();
        grabScreen(&field, QStringLiteral("sharing_token_field"));
    }
};

const QString tst_SharingTokenField::Tag = QStringLiteral(R"([[{"Field":{"Caption":"Prénom","ID":"F1","Length":6}}]])");

QTEST_MAIN(tst_SharingTokenField)
#include "tst_SharingTokenField.moc"
