// The domains tab over an open account whose clients talk to a recording server: the
// list with states, expiry and the default, the buttons each domain allows, the default
// and always-ask choices, the removal, and the delegation and manual set-up driven
// through the screen's controls.
#include "DomainShopAccount.h"
#include "FakeNavigator.h"
#include "LogCapture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"
#include "SmallFileSystem.h"

#include "account/AccountSignIn.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "session/AccountDomains.h"
#include "ui/domains/DomainsSettingsViewController.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/MenuScrollView.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

using Model = DomainsSettingsModel;

namespace {

// The screen measures the days left from this moment, so the expiry states below stay the same on
// whatever day the tests run.
const QDateTime Now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
// The status the set-up steps look for. "NOT ACCEPTED" and "REFUSED" also come with 200 below, so
// the HTTP status alone does not decide.
const QByteArray Accepted = R"({"status": "ACCEPTED"})";

// Builds a domain as the account's record holds it. The expiry decides ownership: with a valid
// date the domain counts as bought, without one as the user's own. The buttons for removal and
// renewal depend on that. The two hosts follow from the name, as in t.news.example and
// img.news.example.
QJsonObject record(const QString& name, qint64 validity, const QDateTime& expiration = QDateTime())
{
    QJsonObject object{{"Id", name},
                       {"Validity", validity},
                       {"Purchased", expiration.isValid()},
                       {"TrackingDomain", "t." + name},
                       {"ImgDomain", "img." + name}};
    // Without a date the key is left out entirely and not written as an empty text.
    if (expiration.isValid())
        object.insert("Expiration", expiration.toString(Qt::ISODate));
    return object;
}

// The account's metadata as a full disk leaves it: read, but its writes refused.
class RefusingMetadata : public MainMetadata
{
public:
    using MainMetadata::MainMetadata;
    // Off at first, so a test can open the screen with a working file and start the refusal at the
    // moment it needs.
    bool refuses = false;

protected:
    // Stands in for the write itself, so the rest of the metadata code runs as usual and meets the
    // failure where a real disk would cause it.
    bool writeMetadataText(const QString& filePath, const QByteArray& text, bool flushed, QString* reason) override
    {
        if (!refuses)
            return MainMetadata::writeMetadataText(filePath, text, flushed, reason);
        // The caller may pass no place for the reason.
        if (reason)
            *reason = QStringLiteral("No space left on device");
        return false;
    }
};

// Works out the expected TXT value apart from the model: the SHA-1 of the UTF-8 text as 40 hex
// digits in capitals.
QString upperSha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

} // namespace

// Drives the screen by its own controls where it can and reads the outcome in four places: the
// model's state, the session and store, the recorded requests, and the links or destinations
// opened.
class tst_DomainsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<settingstest::SignedInAccount> m_account;
    // The same object is in the session, so a test sees here what the screen stores.
    std::shared_ptr<MainCampSettingsEntity> m_campSettings;
    // Lives as long as the test class, unlike the account, so init() has to empty its list of
    // opened destinations.
    FakeNavigator m_navigator;
    // The links the screen wanted to open, caught by the opener set in init().
    QList<QUrl> m_opened;

    // The account holds these domains (and domain credits), as its record gives them.
    void giveDomains(const QJsonArray& records, qint64 credits = 0)
    {
        // The account is copied, changed and put back as a new object, so whoever still holds the
        // former one does not see it change under them.
        m_account->manager->updateStore([&](Store& store) {
            auto account = std::make_shared<Account>(*store.license->account);
            account->domains = records;
            account->domainCredits = credits;
            store.license->account = account;
        });
        // The session keeps its own parsed list beside the stored records. Both are set from the
        // same array; otherwise the screen and the store would start out disagreeing.
        m_account->manager->setSessionObject(&StoreManager::SessionObjects::domains, Domain::listFromJson(records));
    }

    // Give the account its domains before calling this, since the screen reads them as it appears.
    // The view is really shown, because isVisible() stays false for children of a hidden window.
    // The returned screen must be released before cleanup() drops the account.
    std::shared_ptr<DomainsSettingsViewController> openScreen()
    {
        auto screen = std::make_shared<DomainsSettingsViewController>(m_navigator, m_account->context, Now);
        screen->view()->resize(900, 556);
        screen->view()->show();
        screen->viewDidAppear();
        return screen;
    }

    // The paths in the order the server recorded them, for checks that a request was not sent.
    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const RecordingServer::Request& request : m_account->server.requests())
            paths.append(request.path);
        return paths;
    }

