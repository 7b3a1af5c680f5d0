// The recipients' row store and the shared sets the rows gather their values in.
#include "statistics/ReportActivityTables.h"
#include "statistics/ReportRows.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportRecipientRows, RowsKeepTheirPlaceAndLeaveSortedByAddress)
{
    ReportRecipientRows rows;
    // More rows than one block, added in reverse order of their addresses.
    const int count = 10'000;
    ReportRecipientTableViewEntity& first = rows.row(count);
    first.email = QStringLiteral("z-last");
    for (int id = count - 1; id > 0; --id)
        rows.row(id).email = QStringLiteral("a%1").arg(id, 5, 10, QLatin1Char('0'));
    EXPECT_EQ(&rows.row(count), &first) << "a row moved while others were added";
    EXPECT_EQ(first.email, QStringLiteral("z-last"));
    rows.row(7).countSendEmail += 2;
    EXPECT_EQ(rows.find(7)->countSendEmail, 2);
    EXPECT_EQ(rows.find(count + 1), nullptr);
    EXPECT_EQ(rows.size(), count);

    const QList<ReportRecipientTableViewEntity> sorted = rows.takeSortedByEmail();
    ASSERT_EQ(sorted.size(), count);
    EXPECT_EQ(sorted.first().emailID, 1);
    EXPECT_EQ(sorted.last().emailID, count);
    for (qsizetype i = 1; i < sorted.size(); ++i)
        ASSERT_LT(sorted.at(i - 1).email, sorted.at(i).email);
    EXPECT_EQ(rows.size(), 0);
    EXPECT_EQ(rows.find(7), nullptr);
}

TEST(ReportSetCache, RowsGatheringTheSameValuesShareOneSetThatHoldsThemAll)
{
    ReportSetCache cache;
    struct Case
    {
        QStringList added;
        QStringList expected;
    };
    const Case cases[] = {
        {{"c1", "c2", "c3"}, {"c1", "c2", "c3"}},
        {{"c1", "c2", "c3"}, {"c1", "c2", "c3"}},
        {{"c3", "c1", "c1", "c2"}, {"c1", "c2", "c3"}},
        {{"c2"}, {"c2"}},
        {{"c1", "c2"}, {"c1", "c2"}},
    };
    std::vector<ReportSmallSet<QString>> sets;
    for (const Case& c : cases) {
        ReportSmallSet<QString>& set = sets.emplace_back();
        for (const QString& value : c.added)
            cache.add(set, value);
        EXPECT_EQ(set.values(), c.expected) << c.added.join(',').toStdString();
    }
    EXPECT_EQ(sets[0].identity(), sets[1].identity()) << "the same steps made two sets";

    // A set changed outside the cache and then dropped: its old place names nothing.
    ReportSmallSet<QString> own = sets[4];
    own.insert(QStringLiteral("c9"));
    cache.add(own, QStringLiteral("c4"));
    EXPECT_EQ(own.values(), (QList<QString>{"c1", "c2", "c4", "c9"}));
    own = {};
    ReportSmallSet<QString> other{QStringLiteral("c5"), QStringLiteral("c6")};
    cache.add(other, QStringLiteral("c4"));
    EXPECT_EQ(other.values(), (QList<QString>{"c4", "c5", "c6"}));
    EXPECT_EQ(sets[4].values(), (QList<QString>{"c1", "c2"})) << "a shared set changed under another row";
}

} // namespace
