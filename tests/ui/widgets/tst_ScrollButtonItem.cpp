/*
 * Checks that a default-built item gets its own 22-character key, different from that of the next
 * item, with no separator, no image offset and no sub-items, and that a key passed to the
 * constructor, number or string, is kept unchanged.
 */
#include "ui/widgets/ScrollButtonItem.h"

#include <QTest>

class TestScrollButtonItem : public QObject
{
    Q_OBJECT

private slots:
    void freshItemsHaveDistinctShortKeys()
    {
        const ScrollButtonItem first;
        const ScrollButtonItem second;
        QCOMPARE(first.key().toString().size(), 22);
        QCOMPARE(second.key().toString().size(), 22);
        QVERIFY(first.key() != second.key());
        QVERIFY(!first.needSeparator());
        QCOMPARE(first.imageOffsetY(), 0);
        QVERIFY(first.subScrollButtonItems().isEmpty());
    }

    void givenKeyIsKept()
    {
        QCOMPARE(ScrollButtonItem(42).key(), QVariant(42));
        QCOMPARE(ScrollButtonItem(QStringLiteral("fr")).key(), QVariant(QStringLiteral("fr")));
    }
};

QTEST_MAIN(TestScrollButtonItem)
#include "tst_ScrollButtonItem.moc"
