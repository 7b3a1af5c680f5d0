// The blacklist token field: text cut into tokens at its two tokenizing characters, a
// token's arrow that removes it and keeps the rest as one token, tags inserted at the
// remembered position, and the width of the tokens.
#include "ScreenGrab.h"

#include "html/TagBuilder.h"
#include "ui/blacklists/BlackListTokenFieldView.h"

#include <QFontMetricsF>
#include <QTest>

namespace {

// Test strings take both separators from BlacklistTokens itself, so the data rows stay in step
// with the characters the class cuts at.
const QChar Joiner(BlacklistTokens::CombiningGraphemeJoiner);
const QChar Arrow(BlacklistTokens::ModifierLetterLowLeftArrow);

// Builds a tag from the simple text form, the caption inside double parentheses. The tests use the
// result in two ways: as an object for addTag(), and through tagString() as the text expected in
// the token list.
TaggablePtr fieldTag(const QString& caption)
{
    return TagBuilder::buildFromSimpleString(QStringLiteral("((%1))").arg(caption));
}

} // namespace

// Slots work in pairs: a function ending in _data fills a table, and Qt Test runs the slot of the
// same name once for each row. The column names given to addColumn() must match the QFETCH()
// variables in name and type, or the fetch fails at run time.
class tst_BlacklistTokenField : public QObject
{
    Q_OBJECT

private slots:
    void typedTextIsCutAtTheTokenizingCharacters_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("plain text, one token")
            << QStringList() << QStringLiteral("a@b.fr") << QStringList{QStringLiteral("a@b.fr")};
        QTest::newRow("joiner separates")
            << QStringList() << (QStringLiteral("a@b.fr") + Joiner + QStringLiteral("c.fr"))
            << QStringList{QStringLiteral("a@b.fr"), QStringLiteral("c.fr")};
        QTest::newRow("arrow separates") << QStringList() << (QStringLiteral("x") + Arrow + QStringLiteral("y"))
                                         << QStringList{QStringLiteral("x"), QStringLiteral("y")};
        // The pieces are empty, x, empty, y, empty: a leading, a doubled and a trailing separator
        // each leave an empty piece, and none may become a token.
        QTest::newRow("separators in a row make no empty token")
            << QStringList() << (Joiner + QStringLiteral("x") + Arrow + Joiner + QStringLiteral("y") + Arrow)
            << QStringList{QStringLiteral("x"), QStringLiteral("y")};
        QTest::newRow("only separators add nothing")
            << QStringList{QStringLiteral("kept")} << (QString(Joiner) + Arrow) << QStringList{QStringLiteral("kept")};
        QTest::newRow("appended after the tokens already there")
            << QStringList{QStringLiteral("a")} << (QStringLiteral("b") + Joiner + QStringLiteral("c"))
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        // Commas, semicolons and spaces are not separators, so a pasted list written this way
        // stays a single token.
        QTest::newRow("other characters stay in the token")
            << QStringList() << QStringLiteral("a, b; c") << QStringList{QStringLiteral("a, b; c")};
    }
    void typedTextIsCutAtTheTokenizingCharacters()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        BlacklistTokens tokens;
        for (const QString& token : before)
            tokens.addString(token);
        tokens.addTypedText(typed);
        QCOMPARE(tokens.tokens(), after);
    }

    void removingATokenKeepsTheRestAsOneToken_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("after");
        // Removing index 1 leaves ab and ef, which come back as the single token abef rather than
        // as two tokens.
        QTest::newRow("middle of three") << QStringList{QStringLiteral("ab"), QStringLiteral("cd"),
                                                        QStringLiteral("ef")}
                                         << 1 << QStringList{QStringLiteral("abef")};
        QTest::newRow("first of two") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")} << 0
                                      << QStringList{QStringLiteral("cd")};
        // Nothing is left to join, so the list must be empty and not hold one empty token.
        QTest::newRow("the only one") << QStringList{QStringLiteral("ab")} << 0 << QStringList();
        QTest::newRow("arrows dropped from what is left")
            << QStringList{QStringLiteral("a") + Arrow, QStringLiteral("x"),
                           QStringLiteral("b") + Arrow + QStringLiteral("c")}
            << 1 << QStringList{QStringLiteral("abc")};
        // Index 5 is past the two tokens. They must also stay separate: a join run without a
        // removal would give abcd.
        QTest::newRow("outside the tokens changes nothing")
            << QStringList{QStringLiteral("ab"), QStringLiteral("cd")} << 5
            << QStringList{QStringLiteral("ab"), QStringLiteral("cd")};
    }
    void removingATokenKeepsTheRestAsOneToken()
    {
        QFETCH(QStringList, tokens);
        QFETCH(int, removed);
        QFETCH(QStringList, after);
        BlackListTokenFieldView field;
        for (const QString& token : tokens)
            field.addString(token);
        field.tokenMenu(removed);
        QCOMPARE(field.tokens(), after);
        // The field's text is its tokens put end to end, with no separator between them.
        QCOMPARE(field.getStringValue(), after.join(QString()));
    }

    void aTagGoesWhereTheCursorWasRemembered_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QStringList>("after");
        // The slot builds its own tag from the same caption, so the rows rely on two tags built
        // from equal captions having equal tagString() values.
        const QString tag = fieldTag(QStringLiteral("Town"))->tagString();
        QTest::newRow("before the first token")
            << QStringList{QStringLiteral("abc")} << 0 << QStringList{tag, QStringLiteral("abc")};
        QTest::newRow("inside a plain token, which splits")
            << QStringList{QStringLiteral("abcd")} << 2 << QStringList{QStringLiteral("ab"), tag, QStringLiteral("cd")};
        // Position 2 is exactly the end of ab, so the tag goes between the tokens without
        // splitting either or leaving an empty piece.
        QTest::newRow("between two tokens") << QStringList{QStringLiteral("ab"), QStringLiteral("cd")} << 2
                                            << QStringList{QStringLiteral("ab"), tag, QStringLiteral("cd")};
        QTest::newRow("past the last token: appended")
            << QStringList{QStringLiteral("ab")} << 9 << QStringList{QStringLiteral("ab"), tag};
        const QString other = fieldTag(QStringLiteral("Name"))->tagString();
        // The first tag takes position 0 to 1 and x takes 1 to 2, so position 2 falls between x
        // and y. Counting the characters of the tag's text would put the cursor elsewhere.
        QTest::newRow("a tag counts as one position")
            << QStringList{other, QStringLiteral("xy")} << 2
            << QStringList{other, QStringLiteral("x"), tag, QStringLiteral("y")};
        QTest::newRow("no tokens") << QStringList() << 0 << QStringList{tag};
    }
    void aTagGoesWhereTheCursorWasRemembered()
    {
        QFETCH(QStringList, tokens);
        QFETCH(int, cursor);
        QFETCH(QStringList, after);
        BlacklistTokens list;
        for (const QString& token : tokens)
            list.addString(token);
        // The order matters: the selection is set, updateCursorPosition() remembers it, and
        // addTag() then inserts there. The cast to an unsigned type means a row must not use a
        // negative cursor.
        list.setSelectionStart(quint64(cursor));
        list.updateCursorPosition();
        list.addTag(*fieldTag(QStringLiteral("Town")));
        QCOMPARE(list.tokens(), after);
    }

    void theCursorMovesPastAnInsertedTag()
    {
        BlacklistTokens list;
        list.setStringValue(QStringLiteral("abcd"));
        list.setSelectionStart(1);
        list.updateCursorPosition();
        list.addTag(*fieldTag(QStringLiteral("Town")));
        // The tag went in at 1 and counts as one position, so the cursor moves to 2. The next
        // addTag() relies on this, as the position is not updated again in between.
        QCOMPARE(list.cursorPosition(), quint64(2));
        // A second tag follows the first one.
        list.addTag(*fieldTag(QStringLiteral("Name")));
        // The size is checked first because QCOMPARE leaves the test on failure, which keeps the
        // at() calls below within range.
        QCOMPARE(list.tokens().size(), 4);
        QCOMPARE(list.tokens().at(0), QStringLiteral("a"));
        QCOMPARE(list.tokens().at(1), fieldTag(QStringLiteral("Town"))->tagString());
        QCOMPARE(list.tokens().at(2), fieldTag(QStringLiteral("Name"))->tagString());
        QCOMPARE(list.tokens().at(3), QStringLiteral("bcd"));
        // Setting a text puts the selection back at the start.
        list.setStringValue(QStringLiteral("z"));
        QCOMPARE(list.selectionStart(), quint64(0));
    }

    void theWidthCountsEachTokenInArialFourteen()
    {
        BlackListTokenFieldView field;
        // Without tokens the width is 0, with no margin counted.
        QCOMPARE(field.realLength(), 0);
        QFont font(QStringLiteral("Arial"));
        // A pixel size, unlike a point size, does not vary with the screen's resolution.
        font.setPixelSize(14);
        const QFontMetricsF metrics(font);
        field.setStringValue(QStringLiteral("spam@example.com"));
        // A lone token gets 12 inside the truncation and 12 more after it: an advance of 100.6
        // gives 112, then 124.
        QCOMPARE(field.realLength(), int(metrics.horizontalAdvance(QStringLiteral("spam@example.com")) + 12) + 12);
        field.addString(QStringLiteral("b.fr"));
        // The running width is truncated after the first token, before the second is added. With
        // advances of 100.6 and 25.6 this gives 112, then 149, where a single truncation at the
        // end would give 150.
        const int first = int(metrics.horizontalAdvance(QStringLiteral("spam@example.com")) + 12);
        QCOMPARE(field.realLength(), int(first + metrics.horizontalAdvance(QStringLiteral("b.fr")) + 12));
    }

    void theFieldIsDrawnWithItsTokens()
    {
        BlackListTokenFieldView field;
        field.resize(520, 34);
        field.setPlaceHolderString(QStringLiteral("Addresses"));
        field.addString(QStringLiteral("spam@example.com"));
        field.addString(QStringLiteral("abuse.example.org"));
        field.tokenList().setSelectionStart(1);
        field.tokenList().updateCursorPosition();
        field.addTag(*fieldTag(QStringLiteral("Town")));
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The arrow of the last token removes it.
        const int count = int(field.tokens().size());
        QTest::mouseClick(&field, Qt::LeftButton, {}, field.arrowRect(count - 1).center());
        // The cursor at 1 split the first address around the tag, making four tokens. Removing the
        // last joins the other three into one.
        QCOMPARE(field.tokens().size(), 1);
        // Replaces the joined token left by the click, so that the picture shows separate tokens.
        field.setStringValue(QString());
        field.addString(QStringLiteral("spam@example.com"));
        field.addString(QStringLiteral("abuse.example.org"));
        field.addString(fieldTag(QStringLiteral("Town"))->tagString());
        QVERIFY(!grabScreen(&field, QStringLiteral("blacklist_token_field")).isEmpty());
    }
};

// Supplies a main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_BlacklistTokenField)
#include "tst_BlacklistTokenField.moc"
