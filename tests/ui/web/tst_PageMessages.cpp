/*
 * Checks how texts sent by the page become values: the detail of a change, the answer to a call,
 * and an edit applied to a code text. The messages are written here as JSON, so no page runs. An
 * edit's detail passes through changeDetail() first and its object then goes to applyCodeEdit(),
 * which changes the text in place or refuses it.
 */
#include "ui/web/PageMessages.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Builds an edit as the page describes it: where it starts, how many characters go, what replaces
// them, and how long the whole text must be afterwards.
QJsonObject edit(qint64 at, qint64 removed, const QString& text, qint64 length)
{
    return {{QStringLiteral("at"), at},
            {QStringLiteral("removed"), removed},
            {QStringLiteral("text"), text},
            {QStringLiteral("length"), length}};
}

} // namespace

class PageMessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void changeDetailIsExactlyOneValue_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QJsonValue>("detail");
        QTest::newRow("object") << QStringLiteral(R"({"drop":"M1"})")
                                << QJsonValue(QJsonObject{{QStringLiteral("drop"), QStringLiteral("M1")}});
        // The raw string keeps the backslash, so the JSON parser has to decode the escape.
        QTest::newRow("text") << QStringLiteral(R"("caf\u00e9")") << QJsonValue(QStringLiteral("café"));
        QTest::newRow("number") << QStringLiteral("2") << QJsonValue(2);
        // Texts that would read as the first of several values, or as nothing.
        QTest::newRow("two values") << QStringLiteral("1,2") << QJsonValue(QJsonValue::Undefined);
        // Between array brackets this would read [1],[2], and "1,2" would read [1,2]; neither is
        // one value.
        QTest::newRow("closed early") << QStringLiteral("1],[2") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QString() << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("malformed") << QStringLiteral("{\"a\":") << QJsonValue(QJsonValue::Undefined);
    }
    void changeDetailIsExactlyOneValue()
    {
        QFETCH(QString, json);
        QFETCH(QJsonValue, detail);
        QCOMPARE(PageMessages::changeDetail(json), detail);
    }

    void callAnswersGiveTheValueOrTheError()
    {
        const PageMessages::Answer value = PageMessages::callAnswer(QStringLiteral(R"({"value":[1]})"));
        QVERIFY(value.answered);
        QCOMPARE(value.value, QJsonValue(QJsonArray{1}));
        const PageMessages::Answer thrown = PageMessages::callAnswer(QStringLiteral(R"({"error":"x is not defined"})"));
        QVERIFY(!thrown.answered);
        QCOMPARE(thrown.error, QStringLiteral("x is not defined"));
        // A thrown error leaves the value undefined, which differs from a JSON null.
        QVERIFY(thrown.value.isUndefined());
        QCOMPARE(PageMessages::callAnswer(QString()).error, QStringLiteral("page scripts not loaded"));
    }

    void pageTextsKeepALeadingNoBreakSpace()
    {
        // The page's scripts write U+FEFF as it stands inside their strings.
        const QString space(QChar(0xFEFF));
        // The character stands unescaped in the message. The length counts it: 10 - 3 + 2 = 9.
        const QJsonValue detail = PageMessages::changeDetail(QStringLiteral(R"({"at":3,"removed":3,"text":")") + space +
                                                             QStringLiteral(R"(x","length":9})"));
        QString text = QStringLiteral("<p>abc</p>");
        QVERIFY(PageMessages::applyCodeEdit(text, detail.toObject()));
        QCOMPARE(text, QStringLiteral("<p>") + space + QStringLiteral("x</p>"));
        const PageMessages::Answer answer =
            PageMessages::callAnswer(QStringLiteral(R"({"value":")") + space + QStringLiteral(R"("})"));
        QCOMPARE(answer.value.toString(), space);
    }

    void codeEditsApplyOnlyInsideTheText_data()
    {
        QTest::addColumn<QJsonObject>("edit");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("after");
        const QString text = QStringLiteral("<p>abc</p>");
        // Three of the 10 characters go and four come: 10 - 3 + 4 = 11.
        QTest::newRow("replace") << edit(3, 3, QStringLiteral("café"), 11) << true << QStringLiteral("<p>café</p>");
        // Position 10 is just after the last character and is still allowed.
        QTest::newRow("insert at the end") << edit(10, 0, QStringLiteral("\n"), 11) << true << text + u'\n';
        // The true result would be 10 - 3 + 1 = 8, so the stated 10 refuses the edit.
        QTest::newRow("wrong length") << edit(3, 3, QStringLiteral("x"), 10) << false << text;
        // The length agrees (10 - 3 = 7), so only the range check can refuse it: 8 + 3 = 11 is
        // past 10.
        QTest::newRow("past the end") << edit(8, 3, QString(), 7) << false << text;
        // Here too the length agrees, 10 - 1 = 9, and the position alone is wrong.
        QTest::newRow("negative") << edit(-1, 1, QString(), 9) << false << text;
        // Page numbers whose sum does not fit in 64 bits.
        constexpr qint64 huge = std::numeric_limits<qint64>::max() - 1;
        // 2 + huge is one more than the largest qint64, so a range check that adds the two would
        // overflow.
        QTest::newRow("huge removal") << edit(2, huge, QString(), 2) << false << text;
        QTest::newRow("huge position") << edit(huge, huge, QString(), 0) << false << text;
    }
    void codeEditsApplyOnlyInsideTheText()
    {
        // Hides the helper of the same name; QFETCH needs the variable to be named like its
        // column.
        QFETCH(QJsonObject, edit);
        QFETCH(bool, applied);
        QFETCH(QString, after);
        QString text = QStringLiteral("<p>abc</p>");
        QCOMPARE(PageMessages::applyCodeEdit(text, edit), applied);
        // A refused edit must leave the text exactly as it was.
        QCOMPARE(text, after);
    }
};

// Only strings and JSON are used, so no GUI application is needed.
QTEST_GUILESS_MAIN(PageMessagesTest)
#include "tst_PageMessages.moc"