private slots:
    // The language is one setting for the whole process. Tests that change it set it back to
    // English before they end.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_account = std::make_unique<settingstest::SignedInAccount>(settingstest::frenchHolder());
        // The row is put into the database before the session gets the entity, so that a later
        // choice is an update of an existing row. The refused-write test blocks exactly that
        // UPDATE.
        m_campSettings = std::make_shared<MainCampSettingsEntity>();
        m_account->repository->insertCampSetting(*m_campSettings);
        m_account->manager->setSessionObject(&StoreManager::SessionObjects::mainCampSettingsEntity, m_campSettings);
        m_navigator.opened.clear();
        // Does nothing when called: the navigator records the destination, and that is what the
        // tests read.
        m_navigator.setOpener(Navigator::Destination::BuyDomainCredits, [](const std::any&) {});
        m_opened.clear();
        // Takes the place of the system's browser. Returning true reports the link as opened.
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanup()
    {
        // The opener captures this test object and is held outside it, so it is taken away before
        // the rest is torn down.
        LinkOpening::setOpener({});
        m_account.reset();
        m_home.reset();
    }

    void theListShowsStatesExpiryAndTheDefault()
    {
        // The first two records stand on both sides of the limit for "soon": 31 days and 1 hour
        // count as 31 whole days and read Later, while 30 days and 23 hours count as 30 and read
        // Soon.
        giveDomains({record("zeta.example", Domain::Valid, Now.addDays(31).addSecs(3600)),
                     record("soon.example", Domain::Valid, Now.addDays(30).addSecs(23 * 3600)),
                     record("gone.example", Domain::Expired, Now.addDays(-1)), record("news.example", Domain::Valid),
                     record("promo.example", Domain::Invalid), record("wait.example", Domain::DelegationRequested)},
                    2);
        // The stored default, in other letters.
        m_account->metadata->setSendingDomain_ID("NEWS.example");
        const auto screen = openScreen();
        Model& model = screen->model();
        QCOMPARE(model.state(), Model::HomeWithCredits);

        QStringList keys;
        for (const Model::Entry& entry : model.entries())
            keys.append(entry.key);
        // Sorted by name, though given in another order, with the entry for the account's own
        // default first under the empty key.
        QCOMPARE(keys, QStringList({"", "gone.example", "news.example", "promo.example", "soon.example", "wait.example",
                                    "zeta.example"}));
        // An unknown key gives an empty entry, so a missing domain fails the comparison that
        // follows instead of crashing the test.
        const auto entry = [&model](const QString& key) {
            for (const Model::Entry& found : model.entries()) {
                if (found.key == key)
                    return found;
            }
            return Model::Entry();
        };
        QCOMPARE(int(entry("zeta.example").expiry), int(Model::Expiry::Later));
        QCOMPARE(int(entry("soon.example").expiry), int(Model::Expiry::Soon));
        QCOMPARE(int(entry("gone.example").expiry), int(Model::Expiry::Passed));
        QCOMPARE(int(entry("news.example").expiry), int(Model::Expiry::None));
        QVERIFY(entry("news.example").isDefault);
        // The account's own entry is the default only while no listed domain is.
        QVERIFY(!entry("").isDefault);
        // The stored default is preselected, under the spelling of the domain's record and not
        // that of the setting.
        QCOMPARE(model.selectedKey(), QStringLiteral("news.example"));
        // A choice never made is stored as not asking.
        QTRY_VERIFY_WITH_TIMEOUT(m_campSettings->AlwaysAskDomain() == std::optional<bool>(false), 30000);
        // The box shows because there are domains to choose between; the test without domains
        // expects it hidden.
        QVERIFY(!screen->alwaysAskBox()->isHidden());
        QVERIFY(!screen->alwaysAskBox()->isChecked());
        grabScreen(screen->view(), QStringLiteral("domains_screen"));
        // The open list: each domain with its state, expiry and the default's mark.
        screen->domainList()->actionOpenMenu();
        // The menu's view is checked first, since the picture below is taken of it.
        QVERIFY(screen->domainList()->scrollMenuView());
        grabScreen(screen->domainList()->scrollMenuView(), QStringLiteral("domains_screen_list"));
        screen->domainList()->close();

        // What each domain allows: default only when valid and not the default already
        // (which the button's tip says); removal only for the user's own; renewal for a
        // bought valid one within a year, or a bought invalid one.
        struct Case
        {
            const char* key;
            bool setDefault;
            bool remove;
            bool renew;
        };
        // Two rows show that one condition is not enough: gone.example is bought but expired, so
        // it allows nothing, and wait.example is the user's own but not valid yet, so it can be
        // removed and nothing else. The empty key is the account's own entry, which can be made
        // the default but not removed.
        const Case cases[] = {
            {"", true, false, false},
            {"news.example", false, true, false},
            {"promo.example", false, true, false},
            {"wait.example", false, true, false},
            {"zeta.example", true, false, true},
            {"gone.example", false, false, false},
        };
        for (const Case& test : cases) {
            // Selecting in the list and reporting the selection to the screen are two calls. The
            // lambda does the first and hands the list over for the second, as when a person picks
            // an entry.
            screen->selectedItem([&] {
                screen->domainList()->selectItemWithKey(QString::fromLatin1(test.key));
                return screen->domainList();
            }());
            QCOMPARE(model.selectedKey(), QString::fromLatin1(test.key));
            // The key is given as the message, so a failure tells which row of the table broke.
            QVERIFY2(screen->defaultButton()->isEnabled() == test.setDefault, test.key);
            const bool isDefault = QLatin1String(test.key) == QLatin1String("news.example");
            QCOMPARE(screen->defaultButton()->toolTip(),
                     isDefault ? Strings::text(QStringLiteral("UcSettingsDomainsHome_AlreadyDefault")) : QString());
            QVERIFY2(screen->removeButton()->isEnabled() == test.remove, test.key);
            QVERIFY2(screen->renewButton()->isEnabled() == test.renew, test.key);
        }
        // Renewing and buying are steps of the tab itself.
        model.select("zeta.example");
        QTest::mouseClick(screen->renewButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::Renewal);
        QCOMPARE(screen->shownStep()->objectName(), QStringLiteral("domainsRenewal"));
        // Back at the home page first, because the buy button belongs to it.
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QTest::mouseClick(screen->buyButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::VendorName);
        QCOMPARE(screen->shownStep()->objectName(), QStringLiteral("domainsVendor"));
        // Neither step goes through the navigator; the tab changes its own page.
        QVERIFY(m_navigator.opened.isEmpty());
    }

    // In either language a bought domain's end reads in the interface's one short date,
    // and the tab styles no missing text (each would log an error line).
    void theTabDatesExpiryInItsLanguageAndStylesNoMissingText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("day");
        // The expected day is 400 days after Now: 365 days lead to 16 December 2027, and 35 more
        // to 20 January 2028. A day above 12 makes a swap of day and month visible.
        QTest::newRow("English") << "en"
                                 << "en_US"
                                 << "01/20/2028";
        QTest::newRow("French") << "fr"
                                << "fr_FR"
                                << "20/01/2028";
    }

    void theTabDatesExpiryInItsLanguageAndStylesNoMissingText()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, day);
        // A QLocale made without arguments is a copy of the current default, kept here to be put
        // back.
        const QLocale before;
        // Set before the screen is opened, so the list is built in this language from the start.
        QLocale::setDefault(QLocale(locale));
        Strings::setLanguage(language);
        // Starts before the screen is built, so that errors logged during its construction are
        // caught as well.
        LogCapture log;
        giveDomains({record("zeta.example", Domain::Valid, Now.addDays(400))}, 1);
        const auto screen = openScreen();
        QString expiry;
        for (const Model::Entry& entry : screen->model().entries()) {
            if (entry.key == QStringLiteral("zeta.example"))
                expiry = entry.expiryText;
        }
        // The list's entries are styled when the menu opens, so it is opened once while the log is
        // being captured.
        screen->domainList()->actionOpenMenu();
        grabScreen(screen->domainList()->scrollMenuView(), QStringLiteral("domains_screen_list_") + language);
        screen->domainList()->close();
        const QStringList errors = log.messages(QVLog::Error);
        // Put back before the checks: a failing check leaves the function at once, and the later
        // tests would otherwise run in the wrong language.
        QLocale::setDefault(before);
        Strings::setLanguage(QStringLiteral("en"));
        QCOMPARE(expiry, day);
        // Other error lines are let through; the whole log is printed on failure to help find the
        // text.
        QVERIFY2(errors.filter(QStringLiteral("nil string")).isEmpty(), qPrintable(errors.join(u'\n')));
    }

    void withoutDomainsOnlyTheAccountsDefaultShows()
    {
        const auto screen = openScreen();
        // The single entry is the account's own one, so there is nothing to choose and the list is
        // disabled.
        QCOMPARE(screen->model().entries().size(), 1);
        QCOMPARE(screen->model().state(), Model::Home);
        QVERIFY(!screen->domainList()->isEnabled());
        QVERIFY(!screen->defaultButton()->isEnabled());
        QVERIFY(!screen->removeButton()->isEnabled());
        QVERIFY(screen->alwaysAskBox()->isHidden());
        // Unlike in a tab with domains, opening it does not store "not asking": the choice has no
        // meaning yet and stays unset.
        QVERIFY(!m_campSettings->AlwaysAskDomain().has_value());
        QVERIFY(screen->backButton()->isHidden());
    }

    // A refused always-ask choice leaves the box and the settings as stored, and says so
    // beside the box; the next click, with the settings writable, keeps it.
    void aRefusedAlwaysAskChoiceIsSaidAndLeavesTheBoxAsStored()
    {
        giveDomains({record("news.example", Domain::Valid)});
        Strings::setLanguage(QStringLiteral("fr"));
        const auto screen = openScreen();
        QVERIFY(!screen->alwaysAskBox()->isChecked());
        {
            // Makes the database refuse updates of this table until the block ends. The click
            // after the block therefore meets a writable table again.
            RefusedWrites refused(m_account->repository->databasePath(), QStringLiteral("CampSettings"), "UPDATE");
            // Without this check the test could pass for the wrong reason, or fail in a confusing
            // way, if the refusal was not in place.
            QVERIFY(refused.armed());
            // Clicked near the left edge, on the box itself: the middle of a wide check box can
            // lie beyond its text, where a click does nothing.
            QTest::mouseClick(screen->alwaysAskBox(), Qt::LeftButton, {}, QPoint(8, 8));
            // Stored off the GUI thread: the box goes back once the refusal is there.
            QTRY_VERIFY_WITH_TIMEOUT(!screen->model().isStoringAlwaysAsk(), 30000);
            QVERIFY(!screen->alwaysAskBox()->isChecked());
            // Says just that the choice was not kept; unset and false are both accepted here.
            QVERIFY(m_campSettings->AlwaysAskDomain() != std::optional<bool>(true));
            QCOMPARE(screen->homeFailure()->message(),
                     Strings::text(QStringLiteral("UcSettingsDomainsHome_AlwaysAskFailed")));
            QVERIFY(screen->homeFailure()->isVisible());
            // The larger size is for the picture, which must show the French message in full
            // beside the box.
            screen->view()->resize(1024, 768);
            QVERIFY(!grabScreen(screen->view(), QStringLiteral("domains_always_ask_refused_fr")).isEmpty());
        }
        QTest::mouseClick(screen->alwaysAskBox(), Qt::LeftButton, {}, QPoint(8, 8));
        // The box follows the click at once, while the storing is still under way; the next check
        // waits for the stored value.
        QVERIFY(screen->alwaysAskBox()->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(m_campSettings->AlwaysAskDomain() == std::optional<bool>(true), 30000);
        // A choice that was kept takes the earlier failure message away.
        QVERIFY(screen->homeFailure()->message().isEmpty());
        Strings::setLanguage(QStringLiteral("en"));
    }

    void theDefaultIsStoredAndRemovingItClearsIt()
    {
        giveDomains({record("news.example", Domain::Valid), record("promo.example", Domain::Valid)});
        const auto screen = openScreen();
        Model& model = screen->model();
        model.select("promo.example");
        QTest::mouseClick(screen->defaultButton(), Qt::LeftButton);
        // One click stores three values: the sending domain and the two hosts from its record.
        // They must change together, or new campaigns would mix the hosts of two domains.
        QCOMPARE(m_account->metadata->SendingDomain_ID(), QStringLiteral("promo.example"));
        QCOMPARE(m_account->metadata->TrackingDomain_ID(), QStringLiteral("t.promo.example"));
        QCOMPARE(m_account->metadata->ObjectDomain_ID(), QStringLiteral("img.promo.example"));
        screen->alwaysAskBox()->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_campSettings->AlwaysAskDomain() == std::optional<bool>(true), 30000);

        // A refused removal changes nothing.
        m_account->server.answer("/users/domains/delete", 500, "{}");
        QTest::mouseClick(screen->removeButton(), Qt::LeftButton);
        // The button opens a question first; ok() stands for the person's confirmation.
        QVERIFY(screen->removeSheet());
        screen->removeSheet()->ok();
        // Waits for the end of the request and not for a change, since a refused removal has none
        // to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QCOMPARE(m_account->manager->domains().size(), 2);
        QCOMPARE(m_account->metadata->SendingDomain_ID(), QStringLiteral("promo.example"));

        // Replaces the 500 set above for the same path; the removal can then be tried again on the
        // domain that is still selected.
        m_account->server.answer("/users/domains/delete", 200, "{}");
        QTest::mouseClick(screen->removeButton(), Qt::LeftButton);
        screen->removeSheet()->ok();
        QTRY_VERIFY_WITH_TIMEOUT(m_account->manager->domains().size() == 1, 30000);
        // last() is the accepted try, as the refused one was recorded as well.
        const QJsonObject body = m_account->bodies("/users/domains/delete").last();
        QCOMPARE(body.value("DomainName").toString(), QStringLiteral("promo.example"));
        QCOMPARE(body.value("AccountID").toString(), settingstest::AccountID);
        QCOMPARE(body.value("UserID").toString(), settingstest::UserID);
        // The removed default no longer names the account's default.
        QVERIFY(m_account->metadata->SendingDomain_ID().isEmpty());
        QVERIFY(m_account->metadata->TrackingDomain_ID().isEmpty());
        QVERIFY(m_account->metadata->ObjectDomain_ID().isEmpty());
        // The stored record has to lose the domain too, or it would be back at the next opening.
        QCOMPARE(m_account->manager->store().license->account->domains->size(), 1);
        // The selected domain is gone, so the selection falls back to the account's own entry,
        // whose key is empty.
        QCOMPARE(model.selectedKey(), QString());
    }

    // The service removed the domain, but this computer's record of the account cannot be
    // written (a folder stands where its file goes, the disk is full, its folder is
    // read-only): the list shows the service's answer and the home page says the domains
    // were not saved here, and why.
    void aDomainsRecordThisComputerRefusesIsSaid_data()
    {
        // The number picks the way the record is made unwritable: 0 the folder in its place, 1 a
        // full disk, 2 a read-only folder. It also ends up in the picture's name.
        QTest::addColumn<int>("refusal"); // 0: a folder where the file goes
        QTest::newRow("a folder where the file goes") << 0;
        QTest::newRow("a full disk") << 1;
        QTest::newRow("a read-only folder") << 2;
    }
    void aDomainsRecordThisComputerRefusesIsSaid()
    {
        QFETCH(int, refusal);
        giveDomains({record("news.example", Domain::Valid), record("promo.example", Domain::Valid)});
        // Asked from the sign-in code, so the obstacle is put exactly where the record is written.
        const QString recordPath = AccountSignIn::storeFilePathForLoginId(settingstest::UserID);
        QVERIFY(!recordPath.isEmpty());
        const QString folder = QFileInfo(recordPath).absolutePath();
        std::unique_ptr<SmallFileSystem> disk;
        // The expected cause for the folder row, which has no message of its own. The French text
        // is asked for by name, since the interface is switched to French further down.
        QString cause = Strings::text(QStringLiteral("StorageFailure_Unknown"), QStringLiteral("fr"));
        if (refusal == 0) {
            // The file has to go first, because a folder cannot be made under a name that is
            // taken. Writing the record to that path then fails.
            QFile::remove(recordPath);
            QVERIFY(QDir().mkpath(recordPath));
        } else {
            // A file system of 256 KiB in the record's folder, small enough to be filled quickly
            // and separate from the real disk.
            disk = std::make_unique<SmallFileSystem>(256 * 1024, folder);
            // Not every machine allows the mount; the row is then skipped with its reason instead
            // of failing.
            if (!disk->mounted())
                QSKIP(qPrintable(disk->reason()));
            if (refusal == 1) {
                QVERIFY(disk->fill());
                cause = Strings::text(QStringLiteral("StorageFailure_DiskFull"), QStringLiteral("fr"));
            } else {
                QVERIFY(disk->makeReadOnly());
                // This message has a place for the folder, written with the separators of the
                // platform.
                cause = Strings::text(QStringLiteral("StorageFailure_FolderReadOnly"), QStringLiteral("fr"))
                            .arg(QDir::toNativeSeparators(folder));
            }
        }
        // Runs however the test ends, also after a failed check. Being declared after the disk, it
        // runs before the disk is taken down.
        const auto removeFolder = qScopeGuard([&] {
            if (refusal == 0)
                QDir(recordPath).removeRecursively();
            Strings::setLanguage(QStringLiteral("en"));
        });
        Strings::setLanguage(QStringLiteral("fr"));
        // The obstacle is already there when the screen opens, but a message is expected only
        // after the removal has tried to write.
        const auto screen = openScreen();
        Model& model = screen->model();
        model.select("promo.example");
        m_account->server.answer("/users/domains/delete", 200, "{}");
        QTest::mouseClick(screen->removeButton(), Qt::LeftButton);
        QVERIFY(screen->removeSheet());
        screen->removeSheet()->ok();
        // Waits for the message itself: it can come only after the service has answered and the
        // write has failed.
        QTRY_COMPARE_WITH_TIMEOUT(screen->homeFailure()->message(),
                                  Strings::text(QStringLiteral("UcSettingsDomainsHome_DomainsNotStored")).arg(cause),
                                  30000);
        QVERIFY(screen->homeFailure()->isVisible());
        // The service's answer counts: the domain is gone from the session although the record
        // could not follow.
        QCOMPARE(m_account->manager->domains().size(), 1);
        QCOMPARE(model.state(), Model::Home);
        screen->view()->resize(1024, 768);
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("domains_record_refused_fr_%1").arg(refusal)).isEmpty());

        // The next removal, with the record writable again, takes the message back.
        if (refusal == 0)
            QVERIFY(QDir(recordPath).removeRecursively());
        else if (refusal == 1)
            QVERIFY(QFile::remove(QDir(disk->path()).filePath(QStringLiteral("filler"))));
        else
            QVERIFY(disk->makeWritable());
        // The 200 for the removal path is still in place, so the second removal needs no new
        // answer.
        model.select("news.example");
        QTest::mouseClick(screen->removeButton(), Qt::LeftButton);
        screen->removeSheet()->ok();
        QTRY_VERIFY_WITH_TIMEOUT(screen->homeFailure()->message().isEmpty(), 30000);
        QVERIFY(m_account->manager->domains().isEmpty());
        // In the first row this also shows that a real file now stands where the folder was.
        QVERIFY(QFileInfo(recordPath).isFile());
    }

    // A default the metadata file refuses is said, and new campaigns keep the one stored.
    void aDefaultThisComputerRefusesIsSaidAndNotUsed()
    {
        giveDomains({record("news.example", Domain::Valid), record("promo.example", Domain::Valid)});
        // Put into the session before the screen is opened, so the screen works with this object
        // and not with the account's usual one.
        const auto metadata = std::make_shared<RefusingMetadata>(settingstest::AccountID);
        m_account->manager->setSessionObject(&StoreManager::SessionObjects::mainMetadata,
                                             std::static_pointer_cast<MainMetadata>(metadata));
        const auto screen = openScreen();
        screen->model().select("promo.example");
        // Switched on after the opening, so the click on the default button is the write that
        // fails.
        metadata->refuses = true;
        QTest::mouseClick(screen->defaultButton(), Qt::LeftButton);
        // Readable at once, as the default is written during the click. The cause is the general
        // one: the system's own text given by the fake is not passed on to the person.
        QCOMPARE(screen->homeFailure()->message(),
                 Strings::text(QStringLiteral("UcSettingsDomainsHome_DefaultNotStored"))
                     .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        // No default had been stored before, so "unchanged" means empty here, for the two hosts as
        // well. A value left in memory after the failed write would be used by new campaigns.
        QVERIFY(AccountDomains::defaultDomain(*m_account->manager).isEmpty());
        QVERIFY(metadata->TrackingDomain_ID().isEmpty());
        QVERIFY(metadata->ObjectDomain_ID().isEmpty());
        grabScreen(screen->view(), QStringLiteral("domains_default_refused"));

        metadata->refuses = false;
        // The same domain is still selected, and the button is still enabled because the refused
        // default was not taken as set.
        QTest::mouseClick(screen->defaultButton(), Qt::LeftButton);
        QVERIFY(screen->homeFailure()->message().isEmpty());
        QCOMPARE(AccountDomains::defaultDomain(*m_account->manager), QStringLiteral("promo.example"));
    }

    void aSubdomainIsDelegatedThroughTheScreen()
    {
        const auto screen = openScreen();
        Model& model = screen->model();
        QTest::mouseClick(screen->ownDomainButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::OwnDomainMode);
        QTest::mouseClick(screen->delegationPickButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::DelegationSubdomain);

        // Names that are no subdomain show the field's error and go nowhere.
        for (const char* typed : {"a/b.example.com", "news example.com", "example.com"}) {
            // keyClicks() adds to what is there, so the field is emptied before each name.
            screen->subdomainField()->clear();
            QTest::keyClicks(screen->subdomainField(), QString::fromLatin1(typed));
            QTest::mouseClick(screen->subdomainCheckButton(), Qt::LeftButton);
            // The check is done on the spot, without asking the service. The three names fail
            // differently: a forbidden slash, a space, and a plain domain with no part before it.
            QCOMPARE(int(model.subdomainMark()), int(Model::Mark::Refused));
            QVERIFY2(!screen->delegationNextButton()->isEnabled(), typed);
            QVERIFY2(screen->delegationTxtText()->isHidden(), typed);
        }
        // The field still holds "example.com", the last name of the loop. It is well formed, so
        // the step is refused without marking the field as wrong.
        QVERIFY(screen->subdomainField()->isError() == false); // "example.com" is a domain name
        screen->subdomainField()->clear();
        QTest::keyClicks(screen->subdomainField(), QStringLiteral("a/b.example.com"));
        QTest::mouseClick(screen->subdomainCheckButton(), Qt::LeftButton);
        QVERIFY(screen->subdomainField()->isError());

        screen->subdomainField()->clear();
        QTest::keyClicks(screen->subdomainField(), QStringLiteral("news.example.com"));
        QTest::mouseClick(screen->subdomainCheckButton(), Qt::LeftButton);
        QVERIFY(!screen->subdomainField()->isError());
        QVERIFY(screen->delegationNextButton()->isEnabled());
        // The hash covers the account's id and the subdomain's first part alone, "news". The
        // set-up by hand below hashes the whole domain name instead.
        const QString txt = upperSha1(settingstest::AccountID + "news");
        // The record belongs to the parent domain: for news.example.com it is to be placed at
        // example.com.
        QCOMPARE(screen->delegationTxtText()->toPlainText(), QStringLiteral("example.com IN TXT \"%1\"").arg(txt));
        // Typing again takes the record away until the next check.
        QTest::keyClick(screen->subdomainField(), Qt::Key_Backspace);
        QVERIFY(!screen->delegationNextButton()->isEnabled());
        // Backspace left "news.example.co"; this letter makes it news.example.com again. The check
        // has to be repeated although the name is the same as before.
        QTest::keyClicks(screen->subdomainField(), QStringLiteral("m"));
        QTest::mouseClick(screen->subdomainCheckButton(), Qt::LeftButton);
        QTest::mouseClick(screen->delegationNextButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::DelegationNameServers);
        // Names the part before the parent domain, "news", since these lines go into the parent's
        // own zone.
        QVERIFY(model.nameServerRecords().startsWith("news IN NS "));

        // A TXT record not found: its message, and nothing else sent.
        m_account->server.answer("/re/api/domains/check/txt", 200, R"({"status": "NOT ACCEPTED"})");
        // The saving runs in steps, the TXT record first. An answer that is not accepted must stop
        // it before the delegation is created.
        QTest::mouseClick(screen->delegationSaveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QCOMPARE(model.delegationError(), QStringLiteral("UcSettingsDomainsOwn_CheckTxtConfiguration"));
        QVERIFY(!screen->delegationErrorText()->isHidden());
        QVERIFY(!requestedPaths().contains("/re/api/domains/news.example.com/create/delegation"));
        QCOMPARE(model.state(), Model::DelegationNameServers);

        m_account->server.answer("/re/api/domains/check/txt", 200, Accepted);
        m_account->server.answer("/re/api/domains/news.example.com/create/delegation", 200, Accepted);
        m_account->server.answer("/users/domains", 200,
                                 R"({"Id": "news.example.com", "ImgDomainName": "img.news.example.com",
                                     "TrackingDomainName": "eye.news.example.com", "LastCheck": "20261216T090000Z"})");
        QTest::mouseClick(screen->delegationSaveButton(), Qt::LeftButton);
        // The answers for the three paths were set up before the click, because the model goes
        // from one request to the next by itself.
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), Model::DelegationSaved, 30000);
        const QJsonObject txtBody = m_account->bodies("/re/api/domains/check/txt").last();
        // The TXT record is looked for at the parent domain, where the person was told to place
        // it.
        QCOMPARE(txtBody.value("domainName").toString(), QStringLiteral("example.com"));
        QCOMPARE(txtBody.value("txt").toString(), txt);
        QCOMPARE(txtBody.value("licenseId").toString(), QStringLiteral("lic-settings"));
        // Here the whole subdomain is named, unlike in the TXT check, which was sent for its
        // parent.
        const QJsonObject saved = m_account->bodies("/users/domains").last();
        QCOMPARE(saved.value("Validity").toInt(), 6);
        QCOMPARE(saved.value("DomainName").toString(), QStringLiteral("news.example.com"));
        QCOMPARE(saved.value("TrackingDomain").toString(), QStringLiteral("eye.news.example.com"));
        QCOMPARE(saved.value("ImgDomain").toString(), QStringLiteral("img.news.example.com"));
        grabScreen(screen->view(), QStringLiteral("own_domain_delegation"));

        // Back home, the new domain is listed and selected; no request ever named the
        // refused names.
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        // The account has no domain credits in this test, hence Home and not HomeWithCredits.
        QCOMPARE(model.state(), Model::Home);
        QCOMPARE(model.selectedKey(), QStringLiteral("news.example.com"));
        QCOMPARE(m_account->manager->domains().size(), 1);
        QCOMPARE(m_account->manager->domains().first()->validity(), Domain::DelegationRequested);
        // Goes through the requests of the whole test, bodies and paths, as a refused name could
        // slip into either.
        for (const RecordingServer::Request& request : m_account->server.requests())
            QVERIFY2(!request.body.contains("a/b") && !request.path.contains("a/b"), qPrintable(request.path));
    }

    void aDomainIsConfiguredByHandThroughTheScreen()
    {
        const auto screen = openScreen();
        Model& model = screen->model();
        // Called on the model directly; the button for this step is already covered by the
        // delegation test.
        model.chooseOwnDomain();
        QTest::mouseClick(screen->manualPickButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::ManualDomain);
        QTest::keyClicks(screen->manualDomainField(), QStringLiteral("a/b.example.org"));
        QTest::mouseClick(screen->manualCheckButton(), Qt::LeftButton);
        QVERIFY(screen->manualDomainField()->isError());
        QVERIFY(!screen->manualNextButton()->isEnabled());
        screen->manualDomainField()->clear();
        QTest::keyClicks(screen->manualDomainField(), QStringLiteral("mail.example.org"));
        QTest::mouseClick(screen->manualCheckButton(), Qt::LeftButton);
        // Both the record's place and the hashed text use the whole name, mail.example.org, with
        // no split into a part and its parent.
        QCOMPARE(model.manualTxtRecord(), QStringLiteral("mail.example.org IN TXT \"%1\"")
                                              .arg(upperSha1(settingstest::AccountID + "mail.example.org")));
        QTest::mouseClick(screen->manualNextButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::ManualHosts);

        // The same host twice: both fields say so once edited, and nothing can be sent.
        QTest::keyClicks(screen->trackingField(), QStringLiteral("t"));
        // Qt emits this on Return or when the field loses focus, which keyClicks() does not cause,
        // so the signal is sent by hand.
        emit screen->trackingField()->editingFinished();
        QTest::keyClicks(screen->imageField(), QStringLiteral("t"));
        emit screen->imageField()->editingFinished();
        // The two hosts must differ. The error shows on both fields, since either one can be
        // changed to solve it.
        QCOMPARE(screen->trackingField()->errorMessage(),
                 Strings::text(QStringLiteral("UcSettingsDomainsOwn_NewDomainName")));
        QCOMPARE(screen->imageField()->errorMessage(),
                 Strings::text(QStringLiteral("UcSettingsDomainsOwn_NewDomainName")));
        QVERIFY(!screen->manualSaveButton()->isEnabled());
        // Only the image host is changed, yet both errors must go: the fields are judged together.
        screen->imageField()->clear();
        QTest::keyClicks(screen->imageField(), QStringLiteral("i"));
        QVERIFY(!screen->imageField()->isError());
        QVERIFY(!screen->trackingField()->isError());
        QVERIFY(screen->manualSaveButton()->isEnabled());

        // The service finds no SPF record: its message, nothing saved, the step kept.
        m_account->server.answer("/re/api/domains/check/txt", 200, Accepted);
        m_account->server.answer(
            "/re/api/domains/mail.example.org/configuration/check", 400,
            R"({"tarvonelMessage": {"spfDomain": false, "dkimDomain": false, "tkDomain": true, "imgDomain": true}})");
        QTest::mouseClick(screen->manualSaveButton(), Qt::LeftButton);
        // The flag is false until this answer arrives, so it can be waited for directly.
        QTRY_VERIFY_WITH_TIMEOUT(model.isBadConfiguration(), 30000);
        // SPF and DKIM are both reported as missing, but one reason is shown, and SPF comes before
        // DKIM.
        QCOMPARE(model.badConfigurationReason(), QStringLiteral("UcSettingsDomainsOwn_BadConfigurationSpf"));
        QVERIFY(!screen->manualErrorText()->isHidden());
        // The text goes on after the reason, so its beginning is compared.
        QVERIFY(screen->manualErrorText()->attributedStringValue().string().startsWith(
            Strings::text(QStringLiteral("UcSettingsDomainsOwn_BadConfigurationSpf"))));
        QVERIFY(m_account->bodies("/users/domains").isEmpty());
        QCOMPARE(model.state(), Model::ManualHosts);
        grabScreen(screen->view(), QStringLiteral("own_domain_spf_failure"));

        // Answered but not accepted: the bad-configuration message too, nothing saved.
        m_account->server.answer("/re/api/domains/mail.example.org/configuration/check", 200,
                                 R"({"status": "REFUSED"})");
        QTest::mouseClick(screen->manualSaveButton(), Qt::LeftButton);
        // The bad-configuration flag is still set from the answer before, so waiting for it would
        // end too early. The end of the request is the thing to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QVERIFY(model.isBadConfiguration());
        // This answer says nothing about single records, so the SPF reason from before must not
        // stay on the page.
        QVERIFY(model.badConfigurationReason().isEmpty());
        QVERIFY(m_account->bodies("/users/domains").isEmpty());

        m_account->server.answer("/re/api/domains/mail.example.org/configuration/check", 200, Accepted);
        m_account->server.answer("/users/domains", 200, R"({"Id": "mail.example.org"})");
        QTest::mouseClick(screen->manualSaveButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), Model::ManualSaved, 30000);
        const QJsonObject saved = m_account->bodies("/users/domains").last();
        QCOMPARE(saved.value("Validity").toInt(), 1);
        // The field held "t" alone; the domain is added to it, giving t.mail.example.org.
        QCOMPARE(saved.value("TrackingDomain").toString(), QStringLiteral("t.mail.example.org"));
        QCOMPARE(saved.value("ImgDomain").toString(), QStringLiteral("i.mail.example.org"));
        QCOMPARE(m_account->manager->domains().size(), 1);
        // The service's answer carried an Id and no hosts, so the listed domain must have kept the
        // ones that were typed.
        QCOMPARE(m_account->manager->domains().first()->effectiveTrackingDomain(),
                 QStringLiteral("t.mail.example.org"));
        grabScreen(screen->view(), QStringLiteral("own_domain_by_hand"));
    }

    void backGoesOneStepAtATime()
    {
        // No domains but one credit, so the home page reached at the end is HomeWithCredits.
        giveDomains({}, 1);
        const auto screen = openScreen();
        Model& model = screen->model();
        QCOMPARE(model.state(), Model::HomeWithCredits);
        model.chooseOwnDomain();
        model.pickManual();
        model.setManualDomain("mail.example.org");
        model.checkManualDomain();
        // The hosts step is the deepest one of the set-up by hand, so going back from it passes
        // through the steps before it. Moving to it requires a checked domain, hence the call
        // before.
        model.goToHosts();
        // Four clicks for three steps: the last one is made at home and must change nothing.
        const Model::State expected[] = {Model::ManualDomain, Model::OwnDomainMode, Model::HomeWithCredits,
                                         Model::HomeWithCredits};
        for (Model::State state : expected) {
            QTest::mouseClick(screen->backButton(), Qt::LeftButton);
            QCOMPARE(model.state(), state);
        }
        // Going back kept what was typed.
        QCOMPARE(model.manualDomainText(), QStringLiteral("mail.example.org"));
    }

    // Opened from a campaign, the home offers the way back to it with the back arrow's
    // image; opened from the settings, it does not.
    void theWayBackToTheCampaignShowsWhenACampaignOpenedTheTab_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void theWayBackToTheCampaignShowsWhenACampaignOpenedTheTab()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        giveDomains({record("zeta.example", Domain::Valid, Now.addDays(90))});
        const auto screen = openScreen();
        PointingHandCursorButton* back = screen->returnCampaignButton();
        // The button exists from the start and is just hidden, so opening the tab from the
        // settings needs no further call.
        QVERIFY(back && !back->isVisible());
        int wentBack = 0;
        // The screen keeps the callback until the click, so the counter it refers to has to live
        // as long as that.
        screen->showReturnCampaignButton(true, [&wentBack] { ++wentBack; });
        QVERIFY(back->isVisible());
        // A button without its image would still be visible and pass the check above, so the image
        // is looked at separately.
        QVERIFY(!back->image().isNull());
        QVERIFY(!screen->backButton()->image().isNull());
        grabScreen(screen->view(), QStringLiteral("domains_back_to_campaign_") + language);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(wentBack, 1);
        // Without a callback, as there is nothing left to go back to.
        screen->showReturnCampaignButton(false);
        QVERIFY(!back->isVisible());
        Strings::setLanguage(QStringLiteral("en"));
    }

    // A person buys a domain and renews a bought one without leaving the tab, in
    // either language; a picture of each step at the window's smallest size.
    void aDomainIsBoughtAndRenewedInTheTab_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void aDomainIsBoughtAndRenewedInTheTab()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        LogCapture log;
        domainshop::Figures figures;
        figures.domains = {record("zeta.example", Domain::Valid, QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC))};
        figures.credits = 2;
        // Used in place of giveDomains(), because buying also needs the shops with their endings,
        // the currency and the card.
        domainshop::give(*m_account, figures);
        const auto screen = openScreen();
        screen->view()->resize(1024, 768);
        Model& model = screen->model();
        // Each picture is named after its step and language, such as domains_buy_order_fr. A
        // failed check in here leaves just the lambda, though the test is still marked as failed.
        const auto grab = [&](const char* step) {
            QVERIFY(!grabScreen(screen->view(), QStringLiteral("domains_%1_%2").arg(QLatin1String(step), language))
                         .isEmpty());
        };

        QTest::mouseClick(screen->buyButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::VendorName);
        QVERIFY(!screen->backButton()->isHidden());
        QVERIFY(!screen->availabilityButton()->isEnabled());
        // The order part stays hidden until the service has called the name free.
        QVERIFY(screen->orderPanel()->isHidden());
        QTest::keyClicks(screen->vendorNameField(), QStringLiteral("a_b"));
        QVERIFY(screen->vendorNameField()->isError());
        QVERIFY(!screen->availabilityButton()->isEnabled());
        grab("buy_name_error");

        // Taken: said, and no order offered.
        screen->vendorNameField()->clear();
        QTest::keyClicks(screen->vendorNameField(), QStringLiteral("Taken"));
        // The field itself shows the lower-cased name, so the person sees what will be asked about
        // and ordered.
        QCOMPARE(screen->vendorNameField()->text(), QStringLiteral("taken"));
        QVERIFY(!screen->vendorNameField()->isError());
        // The chosen ending depends on the currency of the system running the test, so it is read
        // from the model and not written out.
        m_account->server.answer("/re/api/domains/taken" + model.topLevelDomain() + "/availability", 200, "false",
                                 "text/plain");
        QTest::mouseClick(screen->availabilityButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QVERIFY(!screen->availabilityText()->isHidden());
        QCOMPARE(screen->availabilityText()->attributedStringValue().string(),
                 Strings::text(QStringLiteral("UcSettingsDomainsPurchase_AlreadyExists")));
        QVERIFY(screen->orderPanel()->isHidden());
        grab("buy_taken");

        // Free: the order, refused once, then accepted.
        screen->vendorNameField()->clear();
        QTest::keyClicks(screen->vendorNameField(), QStringLiteral("atelier"));
        const QString bought = QStringLiteral("atelier") + model.topLevelDomain();
        m_account->server.answer("/re/api/domains/" + bought + "/availability", 200, "true", "text/plain");
        QTest::mouseClick(screen->availabilityButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), Model::VendorOrder, 30000);
        QVERIFY(!screen->orderPanel()->isHidden());
        // With 2 credits the plural text is expected, with the number filled in.
        QCOMPARE(screen->orderDescription()->attributedStringValue().string(),
                 Strings::text(QStringLiteral("UcSettingsDomainsPurchase_UseDomainCredit_plural")).arg(2));
        grab("buy_order");
        m_account->server.answer("/re/api/domains/" + bought, 409, R"({"Message": "The domain is not free"})");
        QTest::mouseClick(screen->orderButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QVERIFY(!screen->orderError()->isHidden());
        // The message names the domain, so the person knows which purchase failed.
        QVERIFY(screen->orderError()->attributedStringValue().string().contains(bought));
        // After a refusal both ways stay open: trying the order again, or leaving the step.
        QVERIFY(screen->orderButton()->isEnabled());
        QVERIFY(screen->backButton()->isEnabled());
        // The session still holds zeta.example alone; the refused name was not added.
        QCOMPARE(m_account->manager->domains().size(), 1);
        grab("buy_order_refused");

        m_account->server.answer("/re/api/domains/" + bought, 200, R"({"Code": 0})");
        // A copy of the first figures, changed step by step so that it follows the service: first
        // the new domain with one credit left, later the new expiry with none.
        domainshop::Figures after = figures;
        after.domains.append(record(bought, Domain::Invalid, Now.addYears(1)));
        after.credits = 1;
        // Has to stand before the click, since an accepted order goes straight on to read the
        // account again.
        domainshop::answerRefresh(*m_account, after);
        QTest::mouseClick(screen->orderButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), Model::OrderDone, 30000);
        QCOMPARE(screen->shownStep()->objectName(), QStringLiteral("domainsPaid"));
        QVERIFY(screen->paidTitle()->attributedStringValue().string().contains(bought));
        grab("buy_done");

        // Home: the bought domain is listed and selected.
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::HomeWithCredits);
        // The purchase moves the selection to the new domain. The renewal below therefore has to
        // pick zeta.example itself.
        QCOMPARE(model.selectedKey(), bought);
        // The account's own entry, zeta.example and the bought domain.
        QCOMPARE(model.entries().size(), 3);

        // The renewal of the domain that ends soon.
        screen->selectedItem([&] {
            screen->domainList()->selectItemWithKey(QStringLiteral("zeta.example"));
            return screen->domainList();
        }());
        QTest::mouseClick(screen->renewButton(), Qt::LeftButton);
        QCOMPARE(model.state(), Model::Renewal);
        QCOMPARE(screen->renewalContent()->attributedStringValue().string(),
                 Strings::text(QStringLiteral("UcSettingsDomainsRenew_InfoContentRenew")));
        grab("renew");
        // Neither the status nor the body is usable, and the person still gets a readable message.
        m_account->server.answer("/re/api/domains/zeta.example/renew", 500, "<html>garbled");
        QTest::mouseClick(screen->renewalButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QVERIFY(!screen->renewalError()->isHidden());
        QVERIFY(screen->renewalError()->attributedStringValue().string().contains(QStringLiteral("zeta.example")));
        grab("renew_refused");
        m_account->server.answer("/re/api/domains/zeta.example/renew", 200, R"({"Code": 0})");
        // Position 0 is zeta.example, as the bought domain was appended after it. The new expiry
        // is one year after the old one, 1 January 2028.
        after.domains.replace(
            0, record("zeta.example", Domain::Valid, QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC)));
        after.credits = 0;
        domainshop::answerRefresh(*m_account, after);
        QTest::mouseClick(screen->renewalButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(model.state(), Model::RenewalDone, 30000);
        QVERIFY(screen->paidTitle()->attributedStringValue().string().contains(QStringLiteral("zeta.example")));
        grab("renew_done");
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        // The two credits are spent, one on the order and one on the renewal, so it is Home
        // without credits.
        QCOMPARE(model.state(), Model::Home);

        const QStringList errors = log.messages(QVLog::Error);
        // Set back before the last checks, so a failure there does not leave French to the tests
        // that follow.
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY2(errors.filter(QStringLiteral("nil string")).isEmpty(), qPrintable(errors.join(u'\n')));
        // With credits at hand the whole way stays in the tab: no other page and no web shop was
        // opened.
        QVERIFY(m_navigator.opened.isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    // Without a domain credit the tab sends nothing: a card on file buys domain credits,
    // otherwise the web shop's page opens.
    void withoutACreditTheTabHandsOverThePayment()
    {
        domainshop::Figures figures;
        figures.domains = {record("zeta.example", Domain::Valid, QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC))};
        // The card of the default figures is left in place, so the first click below takes the way
        // of buying domain credits.
        figures.credits = 0;
        domainshop::give(*m_account, figures);
        const auto screen = openScreen();
        Model& model = screen->model();
        model.select(QStringLiteral("zeta.example"));
        QTest::mouseClick(screen->renewButton(), Qt::LeftButton);
        // Without a credit the button's title offers an order and not the use of a credit.
        QCOMPARE(screen->renewalButton()->attributedTitle().string(),
                 Strings::text(QStringLiteral("UcSettingsDomainsRenew_Order")));
        QTest::mouseClick(screen->renewalButton(), Qt::LeftButton);
        QCOMPARE(m_navigator.opened.size(), 1);
        QCOMPARE(m_navigator.opened.first().first, Navigator::Destination::BuyDomainCredits);

        figures.card.reset();
        // The account changes while the screen stands at the renewal step. The next click must
        // follow the new state, although the screen is not opened again.
        domainshop::give(*m_account, figures);
        QTest::mouseClick(screen->renewalButton(), Qt::LeftButton);
        // A single page is opened, the one of the shop in the account's currency, EUR.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://shop.example/domains?c=EUR&n=a%20b"));
        // The payment happens elsewhere and its outcome is not known here, so the step does not
        // move on to RenewalDone.
        QCOMPARE(model.state(), Model::Renewal);
        // Gives the event loop time to deliver a renewal request, so that the empty list below
        // means something.
        QTest::qWait(50);
        QVERIFY(domainshop::requestsTo(*m_account, "/re/api/domains/zeta.example/renew").isEmpty());
    }
};

// The tests need an application object with widgets, which this macro creates. The moc include
// after it belongs to the Q_OBJECT class defined in this source file.
QTEST_MAIN(tst_DomainsScreen)
#include "tst_DomainsScreen.moc"
