// The recipients criteria of the reports applied to a 20-row fixture: each kind against
// what it should keep, their and/or combination against an oracle, and cancellation.
#include "statistics/ReportRecipientsFilter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = ReportCriterionKind;
using Rows = ReportRecipientsFilter::Rows;
using Indexes = ReportRecipientsFilter::Indexes;

// Picked by i % 3: rows 0, 3, 6 take the first domain, rows 1, 4, 7 the second, rows 2, 5, 8 the
// third. The capital letter in the first gives the "contained" case a difference of case to ignore
// in rows other than row 0.
const char* const Domains[] = {"Example.com", "mail.org", "corp.net"};

// Row i: its figures and sets follow simple rules of i, which the expectations restate.
Rows twentyRows()
{
    // The tests work out the expected rows from i alone and never look at these fields, so a rule
    // changed here must also be changed in the predicates that restate it.
    Rows rows;
    for (int i = 0; i < 20; ++i) {
        ReportRecipientTableViewEntity row;
        row.email = QStringLiteral("user%1@%2").arg(i).arg(QLatin1String(Domains[i % 3]));
        if (i == 0)
            row.email = QStringLiteral("User0@Example.COM");
        row.countSendEmail = 1;
        row.clickCount = i % 7;
        row.openCount = i % 5;
        // Even rows hold 0 or 2 and odd rows hold nothing. The negated link cases must therefore
        // keep odd rows too: having no link counts as not having link 2.
        if (i % 2 == 0)
            row.urlIDs.insert(i % 4);
        if (i % 4 == 0)
            row.linkCategories.insert(QStringLiteral("News"));
        if (i % 4 == 2)
            row.linkCategories.insert(QStringLiteral("Shop"));
        if (i % 3 == 0)
            row.linkKinds.insert(3);
        row.campaignIDs.insert(QStringLiteral("C1"));
        // Follows openCount: rows 0, 5, 10 and 15 have zero opens and no opened campaign, though
        // they did receive C1. That tells "received" apart from "opened".
        if (i % 5 != 0)
            row.campaignIDsOpen.insert(QStringLiteral("C1"));
        if (i % 6 == 0)
            row.bounceCampaignIDs.insert(QStringLiteral("C1"));
        if (i == 7)
            row.abuseCampaignIDs.insert(QStringLiteral("C1"));
        if (i % 9 == 0)
            row.unsubscribeCampaignIDs.insert(QStringLiteral("C1"));
        row.listIDs.insert(i % 2 == 0 ? QStringLiteral("L1") : QStringLiteral("L2"));
        // Puts rows 0 and 10 in both lists; rows 5 and 15 already had L2. Excluding L2 must drop 0
        // and 10 even though they are also in L1.
        if (i % 5 == 0)
            row.listIDs.insert(QStringLiteral("L2"));
        // Rows 0 to 7 are French, 8 to 13 American, and 14 to 19 keep both fields unset, so the
        // map cases also meet rows without a place.
        if (i < 8) {
            row.country = QStringLiteral("FR");
            row.state = i % 2 ? QStringLiteral("FR_A8") : QStringLiteral("FR_B2");
        } else if (i < 14) {
            row.country = QStringLiteral("US");
            row.state = QStringLiteral("US_CA");
        }
        rows.append(row);
    }
    return rows;
}

// Builds one criterion from the values a case needs. An operation of std::nullopt means no action
// was chosen, which is distinct from any number, and a secondary operand left out stays a null
// string.
ReportRecipientsCriterion criterion(Kind kind, std::optional<qint64> operation, const QString& operand,
                                    const QString& secondary = QString(), bool joinWithOr = false)
{
    ReportRecipientsCriterion c;
    c.kind = qint64(kind);
    c.primaryOperation = operation;
    c.primaryOperand = operand;
    c.secondaryOperand = secondary;
    c.joinWithOr = joinWithOr;
    // Rows store category names while the operand is a number, so the name is filled in here to
    // match the fixture: "0" gives News, held by rows 0, 4, 8, and any other operand gives Shop,
    // held by rows 2, 6, 10.
    if (kind == Kind::LinkCategory || kind == Kind::NotLinkCategory)
        c.categoryName = operand == u"0" ? QStringLiteral("News") : QStringLiteral("Shop");
    return c;
}

// The oracle: lists the indexes the predicate accepts, in ascending order and once each. Comparing
// with it checks the order of the filter's result as well as its content. The bound must equal the
// number of rows in twentyRows().
Indexes where(const std::function<bool(int)>& keep)
{
    Indexes kept;
    for (int i = 0; i < 20; ++i) {
        if (keep(i))
            kept.push_back(i);
    }
    return kept;
}

// One line of the table below: the name is printed when the case fails, and keeps restates the
// expected result as a rule on the row index.
struct KindCase
{
    const char* name;
    ReportRecipientsCriterion criterion;
    std::function<bool(int)> keeps;
};

} // namespace

