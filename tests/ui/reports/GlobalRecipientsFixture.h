#pragma once

// The global report's recipients over a seeded account: campaigns of the last days
// whose readers have addresses, opens and clicks, came from one of two lists and
// clicked some of three links, as the events road stores them; the report shown with
// its recipients tab registered as the application registers it.
#include "ActivityFixtureWriter.h"
#include "GlobalReportFixture.h"

#include "statistics/ActivityGlobalEntities.h"
#include "ui/reports/GlobalReportRecipientsViewController.h"
#include "ui/reports/GlobalReportTableRecipientsViewController.h"
#include "ui/reports/ReportRecipientTableView.h"
#include "ui/reports/StatisticsTopBarButton.h"

namespace globalrecipients {

using namespace globalreport;

// The links every campaign carries: 0 the shop and 1 the blog (kind 3), 2 the web copy
// (kind 20).
inline const QList<qint64> LinkKinds{3, 3, 20};

struct Reader
{
    QString email;
    QList<int> campaigns; // positions of the campaigns it received
    qint64 opens = 0, clicks = 0; // in each campaign it received
    int list = -1; // 0 "Clients", 1 "Prospects", -1 none
    int clickedLink = -1; // a link it clicked in each campaign it received
};

// The campaigns, sent 2, 3, 4… days ago unless told, and their readers; answers the
// campaigns' identifiers.
inline QStringList seedReaders(TestAccount& account, const QStringList& campaignNames, const QList<Reader>& readers,
                               const QList<int>& daysAgo = {})
{
    using namespace statisticstest;
    ActivityGlobalRepository global(globalreport::Account);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList ids;
    QList<QVariantMap> names, totals, emails;
    for (int c = 0; c < campaignNames.size(); ++c) {
        const QString id = UUIDShort::UUIDShortString();
        ids << id;
        account.users.insert(id, {});
        names.append({{"ShortCampaignID", c + 1}, {"CampaignID", id}, {"DisplayName", campaignNames.at(c)}});
        qint64 received = 0;
        for (const Reader& reader : readers)
            received += reader.campaigns.contains(c) ? 1 : 0;
        totals.append({{"ShortCampaignID", c + 1},
                       {"RecipientCount", received},
                       {"SentDate", now.addDays(-daysAgo.value(c, 2 + c))},
                       {"OpenCount", 0},
                       {"OpenDistinctCount", 0},
                       {"ClickCount", 0},
                       {"ClickDistinctCount", 0},
                       {"BounceCount", 0},
                       {"UnsubscribeCount", 0},
                       {"AbuseCount", 0},
                       {"Test", 0}});
    }
    for (int r = 0; r < readers.size(); ++r)
        emails.append({{"EmailID", r + 1}, {"Email", readers.at(r).email}});
    if (!global.insertCampaignIDsBulk(names) || !global.insertOrReplaceStatCampaignsTotalBulk(totals) ||
        !global.insertEmailIDsBulk(emails) ||
        !global.insertListIDsBulk({{{"ShortListID", 0}, {"ListID", "L0"}, {"DisplayName", "Clients"}},
                                   {{"ShortListID", 1}, {"ListID", "L1"}, {"DisplayName", "Prospects"}}}) ||
        !global.insertUrlIDsBulk(
            {{{"UrlID", 0},
              {"Url", "https://atelier.example/shop"},
              {"Kind", LinkKinds.at(0)},
              {"DisplayName", "Shop"}},
             {{"UrlID", 1},
              {"Url", "https://atelier.example/blog"},
              {"Kind", LinkKinds.at(1)},
              {"DisplayName", "Blog"}},
             {{"UrlID", 2}, {"Url", "https://atelier.example/web"}, {"Kind", LinkKinds.at(2)}, {"DisplayName", ""}}}))
        return {};
    for (int c = 0; c < ids.size(); ++c) {
        ActivityCampaignRepository activity(ids.at(c), globalreport::Account);
        QList<QVariantMap> rows, clicks;
        for (int r = 0; r < readers.size(); ++r) {
            const Reader& reader = readers.at(r);
            if (!reader.campaigns.contains(c))
                continue;
            rows.append(emailRow({.emailID = r + 1,
                                  .opens = reader.opens,
                                  .clicks = reader.clicks,
                                  .desktop = reader.opens > 0,
                                  .shortListID = reader.list >= 0 ? QVariant(reader.list) : QVariant()}));
            if (reader.clickedLink >= 0)
                clicks.append(clickRow(reader.clickedLink, r + 1, 1, 1, false));
        }
        if (!activity.insertOrReplaceEmails(rows) ||
            !activity.insertLinks({{{"UrlID", 0}, {"LinkID", "shop"}},
                                   {{"UrlID", 1}, {"LinkID", "blog"}},
                                   {{"UrlID", 2}, {"LinkID", "web"}}}) ||
            !activity.insertUrlsBulk(
                {{{"UrlID", 0}, {"Test", 0}}, {{"UrlID", 1}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}}) ||
            (!clicks.isEmpty() && !activity.insertOrReplaceClicks(clicks)))
            return {};
    }
    return ids;
}

// Sixty readers of three campaigns over three domains: every one received the first
// campaign, the even ones the second, one in five the third; opens, clicks, lists and
// links vary with their number.
inline QList<Reader> sixtyReaders()
{
    const QStringList domains{QStringLiteral("shop.fr"), QStringLiteral("mail.org"), QStringLiteral("atelier.example")};
    QList<Reader> readers;
    for (int i = 0; i < 60; ++i) {
        Reader reader;
        reader.email = QStringLiteral("reader%1@%2").arg(i, 2, 10, QLatin1Char('0')).arg(domains.at(i % 3));
        reader.campaigns = {0};
        if (i % 2 == 0)
            reader.campaigns << 1;
        if (i % 5 == 0)
            reader.campaigns << 2;
        reader.opens = i % 4;
        reader.clicks = reader.opens > 0 ? i % 3 : 0;
        reader.list = i % 3 == 2 ? -1 : i % 2;
        reader.clickedLink = i % 6 == 0 ? 0 : (i % 6 == 3 ? 1 : -1);
        readers.append(reader);
    }
    return readers;
}

// The sixty readers of two campaigns, the report shown as the section shows it with its
// first loads ended; null when the seeding or the loads failed.
inline std::shared_ptr<GlobalReportViewController> showSixtyReaders(TestAccount& account, Navigator& navigator,
                                                                    QSize size = QSize(1200, 800))
{
    if (seedReaders(account, {QStringLiteral("Winter sale"), QStringLiteral("Spring news")}, sixtyReaders()).isEmpty())
        return nullptr;
    auto report = showReport(navigator, account.context, size);
    return QTest::qWaitFor([&report] { return loaded(*report); }, 30'000) ? report : nullptr;
}

inline void registerRecipientsTab()
{
    GlobalReportViewController::registerTab(
        GlobalReportViewController::RecipientsTab,
        [](GlobalReportDelegate& report) { return std::make_shared<GlobalReportRecipientsViewController>(report); });
}

inline GlobalReportRecipientsViewController* recipientsTab(const GlobalReportViewController& report)
{
    return dynamic_cast<GlobalReportRecipientsViewController*>(report.recipientsViewController().get());
}

// The recipients tab chosen in the top bar, its rows drawn.
inline GlobalReportRecipientsViewController* openRecipients(GlobalReportViewController& report, int rows)
{
    QTest::mouseClick(report.topBarButton(GlobalReportViewController::RecipientsTab), Qt::LeftButton);
    GlobalReportRecipientsViewController* tab = recipientsTab(report);
    const bool drawn = tab && QTest::qWaitFor(
                                  [tab, rows] {
                                      return !tab->isStale() && tab->isViewLoaded() &&
                                             tab->tableViewController()->tableView()->countContentTableView() == rows;
                                  },
                                  30'000);
    return drawn ? tab : nullptr;
}

// The addresses shown, in their order.
inline QStringList shownAddresses(const GlobalReportRecipientsViewController& tab)
{
    const auto rows = tab.tableViewController()->allContent();
    QStringList addresses;
    for (const int position : tab.tableViewController()->content())
        addresses << rows->at(position).email;
    return addresses;
}

// The addresses of the period's rows that pass, in address order: what the grid must
// show, read without the filtering.
inline QStringList addressesWhere(const GlobalReportManager& manager,
                                  const std::function<bool(const ReportRecipientTableViewEntity&)>& passes)
{
    QStringList kept;
    for (const ReportRecipientTableViewEntity& row : manager.recipients()) {
        if (passes(row))
            kept << row.email;
    }
    return kept;
}

inline std::shared_ptr<ActivityGlobalFilterStatCriterionEntity> criterion(qint64 kind, qint64 joinOr,
                                                                          std::optional<qint64> operation,
                                                                          const QString& operand,
                                                                          const QString& second = QString())
{
    auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    row->setKind(kind);
    row->setOperator(joinOr);
    if (operation)
        row->setPrimaryOperation(*operation);
    if (!operand.isNull())
        row->setPrimaryOperand(operand);
    if (!second.isNull())
        row->setSecondaryOperand(second);
    return row;
}

} // namespace globalrecipients
