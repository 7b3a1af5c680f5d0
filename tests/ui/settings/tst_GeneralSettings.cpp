// The general settings: the language and time-zone menus and their confirmations, the
// zones' titles and order, the signature switch against the service's answers, and
// the move of the data folder with its refusals.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"
#include "SmallFileSystem.h"

#include "core/DataFolderMove.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/general/GeneralSettingsViewController.h"
#include "ui/settings/general/TimeZoneChoices.h"
#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/ScrollButton.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace settingstest;

namespace {

// Why the settings file cannot be written, if it cannot.
enum class Refusal
{
    // The write succeeds, so the language is stored and the relaunch follows.
    None,
    // A plain file takes the folder's path; the message then gives the unknown cause.
    FileWhereTheFolderGoes,
    // Simulated by a small file system filled to the end.
    FullDisk,
    // Simulated by the same small file system made read-only; the message names the folder.
    ReadOnlyFolder
};

} // namespace

// Each test builds an account in a fresh home, prepares its settings or the server's answers, and
// then shows the page. Changes that need a restart or a new sign-in end in hooks, which here only
// count, so the tests can follow a confirmation to its end without leaving the process. Questions
// and results both appear through openMessage(), where ok() and cancel() stand for the person's
// answer.
class tst_GeneralSettings : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;
    int m_relogs = 0;
    int m_relaunches = 0;

    // Anything the page should find, such as a stored zone or a server answer, has to be set
    // before this call.
    std::shared_ptr<GeneralSettingsViewController> show(SignedInAccount& account)
    {
        auto page = std::make_shared<GeneralSettingsViewController>(m_navigator, account.context);
        page->view()->show();
        page->viewDidAppear();
        return page;
    }
    static QString stateText(const GeneralSettingsViewController& page)
    {
        return page.signatureState()->attributedStringValue().string();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_relogs = 0;
        m_relaunches = 0;
        // The entries go by position, so their order must match the hooks' declaration. The second
        // and third count sign-ins and relaunches in place of performing them.
        GeneralSettingsViewController::setHooks({
            {},
            [this] { ++m_relogs; },
            [this] { ++m_relaunches; },
            [] { return true; },
            {},
        });
    }
    void cleanup()
    {
        // The hooks are set for the whole class and capture this test object, so they are replaced
        // by empty ones after each test.
        GeneralSettingsViewController::setHooks({});
        m_home.reset();
    }

    void zonesAreTitledByWholeHoursWestFirst_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // The minutes are dropped: 20,700 seconds divided by 3,600 gives 5 whole hours.
        QTest::newRow("+05:45") << (5 * 3600 + 45 * 60) << "+05:00";
        // Rounding goes towards zero, and a zero hour takes the plus sign: -1,800 seconds become
        // "+00:00", neither "-00:00" nor "-01:00".
        QTest::newRow("-00:30") << -1800 << "+00:00";
        // -12,600 seconds are three and a half hours west and give -3, not the -4 that rounding
        // down would.
        QTest::newRow("-03:30") << -(3 * 3600 + 1800) << "-03:00";
        QTest::newRow("+10:00") << 36000 << "+10:00";
        QTest::newRow("UTC") << 0 << "+00:00";
    }
    void zonesAreTitledByWholeHoursWestFirst()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(TimeZoneChoices::offsetText(seconds), text);
    }

    void zoneMenuOrder()
    {
        // Offsets change with daylight saving time, so the list is asked for at a fixed instant
        // and not for the current day.
        const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        const QList<TimeZoneChoices::Item> items = TimeZoneChoices::items(winter);
        // Guards the loop below, which would pass on an empty list without comparing anything.
        QVERIFY(items.size() > 100);
        for (qsizetype i = 1; i < items.size(); ++i)
            QVERIFY(items.at(i - 1).offsetSeconds <= items.at(i).offsetSeconds);
        // The order uses the exact seconds while the title shows whole hours: Kathmandu sorts at
        // 20,700 seconds, after the zones at 18,000, yet both read "+05:00".
        const auto kathmandu = std::find_if(items.cbegin(), items.cend(), [](const auto& item) {
            return item.name == QLatin1String("Asia/Kathmandu");
        });
        QVERIFY(kathmandu != items.cend());
        QCOMPARE(kathmandu->title, QStringLiteral("(UTC +05:00) Asia/Kathmandu"));
    }

    void theZoneInUseIsStoredAndShown()
    {
        SignedInAccount account(frenchHolder());
        // The empty value is checked first, as it is showing the page that fills it in.
        QVERIFY(account.settings->UITimeZone().isEmpty());
        const auto page = show(account);
        // None stored: the system's is kept (UTC on a system without a named zone), and shown.
        const QByteArray system = QTimeZone::systemTimeZoneId();
        QCOMPARE(account.settings->UITimeZone(), system.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(system));
        QCOMPARE(page->timeZoneMenu()->selectedKey().toString(), account.settings->UITimeZone());
        QVERIFY(!page->dateLine()->attributedStringValue().string().isEmpty());
        QCOMPARE(page->languageMenu()->selectedKey().toString(), QStringLiteral("en"));
        grabScreen(page->view(), QStringLiteral("settings_general"));
    }

    void aStoredZoneTheSystemDoesNotListIsStillShown()
    {
        // An offset zone is valid for Qt without being one of the system's named zones.
        const QByteArray odd = "UTC+05:17";
        QVERIFY(QTimeZone(odd).isValid());
        SignedInAccount account(frenchHolder());
        account.settings->setUITimeZone(QString::fromUtf8(odd));
        const auto page = show(account);
        QCOMPARE(page->timeZoneMenu()->selectedKey().toString(), QString::fromUtf8(odd));
        // Showing the page must not replace a stored zone with one from the list, even when the
        // list doesn't have it.
        QCOMPARE(account.settings->UITimeZone(), QString::fromUtf8(odd));
    }

    void languageAndZoneAskBeforeChanging()
    {
        SignedInAccount account(frenchHolder());
        account.settings->setUITimeZone(QStringLiteral("Europe/Paris"));
        const auto page = show(account);
        // The language in use: nothing to confirm.
        page->chooseLanguage(QStringLiteral("en"));
        QVERIFY(!page->openMessage());
        // Another language only raises the question; cancelling it puts the menu back to the
        // language in use.
        page->chooseLanguage(QStringLiteral("fr"));
        QVERIFY(page->openMessage());
        page->openMessage()->cancel();
        QVERIFY(!page->openMessage());
        QCOMPARE(page->languageMenu()->selectedKey().toString(), QStringLiteral("en"));
        QCOMPARE(m_relaunches, 0);

        page->chooseTimeZone(QStringLiteral("Europe/Paris"));
        QVERIFY(!page->openMessage());
        page->chooseTimeZone(QStringLiteral("Asia/Tokyo"));
        QVERIFY(page->openMessage());
        page->openMessage()->cancel();
        QCOMPARE(page->timeZoneMenu()->selectedKey().toString(), QStringLiteral("Europe/Paris"));
        // A cancelled choice leaves both the menu and the session's settings on the old zone.
        QCOMPARE(account.settings->UITimeZone(), QStringLiteral("Europe/Paris"));

        // Yes stores the zone and signs in again.
        page->chooseTimeZone(QStringLiteral("Asia/Tokyo"));
        page->openMessage()->ok();
        // The sign-in comes some time after ok(), hence the wait. Once it has been asked for, the
        // row is read from the database to show that the zone was stored by then.
        QVERIFY(waitUntil([&] { return m_relogs == 1; }));
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        account.repository->getAllUserSetting(rows);
        QCOMPARE(rows.first()->UITimeZone(), QStringLiteral("Asia/Tokyo"));
    }

    // Yes relaunches once the language is in the settings file, which the next start
    // reads; a file that cannot be written keeps the language in use, says why (a full
    // disk as a full disk, a read-only folder named), and relaunches nothing.
    void aChosenLanguageRelaunchesOnceStored_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::newRow("stored") << int(Refusal::None);
        QTest::newRow("a file where the folder goes") << int(Refusal::FileWhereTheFolderGoes);
        QTest::newRow("a full disk") << int(Refusal::FullDisk);
        QTest::newRow("a read-only folder") << int(Refusal::ReadOnlyFolder);
    }
    void aChosenLanguageRelaunchesOnceStored()
    {
        QFETCH(int, refusal);
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        // Lets earlier writes of the settings finish first, so that none of them lands in the
        // folder, or recreates it, after it has been made unwritable.
        UserDefaults::finishWrites();
        const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath();
        // The cause expected when the folder's path is taken by a file; the two disk cases replace
        // it with their own.
        QString cause = Strings::text(QStringLiteral("StorageFailure_Unknown"));
        // Declared outside the branches so that the small file system stays in place until the
        // test ends.
        std::unique_ptr<SmallFileSystem> disk;
        if (Refusal(refusal) == Refusal::FileWhereTheFolderGoes) {
            // A file where the settings folder should be: nothing can be written below it.
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        } else if (Refusal(refusal) != Refusal::None) {
            // Puts a file system of 256 KiB at the settings folder, small enough to be filled
            // quickly.
            disk = std::make_unique<SmallFileSystem>(256 * 1024, folder);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->reason()));
            if (Refusal(refusal) == Refusal::FullDisk) {
                QVERIFY(disk->fill());
                cause = Strings::text(QStringLiteral("StorageFailure_DiskFull"));
            } else {
                QVERIFY(disk->makeReadOnly());
                cause = Strings::text(QStringLiteral("StorageFailure_FolderReadOnly"))
                            .arg(QDir::toNativeSeparators(folder));
            }
        }
        page->chooseLanguage(QStringLiteral("fr"));
        QVERIFY(page->openMessage());
        page->openMessage()->ok();
        // The stored list is expected to hold the chosen language twice.
        const QStringList chosen{QStringLiteral("fr"), QStringLiteral("fr")};
        if (Refusal(refusal) == Refusal::None) {
            QVERIFY(waitUntil([&] { return m_relaunches == 1; }));
            // A new QSettings on the same path reads the file itself, as the next start would, and
            // not the value held by UserDefaults.
            QCOMPARE(QSettings(UserDefaults::filePath(), QSettings::IniFormat).value("AppleLanguages").toStringList(),
                     chosen);
            return;
        }
        const QString told = Strings::text(QStringLiteral("UcSettingsGeneral_LanguageNotSaved")).arg(cause);
        // The question is itself an open message, and there may be none for a moment after ok().
        // The wait therefore checks for null and then for the caption of the refusal.
        QVERIFY(waitUntil([&] { return page->openMessage() && page->openMessage()->caption() == told; }, 20000));
        QCOMPARE(page->languageMenu()->selectedKey().toString(), QStringLiteral("en"));
        // The refused language must not stay in the defaults in memory either, where a later write
        // could still store it.
        QVERIFY(UserDefaults::value(QStringLiteral("AppleLanguages")).toStringList() != chosen);
        // The number of the refusal goes into the picture's name, so the three cases end in 1, 2
        // and 3 and don't overwrite one another.
        QVERIFY(!grabScreen(page->openMessage()->view(),
                            QStringLiteral("settings_general_language_refused_%1").arg(refusal))
                     .isEmpty());
        QCOMPARE(m_relaunches, 0);
    }

    // A choice in either list closes it before the question shows: the list never stays
    // drawn over the question, nor takes its first click.
    void aListClosesBeforeItsQuestion()
    {
        SignedInAccount account(frenchHolder());
        account.settings->setUITimeZone(QStringLiteral("Europe/Paris"));
        const auto page = show(account);
        struct Case
        {
            ScrollButton* menu;
            const char* key;
        };
        // Each case picks a key other than the one in use, as choosing the current language or
        // zone raises no question.
        for (const Case& c : {Case{page->languageMenu(), "fr"}, Case{page->timeZoneMenu(), "Asia/Tokyo"}}) {
            c.menu->actionOpenMenu();
            QVERIFY(c.menu->isOpen());
            c.menu->scrollMenuView()->selectItemWithKeys(QVariantList{QString::fromLatin1(c.key)});
            // Reports the selection to the menu, as a click in the list would; this step has to
            // close the list and raise the question.
            c.menu->selectedItem();
            QVERIFY(!c.menu->isOpen());
            QVERIFY(page->openMessage());
            // Closes the first question so that the one found for the second menu is its own.
            page->openMessage()->cancel();
        }
    }

    void signatureSwitchFollowsTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("json") << 200 << QByteArray(R"({"Code":0})") << true;
        // A status of 200 isn't enough: without a JSON answer the change counts as refused, and so
        // does an empty body.
        QTest::newRow("not json") << 200 << QByteArray("<html>maintenance</html>") << false;
        QTest::newRow("empty") << 200 << QByteArray() << false;
        QTest::newRow("refused") << 403 << QByteArray(R"({"Code":4})") << false;
    }
    void signatureSwitchFollowsTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, kept);
        SignedInAccount account(frenchHolder());
        // The content type follows the first character, so the row that isn't JSON and the empty
        // one are both served as text/html.
        account.server.answer(QStringLiteral("/users/signature"), status, answer,
                              answer.startsWith('{') ? QByteArrayLiteral("application/json")
                                                     : QByteArrayLiteral("text/html"));
        const auto page = show(account);
        QVERIFY(page->signatureSwitch()->isEnabled());
        QVERIFY(!page->signatureSwitch()->isChecked());
        QCOMPARE(stateText(*page), Strings::text(QStringLiteral("UcSettingsGeneral_SignatureDeactivated")));
        // A click goes to the widget's centre by default, which in a checkbox wider than its
        // content can miss the part that reacts; this point lies near the left edge, on the
        // switch.
        QTest::mouseClick(page->signatureSwitch(), Qt::LeftButton, {}, QPoint(8, 10));
        // The switch is disabled while the request is on its way, and its return to enabled marks
        // the answer. If the click didn't disable it at once, this wait would end too early.
        QVERIFY(waitUntil([&] { return page->signatureSwitch()->isEnabled(); }, 30'000));
        const QList<QJsonObject> bodies = account.bodies(QStringLiteral("/users/signature"));
        QCOMPARE(bodies.size(), 1);
        // Compares the whole object, so an extra or missing member fails as well as a wrong value.
        QCOMPARE(bodies.first(), (QJsonObject{{"UserID", UserID}, {"AccountID", AccountID}, {"Signature", true}}));
        QCOMPARE(page->signatureSwitch()->isChecked(), kept);
        QCOMPARE(stateText(*page), Strings::text(kept ? QStringLiteral("UcSettingsGeneral_SignatureActivated")
                                                      : QStringLiteral("UcSettingsGeneral_SignatureDeactivated")));
        // A refusal is said beside the switch, not only by the switch going back.
        QCOMPARE(page->signatureFailure()->isVisible(), !kept);
        QCOMPARE(page->signatureFailure()->message(),
                 kept ? QString() : Strings::text(QStringLiteral("UcSettingsGeneral_SignatureUpdateFailed")));
        if (status == 403)
            grabScreen(page->view(), QStringLiteral("settings_general_signature_refused"));
    }

    void onlyAnAdministratorFlipsTheSignature()
    {
        // The second argument makes the signed-in user someone other than an administrator.
        SignedInAccount account(frenchHolder(), false);
        const auto page = show(account);
        QVERIFY(!page->signatureSwitch()->isEnabled());
    }

    void refusedDestinationsMoveNothing()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        const QString root = page->currentRootDirectory();
        // First refused case: a destination inside the root that is to be moved, which would copy
        // the folder into itself.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Data")));
        QTemporaryDir elsewhere;
        // Second case: the folder the move would create already exists and holds a file, which
        // must not be mixed with the data or overwritten.
        const QString occupied = DataFolderMove::destinationFor(elsewhere.path());
        QVERIFY(QDir().mkpath(occupied));
        QFile file(occupied + QStringLiteral("/notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        for (const QString& chosen : {root + QStringLiteral("/Data"), elsewhere.path()}) {
            QVERIFY(!page->requestMove(chosen));
            QVERIFY(page->openMessage());
            // Without a text for "no" the message only informs; there is nothing to confirm.
            QVERIFY(page->openMessage()->no().isEmpty());
            // Closes the message so that the next turn, and the check for no message after the
            // loop, don't find this one.
            page->openMessage()->ok();
        }
        // The folder that holds the data root, or the root itself: nothing happens.
        QVERIFY(!page->requestMove(root));
        QVERIFY(!page->requestMove(QFileInfo(root).path()));
        QVERIFY(!page->openMessage());
        QCOMPARE(SettingsManager::rootFolderPath(), root);
        QVERIFY(!page->isMoving());
    }

    void aMoveCopiesSwitchesAndSignsInAgain()
    {
        SignedInAccount account(frenchHolder());
        const auto page = show(account);
        const QString root = page->currentRootDirectory();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Data/acc")));
        QFile file(root + QStringLiteral("/Data/acc/Main.db"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A known size, compared at the end to show that the file arrived whole.
        file.write(QByteArray(50'000, 'm'));
        file.close();
        QTemporaryDir elsewhere;

        // An accepted folder only raises the question; the move itself begins with ok().
        QVERIFY(page->requestMove(elsewhere.path()));
        QVERIFY(page->openMessage());
        page->openMessage()->ok();
        // The move is still running when ok() returns, so the page can show its progress; the end
        // is waited for below.
        QVERIFY(page->isMoving());
        QVERIFY(page->moveProgress()->isVisible());
        QVERIFY(waitUntil([&] { return !page->isMoving(); }, 30'000));
        const QString destination = DataFolderMove::destinationFor(elsewhere.path());
        // The settings, the page and the folder text on screen must all name the new place once
        // the move is over.
        QCOMPARE(SettingsManager::rootFolderPath(), destination);
        QCOMPARE(page->currentRootDirectory(), destination);
        QCOMPARE(page->folderValue()->attributedStringValue().string(), destination);
        // The old root is gone after the switch, so the data isn't left behind in two places.
        QVERIFY(!QFileInfo::exists(root));
        QCOMPARE(QFileInfo(destination + QStringLiteral("/Data/acc/Main.db")).size(), 50'000);
        // The result message; its button signs in again.
        QVERIFY(page->openMessage());
        // The new sign-in waits for the person to close the result message, and then happens once.
        QCOMPARE(m_relogs, 0);
        page->openMessage()->ok();
        QCOMPARE(m_relogs, 1);
    }
};

QTEST_MAIN(tst_GeneralSettings)
#include "tst_GeneralSettings.moc"
