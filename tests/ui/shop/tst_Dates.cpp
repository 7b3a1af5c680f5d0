// One short-date form and one date-time form per interface language, whichever screen
// shows the date: the home's offer, the account's offer and cloud tabs, the cloud
// shop, the credits popin, the sending domains, the tables, the global report's title and
// campaigns table, and the log mail. A screen that writes a day its own way shows two
// orders in one language.
#include "ShopFixture.h"

#include "core/DateManager.h"
#include "core/Functions.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "shop/NimbaraPricing.h"
#include "ui/domains/TrackingDomainChoice.h"
#include "ui/home/HomeOffer.h"
#include "ui/reports/GlobalCampaignsTableView.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/settings/account/AccountOfferTexts.h"
#include "ui/settings/cloud/CloudViewController.h"
#include "ui/shell/LogMail.h"
#include "ui/shop/CreditsBuyingPopinController.h"

#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <functional>

using namespace shopfixture;

namespace {

// 15 January 2027, 12:05 UTC: 13:05 in Paris. Day and month differ, so the order shows.
const QDateTime Day(QDate(2027, 1, 15), QTime(12, 5), QTimeZone::utc());
const QTimeZone Paris("Europe/Paris");

std::shared_ptr<Domain> boughtDomain(const QString& name, const QDateTime& expiration)
{
    return Domain::fromJsonObject(
        QJsonObject{{"Id", name},
                    {"Validity", qint64(Domain::Valid)},
                    {"Purchased", true},
                    {"Expiration", expiration.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))}});
}

} // namespace

class tst_Dates : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Strings::setLanguage(QStringLiteral("en"));
    }

    void everyScreenWritesTheLanguagesOneForm_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("dayAndTime");
        QTest::addColumn<QString>("otherOrder");
        QTest::newRow("English") << "en"
                                 << "en_US"
                                 << "01/15/2027"
                                 << "01/15/2027 13:05"
                                 << "15/01/2027";
        QTest::newRow("French") << "fr"
                                << "fr_FR"
                                << "15/01/2027"
                                << "15/01/2027 13:05"
                                << "01/15/2027";
    }

    void everyScreenWritesTheLanguagesOneForm()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, day);
        QFETCH(QString, dayAndTime);
        QFETCH(QString, otherOrder);
        QLocale::setDefault(QLocale(locale));
        Strings::setLanguage(language);

        ShopAccount shop;
        shop.account->creditsExpirationDate = Day;
        shop.account->cloudExpirationDate = Day;
        shop.account->cloudSubscriptionKind = 1;
        const auto context = shop.open();
        auto popin = CreditsBuyingPopinController::displayPopin(shop.navigator, context);
        popin->view();

        const TrackingDomainChoice domains(nullptr, {boughtDomain(QStringLiteral("news.example"), Day)}, nullptr,
                                           Day.addDays(-400), Paris);
        const QString domainExpiry = domains.items().value(0).expiryText;

        GlobalCampaignsTableView campaigns;
        // The session's dates, made once the language is known, in the user's zone.
        campaigns.setDateManager(std::make_shared<DateManager>(Paris));
        GlobalReportManager::CampaignRow sent;
        sent.campaignName = QStringLiteral("Winter");
        sent.sentDate = Day;
        campaigns.setRows({sent});

        struct Surface
        {
            const char* name;
            QString text;
            bool withTime;
        };
        const Surface surfaces[] = {
            {"home: credits end", HomeOffer::creditsEndLine(Day, Paris), false},
            {"account tab: offer validity", AccountOfferTexts::validityDate(Day, Paris), false},
            {"cloud tab: validity", CloudViewController::validityText(*shop.account), false},
            {"cloud shop: end of the offer", NimbaraPricing::offerDate(Day), false},
            {"credits popin: expiration", popin->expiration()->text(), false},
            {"sending domains: expiry", domainExpiry, false},
            {"tables: date and time", Functions::fancyDateWithDateWithTimeZone(Day, Paris), true},
            {"global report: title", GlobalReportHomeViewController::periodTitle(Day, Day.addDays(3), Paris), false},
            // Its own joint between the day and the hour, the day in the one form.
            {"global report: campaigns table", campaigns.cellText(0, GlobalCampaignsTableView::SentDateColumn), false},
            {"log mail: subject", LogMail::subject(Day.addSecs(3600)), true},
        };
        for (const Surface& surface : surfaces) {
            const QString expected = surface.withTime ? dayAndTime : day;
            if (!surface.text.contains(expected) || surface.text.contains(otherOrder))
                QFAIL(qPrintable(QStringLiteral("%1 writes \"%2\", not \"%3\"")
                                     .arg(QLatin1String(surface.name), surface.text, expected)));
        }
    }
};

QTEST_MAIN(tst_Dates)
#include "tst_Dates.moc"