TEST(ReportRecipientsGridFilter, EachKindKeepsItsRows)
{
    const Rows rows = twentyRows();
    const QString all = ReportAllCampaignsKey;
    // Operation numbers depend on the kind: 3 means "begins with" for an address but "above" for a
    // count. Missing values differ as well: an address without action or with an empty operand
    // keeps everybody, while a count without action, or with a number outside the table, keeps
    // nobody. For "between" (7), an empty upper bound keeps everybody, yet bounds given in reverse
    // keep nobody and are not swapped.
    const KindCase cases[] = {
        {"address equal, whatever the case", criterion(Kind::Email, 1, "user0@example.com"),
         [](int i) { return i == 0; }},
        {"address different", criterion(Kind::Email, 2, "USER1@mail.org"), [](int i) { return i != 1; }},
        {"address begins", criterion(Kind::Email, 3, "user1"), [](int i) { return i == 1 || i >= 10; }},
        {"domain in capitals contained", criterion(Kind::Email, 4, "EXAMPLE.COM"), [](int i) { return i % 3 == 0; }},
        {"address ends", criterion(Kind::Email, 5, ".net"), [](int i) { return i % 3 == 2; }},
        {"address without action", criterion(Kind::Email, std::nullopt, "x"), [](int) { return true; }},
        {"empty operand", criterion(Kind::Email, 1, ""), [](int) { return true; }},
        {"link", criterion(Kind::Link, std::nullopt, "2"), [](int i) { return i % 4 == 2; }},
        {"link operand of letters reads 0", criterion(Kind::Link, std::nullopt, "abc"),
         [](int i) { return i % 4 == 0; }},
        {"not link", criterion(Kind::NotLink, std::nullopt, "2"), [](int i) { return i % 4 != 2; }},
        {"link category", criterion(Kind::LinkCategory, std::nullopt, "0"), [](int i) { return i % 4 == 0; }},
        {"not link category", criterion(Kind::NotLinkCategory, std::nullopt, "2"), [](int i) { return i % 4 != 2; }},
        {"link kind", criterion(Kind::LinkKind, std::nullopt, " 3"), [](int i) { return i % 3 == 0; }},
        {"opened the campaign", criterion(Kind::Campaign, std::nullopt, "C1"), [](int i) { return i % 5 != 0; }},
        {"opened any campaign", criterion(Kind::Campaign, std::nullopt, all), [](int i) { return i % 5 != 0; }},
        {"opened no campaign", criterion(Kind::NotCampaign, std::nullopt, all), [](int i) { return i % 5 == 0; }},
        {"received", criterion(Kind::CampaignReceived, std::nullopt, "C1"), [](int) { return true; }},
        {"received another", criterion(Kind::CampaignReceived, std::nullopt, "C2"), [](int) { return false; }},
        {"bounced", criterion(Kind::Bounce, std::nullopt, "C1"), [](int i) { return i % 6 == 0; }},
        {"not bounced", criterion(Kind::NotBounce, std::nullopt, all), [](int i) { return i % 6 != 0; }},
        {"complained", criterion(Kind::Abuse, std::nullopt, all), [](int i) { return i == 7; }},
        {"not complained", criterion(Kind::NotAbuse, std::nullopt, "C1"), [](int i) { return i != 7; }},
        {"unsubscribed", criterion(Kind::Unsubscribe, std::nullopt, "C1"), [](int i) { return i % 9 == 0; }},
        {"not unsubscribed", criterion(Kind::NotUnsubscribe, std::nullopt, all), [](int i) { return i % 9 != 0; }},
        // Kept as stored filters mean it: the recipients NOT from the list.
        {"not from the list", criterion(Kind::List, std::nullopt, "L1"), [](int i) { return i % 2 == 1; }},
        {"not from the other list", criterion(Kind::List, std::nullopt, "L2"),
         [](int i) { return i % 2 == 0 && i % 5 != 0; }},
        {"whole country", criterion(Kind::Map, std::nullopt, "FR", ReportAllRegionsKey), [](int i) { return i < 8; }},
        {"one region", criterion(Kind::Map, std::nullopt, "FR", "FR_A8"), [](int i) { return i < 8 && i % 2; }},
        {"country without region", criterion(Kind::Map, std::nullopt, "FR"), [](int) { return false; }},
        {"clicks between 2 and 5", criterion(Kind::IntegerClick, 7, "2", "5"),
         [](int i) { return i % 7 >= 2 && i % 7 <= 5; }},
        {"clicks between 5 and 2", criterion(Kind::IntegerClick, 7, "5", "2"), [](int) { return false; }},
        {"clicks between 2 and nothing", criterion(Kind::IntegerClick, 7, "2", ""), [](int) { return true; }},
        {"clicks equal", criterion(Kind::IntegerClick, 1, "3"), [](int i) { return i % 7 == 3; }},
        {"clicks differ", criterion(Kind::IntegerClick, 2, "0"), [](int i) { return i % 7 != 0; }},
        {"clicks at most", criterion(Kind::IntegerClick, 6, "1"), [](int i) { return i % 7 <= 1; }},
        {"clicks below", criterion(Kind::IntegerClick, 5, "1"), [](int i) { return i % 7 < 1; }},
        {"opens above letters", criterion(Kind::IntegerOpen, 3, "abc"), [](int i) { return i % 5 > 0; }},
        {"opens at least", criterion(Kind::IntegerOpen, 4, "-1"), [](int) { return true; }},
        {"number action outside the table", criterion(Kind::IntegerOpen, 9, "1"), [](int) { return false; }},
        {"number without action", criterion(Kind::IntegerClick, std::nullopt, "1"), [](int) { return false; }},
        {"unknown kind", criterion(Kind(42), 1, "x"), [](int) { return false; }},
    };
    for (const KindCase& test : cases) {
        const std::optional<Indexes> kept = ReportRecipientsFilter::filter(rows, {test.criterion});
        // Stops the test here when there is no result, because the next line dereferences it.
        ASSERT_TRUE(kept) << test.name;
        EXPECT_EQ(*kept, where(test.keeps)) << test.name;
    }
}

