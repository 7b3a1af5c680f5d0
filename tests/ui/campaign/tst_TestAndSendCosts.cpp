// The figures and checks of the test-and-send page, apart from the page: credits per
// message by size, the totals of normal and split sends, the credits, contact and
// date checks, the reading of a campaign sent before, and the time-zone helpers of the
// schedule.
#include "account/Login.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/Strings.h"
#include "ui/campaign/send/SendConfirmationPopinController.h"
#include "ui/campaign/send/SendCosts.h"
#include "ui/campaign/send/SendSchedule.h"
#include "ui/campaign/send/SentBeforeRecipients.h"

#include <QTest>

// Checks the arithmetic and rules behind a send by calling static helpers with plain inputs, with
// no page or window. The cost tests fill an Inputs value, run compute and read the Figures it
// returns; the credit checks then take such totals. Separate groups cover the reading of
// recipients added since an earlier send, and the offsets, zones and dates of a scheduled one.
// Most cases sit in data tables on both sides of a limit, so a changed limit shows up as a failing
// row.
class tst_TestAndSendCosts : public QObject
{
    Q_OBJECT

private slots:
    // Each pair of rows sits on a limit and one byte past it. One credit covers up to 200000 bytes
    // and three reach 599040. Beyond that, the next credit covers 200704 more bytes: 799744 costs
    // 4 and 799745 costs 5.
    void creditsPerMessageFollowTheSizeTable_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint64>("credits");
        QTest::newRow("200000") << quint64(200000) << quint64(1);
        QTest::newRow("200001") << quint64(200001) << quint64(2);
        QTest::newRow("599040") << quint64(599040) << quint64(3);
        QTest::newRow("599041") << quint64(599041) << quint64(4);
        QTest::newRow("599040+200704") << quint64(599040 + 200704) << quint64(4);
        QTest::newRow("599040+200705") << quint64(599040 + 200705) << quint64(5);
        // A 250 KB builder message.
        QTest::newRow("250 KB") << quint64(250 * 1024) << quint64(2);
    }
    void creditsPerMessageFollowTheSizeTable()
    {
        QFETCH(quint64, size);
        QFETCH(quint64, credits);
        SendCosts::Inputs inputs;
        // Only the count and message A's size are set, so this is a plain send. At 200001 bytes it
        // costs 2 credits a message, 2000 in all, and the second total stays 0.
        inputs.count = 1000;
        inputs.sizeA = size;
        const SendCosts::Figures figures = SendCosts::compute(inputs);
        QCOMPARE(figures.costByEmail, credits);
        QCOMPARE(figures.costForSend, 1000 * credits);
        QCOMPARE(figures.totalCost, 1000 * credits);
        QCOMPARE(figures.costForSend2, quint64(0));
    }

    // The percentage covers both test groups together and rounds down. 15% of 1000 is 150, so 75
    // in each group and 850 left. 1% of 199 gives one recipient, who cannot be shared between two
    // groups, so both are empty and all 199 remain.
    void splitGroupsAndTotals_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<quint64>("sizeB");
        QTest::addColumn<quint64>("group");
        QTest::addColumn<quint64>("remaining");
        QTest::addColumn<quint64>("first");
        QTest::addColumn<quint64>("second");
        // Message A costs 1 credit a mail.
        QTest::newRow("1000 at 15%") << quint64(1000) << qint64(15) << qint64(2) << quint64(0) << quint64(75)
                                     << quint64(850) << quint64(1000) << quint64(0);
        QTest::newRow("199 at 1%") << quint64(199) << qint64(1) << qint64(1) << quint64(0) << quint64(0) << quint64(199)
                                   << quint64(199) << quint64(0);
        // Group 100, rest 800, message B at 2 credits: 1,100 or 1,900.
        QTest::newRow("message B dearer") << quint64(1000) << qint64(20) << qint64(3) << quint64(300000) << quint64(100)
                                          << quint64(800) << quint64(1100) << quint64(1900);
        // Sizes differ but cost the same: one total.
        QTest::newRow("same cost") << quint64(1000) << qint64(20) << qint64(3) << quint64(1000) << quint64(100)
                                   << quint64(800) << quint64(1000) << quint64(0);
    }
    void splitGroupsAndTotals()
    {
        QFETCH(quint64, count);
        QFETCH(qint64, percent);
        QFETCH(qint64, kind);
        QFETCH(quint64, sizeB);
        SendCosts::Inputs inputs;
        inputs.count = count;
        inputs.splitKind = kind;
        inputs.splitPercent = percent;
        // 100000 bytes is well inside the first step, so message A costs 1 credit in every row and
        // only message B's size changes the price.
        inputs.sizeA = 100000;
        inputs.sizeB = sizeB;
        const SendCosts::Figures figures = SendCosts::compute(inputs);
        QTEST(figures.group, "group");
        QTEST(figures.remaining, "remaining");
        // The two totals differ in which message the remaining recipients get. With B at 2 credits
        // the groups cost 100 + 200, then the other 800 add 800 with A or 1600 with B: 1100 or
        // 1900. When both would be equal, the second is 0.
        QTEST(figures.costForSend, "first");
        QTEST(figures.costForSend2, "second");
    }

    // Message B has a size here, one that would cost several credits, but the split kind is left
    // at its default, so that size must be ignored.
    void aCampaignWithoutSplitHasNoSecondCost()
    {
        SendCosts::Inputs inputs;
        inputs.count = 10;
        inputs.sizeA = 100;
        inputs.sizeB = 900000;
        const SendCosts::Figures figures = SendCosts::compute(inputs);
        QCOMPARE(figures.costByEmail2, quint64(0));
        QCOMPARE(figures.costForSend2, quint64(0));
    }

    // The two figures part ways here: at 1 credit a message, totalCost still covers all 500
    // recipients while costForSend covers just the 40 added ones.
    void aCampaignSentBeforeChargesTheAddedRecipientsOnly()
    {
        SendCosts::Inputs inputs;
        inputs.count = 500;
        inputs.state = 2;
        inputs.addedRecipients = 40;
        inputs.sizeA = 100;
        const SendCosts::Figures figures = SendCosts::compute(inputs);
        QCOMPARE(figures.totalCost, quint64(500));
        QCOMPARE(figures.costForSend, quint64(40));
    }

    // The recipients of a campaign sent before: `sent` already sent to, then the added
    // ones, new, repeating the addresses sent to at `repeats` (every one of them a
    // recipient of its own), then a new address at `last` when it is not -1. Enough
    // recipients are read in several parts at once, the new address in the last one.
    void aCampaignSentBeforeIsReadForItsNewAddresses_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<QList<int>>("repeats");
        QTest::addColumn<bool>("newAddress");
        QTest::addColumn<bool>("unsent");
        QTest::newRow("every added address sent to") << 100 << QList<int>{0, 39, 99} << false << false;
        QTest::newRow("an added address twice") << 100 << QList<int>{5, 5} << false << false;
        QTest::newRow("one new address") << 100 << QList<int>{0, 39} << true << true;
        QTest::newRow("nothing added") << 100 << QList<int>{} << false << false;
        // The repeated addresses are the first, the last and the two on either side of the middle,
        // so a match must be found wherever the list is divided.
        QTest::newRow("several parts, all sent to")
            << 300'000 << QList<int>{0, 149'999, 150'000, 299'999} << false << false;
        QTest::newRow("several parts, one new") << 300'000 << QList<int>{0, 299'999} << true << true;
    }
    void aCampaignSentBeforeIsReadForItsNewAddresses()
    {
        QFETCH(int, sent);
        QFETCH(QList<int>, repeats);
        QFETCH(bool, newAddress);
        QFETCH(bool, unsent);
        // Builds one recipient. Added ones carry the domain with capitals and no Send_ID, sent
        // ones the lower-case domain and a Send_ID, so an added address matches only if case is
        // ignored.
        const auto recipient = [](const QString& localPart, bool isNew) {
            auto made = std::make_shared<CampaignRecipientEntity>();
            made->setObject(localPart, QStringLiteral("LocalPart"));
            // Written as typed: the address compares lower-cased.
            made->setObject(isNew ? QStringLiteral("Shop.Example") : QStringLiteral("shop.example"),
                            QStringLiteral("Domain"));
            if (!isNew)
                made->setObject(QStringLiteral("S1"), QStringLiteral("Send_ID"));
            made->setIsNewRecipient(isNew);
            return made;
        };
        QList<std::shared_ptr<CampaignRecipientEntity>> recipients;
        // Order matters: the sent recipients come first, the added ones after them and the new
        // address at the very end. A reading that stopped early would miss it.
        for (int i = 0; i < sent; ++i)
            recipients.append(recipient(QStringLiteral("c%1").arg(i), false));
        for (const int i : repeats)
            recipients.append(recipient(QStringLiteral("c%1").arg(i), true));
        if (newAddress)
            recipients.append(recipient(QStringLiteral("new"), true));
        // Despite its name, this is the cancel flag: false lets the reading run to its end, and
        // true makes it give nothing.
        const std::atomic<bool> running{false};

        const auto reading = SentBeforeRecipients::read(recipients, true, running);
        QVERIFY(reading);
        // Repeats are not merged. Adding address 5 twice counts as 2, and the repeats 0 and 39
        // with one new address count as 3.
        QCOMPARE(reading->added, quint64(repeats.size() + (newAddress ? 1 : 0)));
        // True only if at least one added address was never sent to; added recipients who all
        // repeat old addresses leave it false.
        QCOMPARE(reading->unsentAddress, unsent);
        // Without duplicate removal only the added recipients are counted.
        const auto counted = SentBeforeRecipients::read(recipients, false, running);
        QVERIFY(counted);
        QCOMPARE(counted->added, reading->added);
        // Stays false even in the rows that do contain a new address, as addresses are not looked
        // at without duplicate removal.
        QVERIFY(!counted->unsentAddress);
    }

    void aCancelledReadingGivesNothing()
    {
        QList<std::shared_ptr<CampaignRecipientEntity>> recipients;
        for (int i = 0; i < 10; ++i)
            recipients.append(std::make_shared<CampaignRecipientEntity>());
        // Set before the reading starts, so even a list of ten must give an empty result and not a
        // partial count.
        const std::atomic<bool> cancelled{true};
        QVERIFY(!SentBeforeRecipients::read(recipients, true, cancelled));
    }

    // Credits can be below zero. Compared as unsigned, -5 would turn into a huge number and pass
    // for enough, which the last two rows guard against.
    void creditsAreComparedSigned_data()
    {
        QTest::addColumn<qint64>("credits");
        QTest::addColumn<bool>("enough");
        QTest::newRow("one short") << qint64(1999) << false;
        QTest::newRow("exactly") << qint64(2000) << true;
        QTest::newRow("more") << qint64(2001) << true;
        QTest::newRow("negative") << qint64(-5) << false;
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << false;
    }
    void creditsAreComparedSigned()
    {
        QFETCH(qint64, credits);
        QTEST(SendCosts::creditsSuffice(credits, 2000, 0), "enough");
        // The larger of the two split totals decides.
        QCOMPARE(SendCosts::creditsSuffice(credits, 0, 2000), SendCosts::creditsSuffice(credits, 2000, 0));
    }

    void aTestCostsBothMessagesForEachAddress()
    {
        // A split test to 3 addresses at 1 credit each message: 6, refused with 5.
        const quint64 cost = SendCosts::testCost(3, 1, 1);
        QCOMPARE(cost, quint64(6));
        QVERIFY(!SendCosts::creditsSuffice(5, cost, 0));
        QVERIFY(SendCosts::creditsSuffice(6, cost, 0));
    }

    // The phone needs at least six characters: 12345 is refused and 123456 accepted. The address
    // only has to be present.
    void contactDetailsNeedEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete") << QString() << QString() << true;
        QTest::newRow("phone of 5") << QStringLiteral("phone") << QStringLiteral("12345") << false;
        QTest::newRow("phone of 6") << QStringLiteral("phone") << QStringLiteral("123456") << true;
        QTest::newRow("empty address") << QStringLiteral("address1") << QStringLiteral("") << true;
        QTest::newRow("no address") << QStringLiteral("address1") << QStringLiteral("<none>") << false;
        QTest::newRow("no first name") << QStringLiteral("firstname") << QStringLiteral("") << false;
        QTest::newRow("no city") << QStringLiteral("city") << QStringLiteral("<none>") << false;
    }
    void contactDetailsNeedEveryField()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        // Starts from complete details and changes at most one field per row, so a refusal can
        // only come from that field.
        Login login;
        login.firstname = QStringLiteral("Anne");
        login.lastname = QStringLiteral("Morel");
        login.phone = QStringLiteral("0102030405");
        login.address1 = QStringLiteral("3 rue des Lilas");
        login.zipCode = QStringLiteral("75011");
        login.city = QStringLiteral("Paris");
        const std::optional<QString> set = value == QStringLiteral("<none>") ? std::nullopt : std::optional(value);
        if (field == QStringLiteral("phone"))
            login.phone = set;
        else if (field == QStringLiteral("address1"))
            login.address1 = set;
        else if (field == QStringLiteral("firstname"))
            login.firstname = set;
        else if (field == QStringLiteral("city"))
            login.city = set;
        QTEST(SendCosts::accountContactComplete(login), "complete");
    }

    void unknownTagsAreListedInOrder()
    {
        QVERIFY(SendCosts::unknownTagsCaption({QStringLiteral("Town")}).contains(QStringLiteral("Town")));
        // The names are deliberately not in alphabetical order, so sorting them would break the
        // check.
        const QString caption =
            SendCosts::unknownTagsCaption({QStringLiteral("Town"), QStringLiteral("Age"), QStringLiteral("Pet")});
        QVERIFY2(caption.contains(QStringLiteral("Town, Age, Pet")), qPrintable(caption));
        // Several tags must use the plural sentence, with the joined list put into its
        // placeholder.
        QCOMPARE(caption, Strings::text(QStringLiteral("VmCampSend_PersonalizationWarningMessage_plural"))
                              .arg(QStringLiteral("Town, Age, Pet")));
    }

    // The limit lies between the rows: 50 seconds ago is still allowed and 61 is not. The seconds
    // from 51 to 60 are not pinned down here.
    void aDateWithinTheLastMinuteCountsAsNow_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("in an hour") << qint64(3600) << true;
        QTest::newRow("30 s ago") << qint64(-30) << true;
        QTest::newRow("50 s ago") << qint64(-50) << true;
        QTest::newRow("61 s ago") << qint64(-61) << false;
        QTest::newRow("70 s ago") << qint64(-70) << false;
    }
    void aDateWithinTheLastMinuteCountsAsNow()
    {
        QFETCH(qint64, offset);
        // The clock is read once and passed to both sides, so a slow run cannot push a row over
        // the limit.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QTEST(SendCosts::secondsBeforeSend(now.addSecs(offset), now) >= 0, "allowed");
        // No date means sending at once: zero seconds to wait, not a refusal.
        QCOMPARE(SendCosts::secondsBeforeSend(std::nullopt, now), qint64(0));
    }

    // The sign has to be handled apart from the hours. -34200 seconds is 9 hours 30 minutes west;
    // rounding -9.5 hours down would show -10 instead of -09:30.
    void offsetsShowHoursAndMinutes_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("+05:30") << 19800 << QStringLiteral("+05:30");
        QTest::newRow("-03:00") << -10800 << QStringLiteral("-03:00");
        QTest::newRow("+00:00") << 0 << QStringLiteral("+00:00");
        QTest::newRow("-09:30") << -34200 << QStringLiteral("-09:30");
        QTest::newRow("+12:45") << 45900 << QStringLiteral("+12:45");
    }
    void offsetsShowHoursAndMinutes()
    {
        QFETCH(int, seconds);
        QTEST(SendSchedule::formatOffset(seconds), "text");
    }

    void zonesAreOrderedByOffsetThenName()
    {
        // A zone's offset can change with daylight saving, so the order is checked at a fixed
        // instant and not at the current time.
        const QDateTime at(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        const auto zones = SendSchedule::zoneEntries(at);
        QVERIFY(zones.size() > 10);
        // Comparing each entry with the one before it is enough to prove the whole list ordered.
        // Equal offsets fall back to the zone id, ignoring case.
        for (qsizetype i = 1; i < zones.size(); ++i) {
            QVERIFY(zones[i - 1].offsetSeconds <= zones[i].offsetSeconds);
            if (zones[i - 1].offsetSeconds == zones[i].offsetSeconds)
                QVERIFY(QString::fromLatin1(zones[i - 1].zoneId)
                            .compare(QString::fromLatin1(zones[i].zoneId), Qt::CaseInsensitive) <= 0);
        }
        // A zone at +5:30 is found as itself, with its minutes.
        const qsizetype kolkata = SendSchedule::indexOfZone(zones, QTimeZone("Asia/Kolkata"), at);
        QVERIFY(kolkata >= 0);
        // Other zones can share the +05:30 offset, so the id is compared too: a match by offset
        // alone could return one of them.
        QCOMPARE(zones[kolkata].zoneId, QByteArray("Asia/Kolkata"));
        QCOMPARE(zones[kolkata].title, QStringLiteral("(UTC +05:30)"));
        // An offset zone without a name is matched by its offset.
        const qsizetype west = SendSchedule::indexOfZone(zones, QTimeZone(-3 * 3600), at);
        QVERIFY(west >= 0);
        // Only the offset is compared, as any listed zone at -03:00 is an acceptable match.
        QCOMPARE(zones[west].offsetSeconds, -3 * 3600);
    }

    // The first argument tells whether the send is delayed and the second whether it is split;
    // each combination has its own sentence.
    void theConfirmationSentenceFollowsTheDateAndTheSplit()
    {
        using Popin = SendConfirmationPopinController;
        QCOMPARE(Popin::messageKey(false, false), QStringLiteral("UcCampSend_SendConfirmation_SendMessage"));
        QCOMPARE(Popin::messageKey(false, true), QStringLiteral("UcCampSend_SendConfirmation_SplitMessage"));
        QCOMPARE(Popin::messageKey(true, false), QStringLiteral("UcCampSend_SendConfirmation_DelayedSendMessage"));
        QCOMPARE(Popin::messageKey(true, true), QStringLiteral("UcCampSend_SendConfirmation_DelayedSplitMessage"));
    }

    void aZoneTwoHoursEastKeepsTheWallClock()
    {
        const QTimeZone paris("Europe/Paris");
        const QDateTime date(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
        // 11:00 in Paris (UTC+1); UTC+3 is two hours east.
        const QTimeZone east(3 * 3600);
        const QDateTime moved = SendSchedule::keepWallClock(date, paris, east);
        // 10:00 UTC reads 11:00 in Paris. To read 11:00 at UTC+3 the instant must become 08:00
        // UTC, two hours earlier, so counting from the moved date to the old one gives +7200
        // seconds.
        QCOMPARE(moved.secsTo(date), qint64(2 * 3600));
        QCOMPARE(moved.toTimeZone(east).time(), date.toTimeZone(paris).time());
        // The offset is stored in ticks, not seconds: 10800 seconds times TicksPerSecond.
        QCOMPARE(SendSchedule::offsetTicks(east, date), qint64(3 * 3600) * SendSchedule::TicksPerSecond);
        // The stored offset finds the zone again.
        QCOMPARE(SendSchedule::userZone(SendSchedule::offsetTicks(east, date), QString()).offsetFromUtc(date),
                 3 * 3600);
        // Without a stored offset the zone is taken from its id.
        QCOMPARE(SendSchedule::userZone(std::nullopt, QStringLiteral("Asia/Kolkata")).id(), QByteArray("Asia/Kolkata"));
    }
};

// Runs with a QCoreApplication only, so a test that creates a widget does not belong in this
// class.
QTEST_GUILESS_MAIN(tst_TestAndSendCosts)
#include "tst_TestAndSendCosts.moc"