TEST(ReportRecipientsGridFilter, OrAddsAmongAllAndKeepsAmongTheSelection)
{
    const Rows rows = twentyRows();
    const auto a = [](int i) { return i % 4 == 0; }; // clicked link 0
    const auto b = [](int i) { return i < 8; }; // in France
    const auto c = [](int i) { return i % 5 >= 2; }; // two opens or more
    // The joinWithOr flag says how a criterion combines with the result of those before it, from
    // left to right. Row 0 has link 0 and is in France but has no opens, so the final And removes
    // it. Rows 2, 3, 4, 7, 8 and 12 remain.
    const ReportRecipientsCriteria criteria{criterion(Kind::Link, std::nullopt, "0"),
                                            criterion(Kind::Map, std::nullopt, "FR", ReportAllRegionsKey, true),
                                            criterion(Kind::IntegerOpen, 4, "2")};
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, criteria), where([&](int i) { return (a(i) || b(i)) && c(i); }));

    // A ∪ (B ∩ C) is not the same: order counts.
    const ReportRecipientsCriteria reordered{criterion(Kind::IntegerOpen, 4, "2"),
                                             criterion(Kind::Map, std::nullopt, "FR", ReportAllRegionsKey),
                                             criterion(Kind::Link, std::nullopt, "0", QString(), true)};
    // Here the link comes last with an Or, so row 0 returns despite its zero opens, and so does
    // row 16, which has one open. The result is rows 0, 2, 3, 4, 7, 8, 12 and 16.
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, reordered), where([&](int i) { return (c(i) && b(i)) || a(i); }));

    // Empty operands: the first keeps everybody, an And keeps the selection, an Or
    // brings everybody back.
    const ReportRecipientsCriterion none = criterion(Kind::Email, 1, "");
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, {none}), where([](int) { return true; }));
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, {criteria.at(0), none}), where(a));
    // A copy that differs only in the join flag, so the two expectations around it isolate the
    // effect of And against Or for an empty operand.
    ReportRecipientsCriterion orNone = none;
    orNone.joinWithOr = true;
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, {criteria.at(0), orNone}), where([](int) { return true; }));
    // No criterion: every row, in order.
    EXPECT_EQ(*ReportRecipientsFilter::filter(rows, {}), where([](int) { return true; }));
}

TEST(ReportRecipientsGridFilter, CancelledFilteringGivesNothing)
{
    Rows rows;
    // Needs enough rows for the filter to ask about cancellation at least three times; a fixture
    // too small would finish first and return a result.
    for (int i = 0; i < 20000; ++i) {
        ReportRecipientTableViewEntity row;
        row.email = QStringLiteral("r%1@example.com").arg(i);
        rows.append(row);
    }
    const ReportRecipientsCriteria criteria{criterion(Kind::Email, 4, "example")};
    // Captured by reference, so the count can be read after the call. The predicate answers false
    // to calls one and two, and true from the third on.
    int asked = 0;
    // Stops at the second check: inside the walk of the rows.
    const auto cancelled = [&asked] { return ++asked > 2; };
    // A cancelled run yields an empty optional, not the rows found so far, so callers can tell it
    // from a filter that matched nothing.
    EXPECT_FALSE(ReportRecipientsFilter::filter(rows, criteria, cancelled));
    EXPECT_GT(asked, 2);
    // Same rows and criterion with a predicate that never cancels: every address contains
    // "example", so the missing result above comes from the cancellation alone.
    EXPECT_EQ(ReportRecipientsFilter::filter(rows, criteria, [] { return false; })->size(), 20000u);
}

TEST(ReportRecipientsGridFilter, OperandsReadTheirLeadingInteger)
{
    // Leading spaces are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QStringLiteral("  42abc")), 42);
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QStringLiteral("-7")), -7);
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QStringLiteral("+3")), 3);
    // Without digits the value is 0, not an error. The table relies on this: link "abc" selects
    // link 0, and opens above "abc" means more than 0.
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QStringLiteral("abc")), 0);
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QString()), 0);
    // Twenty digits exceed qint64, and the value is held at the maximum instead of wrapping round
    // or falling back to 0.
    EXPECT_EQ(ReportRecipientsFilter::leadingInteger(QStringLiteral("99999999999999999999")),
              std::numeric_limits<qint64>::max());
}
