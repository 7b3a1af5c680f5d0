// The campaign settings page on fixture campaigns, without the campaign screen: what
// leaving the page stores, the tracking boxes, the analytics defaults, the sending
// domain row, the read-only lock of a campaign that is no longer a draft, and the
// blacklists read off the GUI thread.
#include "CampaignFixture.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "GuiThreadStatementsFail.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"
#include "TemporaryHome.h"
#include "ui/campaign/DomainChoiceRequest.h"

#include "campaignmanager/CampaignAnalyticsDefaults.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "html/SystemMergeTag.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/settings/CampaignSettingsRules.h"
#include "ui/campaign/settings/CampaignSettingsViewController.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/kit/Button.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/kit/TextField.h"
#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {

// The fixtures, the index, the blacklists and the session entities all use this one ID; data
// written under another would not be found by the page.
const QString kAccount = QStringLiteral("acc-1");

// Records what the page asks of the campaign screen.
struct ScreenDelegate : CampaignCreationDelegate
{
    // Counts the requests so that tests can check silence as well as activity, down to the exact
    // number where a campaign is locked.
    int refreshes = 0;
    void refreshMenu() override { ++refreshes; }
};

// Builds the domain through its JSON reader. In the tests below, validity 1 is a usable domain and
// 2 one shown as expired.
std::shared_ptr<Domain> domain(const QString& name, qint64 validity)
{
    return Domain::fromJsonObject(QJsonObject{{QStringLiteral("Id"), name}, {QStringLiteral("Validity"), validity}});
}

// Every value of the metadata, to tell whether anything was written.
QVariantMap snapshot(const CampaignMetadata& metadata)
{
    // Unset keys are stored too, as invalid variants, so a value that goes from unset to false
    // shows up as a difference. That matters for the analytics choice of a sent campaign.
    QVariantMap values;
    for (const QString& key : metadata.getOrderedKeys())
        values.insert(key, metadata.value(key));
    return values;
}

// Writes entries into a blacklist's database: unsubscribers and complaints.
bool seedBlacklist(const QString& blacklistID, const QStringList& unsubscribers, const QStringList& complaints)
{
    const auto entry = [](auto made, const QString& address) {
        const qsizetype at = address.indexOf(u'@');
        made->setObject(address.left(at), QStringLiteral("LocalPart"));
        made->setObject(address.mid(at + 1), QStringLiteral("Domain"));
        made->setObject(QDateTime::currentDateTimeUtc(), QStringLiteral("CreationDate"));
        return made;
    };
    BlacklistRepository store(blacklistID, kAccount);
    BlacklistRepository::Unsubscribers live;
    for (const QString& address : unsubscribers)
        live.append(entry(std::make_shared<BlacklistUnsubscriberEntity>(), address));
    BlacklistRepository::Complaints abuse;
    for (const QString& address : complaints)
        abuse.append(entry(std::make_shared<BlacklistComplaintEntity>(), address));
    // Stops at the first failure: complaints are not written if the unsubscribers could not be.
    // Either list may be empty.
    return store.insertOrReplaceUnsubscribers(live) && store.insertOrReplaceComplaints(abuse);
}

// The window with the chooser's open menu (a pop-up window of its own) drawn where it
// stands.
QString grabWithMenu(QWidget* window, TokenScrollButton* chooser, const QString& name)
{
    // Grabbing a widget leaves out other top-level windows, so an open pop-up has to be painted on
    // separately. If the menu belongs to this same window it is already in the shot, and the
    // condition skips it.
    QPixmap shot = window->grab();
    if (QWidget* menu = chooser->scrollButton()->scrollMenuView()->window(); menu && menu != window) {
        QPainter painter(&shot);
        // The menu's origin goes to global coordinates and back into those of the window, so the
        // picture shows the menu where it stands on screen. The painter ends with this block,
        // before the pixmap is saved.
        painter.drawPixmap(window->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    const QString folder = qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    // An empty string means the picture was not written, which is what the callers test for.
    return shot.save(path) ? path : QString();
}

} // namespace

// Tests the settings page alone, with ScreenDelegate in place of the campaign screen. init() fills
// a session with the account's settings, openCampaign() writes a campaign to disk and loads it,
// and page() builds the page on both. Controls act through their real buttons, and most values
// reach the metadata only at viewWillDisappear(), which a test calls to leave the page.
class tst_CampaignSettingsPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    // Made anew by each openCampaign(), so reopen() searches the index built after the latest
    // campaign was written.
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<StoreManager> m_store;
    // This and the two below are the same objects the session holds. A test changes them after
    // init() and before page(), and the page sees the change.
    std::shared_ptr<MainUserSettingEntity> m_user;
    std::shared_ptr<MainCampSettingsEntity> m_defaults;
    std::shared_ptr<MainMetadata> m_main;
    // A member and not a local, because pages receive its address and must not outlive it.
    ScreenDelegate m_screen;

    // A fixture campaign, changed by `edit` and saved, then opened as the screen opens it.
    std::shared_ptr<CampaignManager> openCampaign(const QString& name,
                                                  const std::function<void(CampaignMetadata&)>& edit = {})
    {
        campaignfixture::FixtureSend sendA;
        campaignfixture::FixtureSend sendB;
        sendB.kind = 3;
        auto metadata = campaignfixture::writeCampaign(kAccount, name, {sendA, sendB});
        if (!metadata)
            return nullptr;
        // Applied and saved before the index exists, so the campaign loaded afterwards comes from
        // disk with these values. A failed save gives null rather than a campaign without the
        // edit.
        if (edit) {
            edit(*metadata);
            if (!metadata->saveToMetadata())
                return nullptr;
        }
        // Built after the write, since it has to find the new campaign in the folder. Campaigns
        // written earlier in the same test are still there, which the duplicate name check relies
        // on.
        m_index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, kAccount),
                                                    CampaignManager::itemClass());
        m_store->setSessionObject(&StoreManager::SessionObjects::campaignIndexer, m_index);
        return reopen(metadata->getID());
    }

    std::shared_ptr<CampaignManager> reopen(const QString& campaignID)
    {
        const auto entry = m_index->objectForKey(campaignID);
        // Held under the name "test"; whoever gives the campaign back to the index must use the
        // same retainer. An unknown ID or an object of another class ends as null.
        auto campaign =
            entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test"))) : nullptr;
        // Send settings in memory when the fixture has none: the page writes both.
        if (campaign && !campaign->sendConfigurationA())
            campaign->setSendConfigurationA(std::make_shared<CampaignSendSettingEntity>());
        if (campaign && !campaign->sendConfigurationB())
            campaign->setSendConfigurationB(std::make_shared<CampaignSendSettingEntity>());
        return campaign;
    }

    // The page as the campaign screen shows it; its blacklists, read off the GUI thread,
    // in place unless told not to wait for them.
    std::shared_ptr<CampaignSettingsViewController> page(const std::shared_ptr<CampaignManager>& campaign,
                                                         Screen* container = nullptr, bool waitForBlacklists = true)
    {
        auto page = std::make_shared<CampaignSettingsViewController>(m_store, campaign, container);
        // Set before the page appears, so requests made while it sets itself up are counted as
        // well.
        page->setDelegate(&m_screen);
        page->view()->resize(1000, 760);
        page->viewDidAppear();
        if (waitForBlacklists)
            // A page whose blacklists never came fails the checks that follow.
            (void)QTest::qWaitFor([&page] { return page->blacklistsRead(); }, 20000);
        return page;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        Store store;
        m_store = std::make_shared<StoreManager>(store);
        m_user = std::make_shared<MainUserSettingEntity>(kAccount);
        m_defaults = std::make_shared<MainCampSettingsEntity>();
        // With no domain to ask about, the sending domain row stays out of the way; the domain
        // tests turn this on themselves.
        m_defaults->setAlwaysAskDomain(false);
        m_main = std::make_shared<MainMetadata>(kAccount);
        m_store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, m_user);
        m_store->setSessionObject(&StoreManager::SessionObjects::mainCampSettingsEntity, m_defaults);
        m_store->setSessionObject(&StoreManager::SessionObjects::mainMetadata, m_main);
        // The count starts at zero for each test, while the delegate stays the same object.
        m_screen = {};
    }
    void cleanup()
    {
        m_index.reset();
        m_store.reset();
        m_home.reset();
    }

    void setUpShowsTheCampaign()
    {
        // One real blacklist and one ID that belongs to none, so a single page shows both
        // outcomes.
        auto other = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Competitors"));
        QVERIFY(other);
        const auto campaign = openCampaign(QStringLiteral("Spring sale"), [&](CampaignMetadata& m) {
            m.setTextualContentKind(1);
            m.setBlacklists({QStringLiteral("gone-blacklist"), other->getID()});
        });
        QVERIFY(campaign);
        const auto settings = page(campaign);

        QCOMPARE(settings->titleField()->text(), QStringLiteral("Spring sale"));
        QVERIFY(settings->titleField()->hasSelectedText());
        // HTML alone shows as HTML and text.
        QVERIFY(settings->htmlAndTextRadio()->state());
        QCOMPARE(settings->currentMessageType(), 0);
        // A blacklist that no longer exists is dropped; the one that exists stays.
        QCOMPARE(settings->blacklistChooser()->selectedTokens().size(), 1);
        // A token's key is the blacklist's ID; its title is only for display. The stored choice is
        // rebuilt from the keys.
        QCOMPARE(settings->blacklistChooser()->selectedTokens().first().key.toString(), other->getID());
        QCOMPARE(settings->utmCampaignField()->stringValue(), SystemMergeTag::campaignNameTag());
        QVERIFY(campaign->metadata()->NeedWebCopy());

        grabScreen(settings->view(), QStringLiteral("campaign_settings_page"));
    }

    // The blacklists' chooser lists their names from their metadata: a count of each
    // blacklist's database, opened on the GUI thread, froze the opening of every
    // campaign for as long as the disk took to answer.
    void theBlacklistsChooserReadsNoDatabase()
    {
        auto other = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Competitors"));
        QVERIFY(other);
        const auto campaign = openCampaign(QStringLiteral("Spring sale"),
                                           [&](CampaignMetadata& m) { m.setBlacklists({other->getID()}); });
        QVERIFY(campaign);
        std::shared_ptr<CampaignSettingsViewController> settings;
        {
            // Covers only the building of the page and the wait for its blacklists. The fixtures
            // above are written outside it, because they may use a database on the GUI thread.
            const GuiThreadStatementsFail noStatements;
            settings = page(campaign);
        }
        QCOMPARE(settings->blacklistChooser()->selectedTokens().size(), 1);
        QCOMPARE(settings->blacklistChooser()->selectedTokens().first().title, QStringLiteral("Competitors"));
    }

    void withoutBlacklistsTheDefaultOneIsSelectedUnderItsInterfaceName()
    {
        const auto campaign = openCampaign(QStringLiteral("Plain"));
        const auto settings = page(campaign);
        const auto selected = settings->blacklistChooser()->selectedTokens();
        QCOMPARE(selected.size(), 1);
        // A campaign that has chosen nothing is shown with the default blacklist, and its title is
        // the translated name rather than one read from metadata.
        QCOMPARE(selected.first().key.toString(), QString::fromLatin1(CampaignSettingsRules::DefaultBlacklistID));
        QCOMPARE(selected.first().title, Strings::text(QStringLiteral("Blacklist_Default_Name")));
    }

    void leavingStoresEverySetting()
    {
        // The preview and analytics options appear only if the account has them; without these two
        // lines the inbox test and analytics boxes clicked below would not be offered.
        m_user->setPreviewActivated(true);
        m_user->setGoogleAnalyticsActivated(true);
        const auto campaign =
            openCampaign(QStringLiteral("Autumn"), [](CampaignMetadata& m) { m.setMonitorEvents(3); });
        const auto settings = page(campaign);

        settings->titleField()->setText(QStringLiteral("Autumn letter"));
        settings->textOnlyRadio()->click();
        // This box starts ticked, so the click turns authentication off; the check after leaving
        // expects false.
        settings->authenticationButton()->click();
        settings->inboxTestButton()->click();
        settings->googleAnalyticsButton()->click();
        settings->utmSourceField()->setText(QStringLiteral("letter"));
        settings->utmMediumField()->setText(QStringLiteral("mail"));
        settings->utmCampaignField()->setStringValue(QStringLiteral("autumn"));
        // Plays the part of going to another step. All the values changed above are expected in
        // the metadata after this call.
        settings->viewWillDisappear();

        const auto& m = *campaign->metadata();
        QCOMPARE(m.DisplayName(), QStringLiteral("Autumn letter"));
        QCOMPARE(m.TextualContentKind(), 0);
        // No blacklist was chosen, yet leaving writes the default one that the page displayed.
        QCOMPARE(m.Blacklists(), QVariantList{QString::fromLatin1(CampaignSettingsRules::DefaultBlacklistID)});
        QCOMPARE(m.RemoveDuplicate(), true);
        QCOMPARE(m.Authenticated(), false);
        QCOMPARE(m.MonitorEvents(), 2); // text only: the tracking box tracks clicks
        QCOMPARE(m.GoogleAnalyticsActivated(), true);
        QCOMPARE(m.GoogleAnalyticsSource(), QStringLiteral("letter"));
        QCOMPARE(m.GoogleAnalyticsMedium(), QStringLiteral("mail"));
        QCOMPARE(m.GoogleAnalyticsName(), QStringLiteral("autumn"));
        QCOMPARE(m.UseRavensight(), std::optional<bool>(true));
        // Both messages carry their own copy of the content kind and of the analytics parameters,
        // so leaving must write them to A and B as well as to the campaign.
        for (const auto& send : {campaign->sendConfigurationA(), campaign->sendConfigurationB()}) {
            QCOMPARE(send->TextualContentKind(), 0);
            QCOMPARE(send->GoogleAnalyticsActivated(), true);
            QCOMPARE(send->GoogleAnalyticsSource(), QStringLiteral("letter"));
            QCOMPARE(send->GoogleAnalyticsName(), QStringLiteral("autumn"));
        }
        QVERIFY(m_screen.refreshes > 0);
        // Switching analytics on keeps the block offered on later campaigns.
        QCOMPARE(m_user->GoogleAnalyticsActivated(), std::optional<bool>(true));
    }

    // A reopened campaign of an account with blacklists: the page reads them (each one's
    // database, for its counts) off the GUI thread. Until they come the chooser's menu,
    // open or not, offers one row that says so; then it lists each blacklist with its
    // count and the campaign's choice. Pictures in French at 1024x768.
    void blacklistsAreReadOffTheGuiThreadAndFillTheOpenMenu()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // Puts English back even when a failed check returns early; otherwise the tests after it
        // would run in French.
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto rivals = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Concurrents"));
        const auto former = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Anciens clients"));
        QVERIFY(rivals && former);
        // Two unsubscribers and one complaint: the count in the menu adds up both tables, hence "3
        // adresses" further down.
        QVERIFY(seedBlacklist(rivals->getID(), {QStringLiteral("a@rival.fr"), QStringLiteral("b@rival.fr")},
                              {QStringLiteral("c@rival.fr")}));
        QVERIFY(seedBlacklist(former->getID(), {QStringLiteral("d@ancien.fr")}, {}));
        const auto campaign = openCampaign(QStringLiteral("Soldes d'été"),
                                           [&](CampaignMetadata& m) { m.setBlacklists({rivals->getID()}); });
        QVERIFY(campaign);

        // Lives until the end of the test, so the page, the open menu and its refill are all
        // covered. The databases were seeded before it for that reason.
        GuiThreadStatementsFail checked;
        QWidget window;
        window.resize(1024, 768);
        // Does not wait, since the state before the answer is the first thing to check.
        const auto settings = page(campaign, nullptr, false);
        settings->view()->setParent(&window);
        settings->view()->setGeometry(window.rect());
        window.show();
        // The page's own layout of its first turn (queued to the page), not the read's
        // answer: a person cannot open the menu sooner.
        QCoreApplication::sendPostedEvents(settings.get(), QEvent::MetaCall);
        (void)window.grab();
        TokenScrollButton* chooser = settings->blacklistChooser();
        // The events sent so far were limited to the page's own queued calls, so the answer of the
        // reading thread has not been handled yet.
        QVERIFY(!settings->blacklistsRead());
        QCOMPARE(chooser->tokens().size(), 1);
        QCOMPARE(chooser->tokens().first().title, Strings::text(QStringLiteral("UcCampSettings_BlacklistsLoading")));
        // The row that announces the loading is not a blacklist and must never count as a choice.
        QVERIFY(chooser->selectedTokens().isEmpty());
        QTest::mouseClick(chooser->scrollButton(), Qt::LeftButton);
        QVERIFY(chooser->scrollButton()->isOpen());
        // Asks the menu again each time: the rows are replaced when the blacklists arrive, and
        // pointers to the old ones would be of no use.
        const auto rows = [chooser] { return chooser->scrollButton()->scrollMenuView()->buttons(); };
        QCOMPARE(rows().size(), 1);
        QVERIFY(!rows().first()->isEnabled());
        QVERIFY(!grabWithMenu(&window, chooser, QStringLiteral("campaign_settings_blacklists_loading_fr")).isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(settings->blacklistsRead(), 20000);
        // Sorted by name, each with the addresses its database holds.
        QStringList shown;
        for (ScrollMenuButton* row : rows())
            shown << row->attributedTitle().string() + QStringLiteral(" | ") + row->rightTitle().string();
        QCOMPARE(shown, (QStringList{QStringLiteral("Anciens clients | 1 adresse"),
                                     QStringLiteral("Concurrents | 3 adresses")}));
        // The refill happens under an open menu. Closing it would take it away from a person who
        // opened it early.
        QVERIFY(chooser->scrollButton()->isOpen());
        QCOMPARE(chooser->selectedTokens().size(), 1);
        // The campaign's choice is applied once the real rows exist, although nothing was selected
        // while they were loading.
        QCOMPARE(chooser->selectedTokens().first().key.toString(), rivals->getID());
        QVERIFY(!grabWithMenu(&window, chooser, QStringLiteral("campaign_settings_blacklists_menu_fr")).isEmpty());
        chooser->scrollButton()->close();
        QVERIFY(!grabScreen(&window, QStringLiteral("campaign_settings_blacklists_chosen_fr")).isEmpty());
        // Takes the view out of the window, which as its parent would otherwise delete it when
        // destroyed.
        settings->view()->setParent(nullptr);
    }

    // Blacklists that cannot be read are never an empty choice: a folder that cannot be
    // walked is named in the menu, a chosen blacklist whose file does not read is named
    // as unreadable, and leaving keeps what the campaign had chosen.
    void unreadableBlacklistsAreNamedAndTheChoiceIsKept()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto rivals = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Concurrents"));
        const auto damaged = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Abîmée"));
        QVERIFY(rivals && damaged);
        // Overwrites the metadata file with bytes that do not parse. The folder stays, so the
        // blacklist still exists but cannot be named.
        QFile file(FilePath::join(damaged->path(), BaseMetadataObject::metadataFileName()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x01 not a metadata file");
        file.close();
        // The damaged one comes first, and the same order is expected both in the tokens and in
        // what leaving stores.
        const QVariantList chosen{damaged->getID(), rivals->getID()};

        {
            const auto campaign =
                openCampaign(QStringLiteral("Rentrée"), [&](CampaignMetadata& m) { m.setBlacklists(chosen); });
            const auto settings = page(campaign);
            // One damaged file does not make the whole reading fail: the list is read, and the bad
            // one carries the unreadable title in place of its name.
            QVERIFY(settings->blacklistsRead());
            QStringList titles;
            for (const Token& token : settings->blacklistChooser()->selectedTokens())
                titles << token.title;
            QCOMPARE(titles, (QStringList{Strings::text(QStringLiteral("UcCampSettings_BlacklistUnreadable")),
                                          QStringLiteral("Concurrents")}));
            settings->viewWillDisappear();
            // The unreadable blacklist is still in the choice. Dropping it would send the campaign
            // to addresses that its author had excluded.
            QCOMPARE(campaign->metadata()->Blacklists(), chosen);
        }

        const QString blacklists = FileSystem::pathForKind(DataKind::Blacklists, kAccount);
        // Mounts a small disk over the blacklists folder alone, so campaigns can still be written
        // in theirs. Where mounting is not possible the rest is skipped with the reason.
        SmallFileSystem disk(4 * 1024 * 1024, blacklists);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        QVERIFY(disk.makeReadOnly());
        const auto campaign =
            openCampaign(QStringLiteral("Rentrée bis"), [&](CampaignMetadata& m) { m.setBlacklists(chosen); });
        QVERIFY(campaign);
        // Must not wait: blacklistsRead() stays false when the folder fails, and page() would
        // spend its full 20 seconds on it.
        const auto settings = page(campaign, nullptr, false);
        const QString expected = Strings::text(QStringLiteral("UcCampSettings_BlacklistsUnreadable"));
        TokenScrollButton* chooser = settings->blacklistChooser();
        // One token alone proves nothing, since the loading row is also a single one; the title
        // tells the failure apart.
        QTRY_VERIFY_WITH_TIMEOUT(chooser->tokens().size() == 1 && chooser->tokens().first().title == expected, 20000);
        QVERIFY(!settings->blacklistsRead());
        QVERIFY(chooser->selectedTokens().isEmpty());
        // The label gives the cause and the folder, while the menu's row only says that the
        // blacklists could not be read.
        QCOMPARE(settings->blacklistsFailureLabel()->text(),
                 StorageFailure::text(StorageFailure::Cause::FolderReadOnly, blacklists));
        QVERIFY(!settings->blacklistsFailureLabel()->isHidden());
        QWidget window;
        window.resize(1024, 768);
        settings->view()->setParent(&window);
        settings->view()->setGeometry(window.rect());
        window.show();
        QTest::mouseClick(chooser->scrollButton(), Qt::LeftButton);
        const auto rows = chooser->scrollButton()->scrollMenuView()->buttons();
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first()->isEnabled());
        QVERIFY(
            !grabWithMenu(&window, chooser, QStringLiteral("campaign_settings_blacklists_unreadable_fr")).isEmpty());
        chooser->scrollButton()->close();
        QVERIFY(!grabScreen(&window, QStringLiteral("campaign_settings_blacklists_unreadable_reason_fr")).isEmpty());
        // The window is declared after the page and so is destroyed first. The view would be
        // deleted with it while the page still refers to it.
        settings->view()->setParent(nullptr);
        settings->viewWillDisappear();
        // Nothing is selected in the chooser, but that comes from a failed reading and not from
        // the user. Leaving must keep both IDs instead of storing an empty choice.
        QCOMPARE(campaign->metadata()->Blacklists(), chosen);
        QVERIFY(disk.makeWritable());
    }

    void trackingBoxes_data()
    {
        // The stored number is a mask. With HTML, 1 drives the tracking box and 2 the click row
        // beneath it. With text only there is no click row, and the tracking box itself reads and
        // writes 2.
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("trackingShown");
        QTest::addColumn<bool>("clickRowShown");
        QTest::addColumn<qint64>("saved");

        // Steps: t text only, h HTML and text, x tracking box clicked, y/n the popin's
        // answer, c click box clicked.
        QTest::newRow("html, both on") << qint64(3) << qint64(2) << "" << true << true << qint64(3);
        QTest::newRow("html to text only") << qint64(3) << qint64(2) << "t" << true << false << qint64(2);
        // Traced: 3 becomes 2 under text only, as only clicks remain. Back on HTML the tracking
        // box stays ticked but the click box is off, which saves 1; one more click on it gives 3
        // again.
        QTest::newRow("and back: clicks off") << qint64(3) << qint64(2) << "th" << true << true << qint64(1);
        QTest::newRow("back and clicks again") << qint64(3) << qint64(2) << "thc" << true << true << qint64(3);
        // The box looks at the value 2, which is not in 1, so it shows as off and leaving stores
        // 0.
        QTest::newRow("text only reads bit 1") << qint64(1) << qint64(0) << "" << false << false << qint64(0);
        QTest::newRow("text only with clicks") << qint64(2) << qint64(0) << "" << true << false << qint64(2);
        QTest::newRow("untick, answer no") << qint64(3) << qint64(2) << "xn" << true << true << qint64(3);
        QTest::newRow("untick, answer yes") << qint64(3) << qint64(2) << "xy" << false << false << qint64(0);
        // The mirror case: 2 alone lacks the value 1 that the tracking box reads with HTML, so
        // clicks cannot stay on by themselves and 0 is saved.
        QTest::newRow("html, tracking off") << qint64(2) << qint64(2) << "" << false << false << qint64(0);
        // Ticking asks no question, so there is no answer step, and it turns clicks on along with
        // tracking.
        QTest::newRow("tick again: clicks on") << qint64(0) << qint64(2) << "x" << true << true << qint64(3);
    }
    void trackingBoxes()
    {
        QFETCH(qint64, stored);
        QFETCH(qint64, kind);
        QFETCH(QString, steps);
        const auto campaign = openCampaign(QStringLiteral("Tracking"), [&](CampaignMetadata& m) {
            m.setMonitorEvents(stored);
            m.setTextualContentKind(kind);
        });
        const auto settings = page(campaign);
        // The tracking boxes are in the folded advanced section. isVisibleTo() is false for a
        // child of a hidden parent, so the click row could not be checked while the section is
        // closed.
        settings->advancedSettingsDetailsButton()->click();
        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 't':
                settings->textOnlyRadio()->click();
                break;
            case 'h':
                settings->htmlAndTextRadio()->click();
                break;
            case 'x':
                settings->behavioralTrackingButton()->click();
                break;
            case 'c':
                settings->behavioralTrackingLinkButton()->click();
                break;
            case 'y':
                // Unticking only opens the popin; the box settles with its answer.
                QVERIFY(settings->trackingPopin());
                settings->trackingPopin()->ok();
                break;
            case 'n':
                QVERIFY(settings->trackingPopin());
                settings->trackingPopin()->cancel();
                break;
            }
        }
        // QTEST compares with the column of that name in the current row, which is why the three
        // expected values are not fetched above.
        QTEST(settings->behavioralTrackingButton()->state(), "trackingShown");
        // The page is never shown in a window, so isVisible() would be false whatever the state.
        // isVisibleTo() asks whether the row would be visible if the view were.
        QTEST(settings->behavioralTrackingLinkView()->isVisibleTo(settings->view()), "clickRowShown");
        settings->viewWillDisappear();
        QTEST(campaign->metadata()->MonitorEvents(), "saved");
    }

    void uncheckingDuplicatesAsksFirst()
    {
        const auto campaign = openCampaign(QStringLiteral("Duplicates"));
        const auto settings = page(campaign);
        settings->duplicateRecipientsButton()->click();
        QVERIFY(settings->duplicatesPopin());
        // Closing the popin without an answer counts as no: the box is ticked again and duplicates
        // are still removed.
        settings->duplicatesPopin()->didClose();
        QVERIFY(settings->duplicateRecipientsButton()->state());

        settings->duplicateRecipientsButton()->click();
        settings->duplicatesPopin()->ok();
        QVERIFY(!settings->duplicateRecipientsButton()->state());
        settings->viewWillDisappear();
        QCOMPARE(campaign->metadata()->RemoveDuplicate(), false);
    }

    void analyticsSwitchedOffStayOffAfterReopening()
    {
        m_user->setGoogleAnalyticsActivated(true);
        // The account's default is on as well. If switching off were stored as "no choice", the
        // default would turn analytics on again at the next opening.
        m_defaults->setGoogleAnalyticsActivated(true);
        m_defaults->setGoogleAnalyticsSource(QStringLiteral("account-source"));
        auto campaign =
            openCampaign(QStringLiteral("Analytics"), [](CampaignMetadata& m) { m.setGoogleAnalyticsActivated(true); });
        {
            const auto settings = page(campaign);
            QVERIFY(settings->googleAnalyticsButton()->state());
            settings->googleAnalyticsButton()->click();
            settings->viewWillDisappear();
        }
        QCOMPARE(campaign->metadata()->GoogleAnalyticsActivated(), false);
        const QString id = campaign->metadata()->getID();
        // Saves and gives up the hold taken by reopen(), under the same retainer name. The local
        // pointer is dropped next, so the campaign is loaded once more and not simply reused.
        QVERIFY(m_index->saveAndReleaseItem(campaign, QStringLiteral("test"), {}, nullptr));
        campaign.reset();

        campaign = reopen(id);
        QVERIFY(campaign);
        const auto settings = page(campaign);
        QVERIFY(settings->googleAnalyticsView()->isVisibleTo(settings->view()));
        // The block is still offered, since the account has the option, but the box shows the
        // campaign's stored refusal.
        QVERIFY(!settings->googleAnalyticsButton()->state());
        QCOMPARE(campaign->metadata()->GoogleAnalyticsActivated(), false);
        // Nor are the account's parameters copied over the campaign's.
        QVERIFY(campaign->metadata()->GoogleAnalyticsSource() != QStringLiteral("account-source"));
    }

    void analyticsDefaultsReachACampaignWithoutAChoice()
    {
        m_defaults->setGoogleAnalyticsActivated(true);
        m_defaults->setGoogleAnalyticsSource(QStringLiteral("account-source"));
        m_defaults->setGoogleAnalyticsName(QString());
        CampaignMetadata metadata(kAccount);
        // True means that something was written. The second call returns false, because the
        // activation is now set and counts as a choice, whether it came from the user or from the
        // defaults.
        QVERIFY(applyAnalyticsDefaultsIfUnset(metadata, *m_defaults));
        QCOMPARE(metadata.GoogleAnalyticsActivated(), true);
        QCOMPARE(metadata.GoogleAnalyticsSource(), QStringLiteral("account-source"));
        // Empty defaults are not copied.
        QVERIFY(metadata.value(QStringLiteral("GoogleAnalyticsName")).isNull());
        QVERIFY(!applyAnalyticsDefaultsIfUnset(metadata, *m_defaults));
    }

    void optionBlocks_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("analytics");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QPointF>("analyticsOrigin");
        // The height never falls below one row of 45, even with no option to show.
        QTest::newRow("none") << false << false << false << 45 << QPointF();
        // Up to two options share one row at y 49, with columns at x 20 and 426. A third makes the
        // height 90: analytics moves up to (20, 11) and the split test takes the right column at
        // (426, 49).
        QTest::newRow("all three") << true << true << true << 90 << QPointF(20, 11);
        QTest::newRow("split and analytics") << false << true << true << 45 << QPointF(426, 49);
    }
    void optionBlocks()
    {
        QFETCH(bool, preview);
        QFETCH(bool, split);
        QFETCH(bool, analytics);
        CampaignMetadata metadata(kAccount);
        metadata.setSplitMessageKind(0);
        const auto blocks = CampaignSettingsRules::optionBlocksFor(metadata, preview, split, analytics);
        QCOMPARE(blocks.inboxTest, preview);
        QCOMPARE(blocks.splitTest, split);
        QCOMPARE(blocks.analytics, analytics);
        QTEST(blocks.rowsHeight, "rows");
        // Rows without analytics hold a default point in this column, which stands for no position
        // and is not compared.
        if (analytics)
            QTEST(blocks.analyticsOrigin, "analyticsOrigin");
        if (split && analytics)
            QCOMPARE(blocks.splitTestOrigin, preview ? QPointF(426, 49) : QPointF(20, 49));
    }

    void splitTestRemembersItsKind()
    {
        m_user->setSplitActivated(true);
        const auto campaign = openCampaign(QStringLiteral("Split"));
        const auto settings = page(campaign);
        // The box names the option, ticked or not.
        const QString name = Strings::text(QStringLiteral("UcCampSettings_ActivTestAB"));
        QCOMPARE(settings->splitButton()->title(), name);
        settings->splitButton()->click();
        QCOMPARE(settings->splitButton()->title(), name);
        // The split kind is written at the click and does not wait for the page to be left; the
        // settings of message B get it at the same time.
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 1);
        QCOMPARE(campaign->sendConfigurationB()->SplitMessageKind(), std::optional<qint64>(1));
        // Changes the kind behind the page's back. Switching off gives 0, and ticking again gives
        // 1 and not 3, so a kind set after the opening is not the one remembered.
        campaign->metadata()->setSplitMessageKind(3);
        settings->forceSplitOption(false);
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 0);
        settings->splitButton()->click();
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 1);

        const auto split =
            openCampaign(QStringLiteral("Message split"), [](CampaignMetadata& m) { m.setSplitMessageKind(3); });
        const auto other = page(split);
        other->forceSplitOption(false);
        QCOMPARE(split->metadata()->SplitMessageKind(), 0);
        // This page was opened on a campaign of kind 3, so off and on again restores 3. Without
        // that, hiding the option for a moment would turn a message split into another kind.
        other->forceSplitOption(true);
        QCOMPARE(split->metadata()->SplitMessageKind(), 3);
    }

    void nameCheckIgnoresCaseButNotTheCampaignsOwnName()
    {
        // Only its presence on disk matters. The index made for the next campaign covers both, so
        // the page has another name to compare with.
        openCampaign(QStringLiteral("Winter news"));
        const auto campaign = openCampaign(QStringLiteral("Spring"));
        const auto settings = page(campaign);
        settings->titleField()->clear();
        QTest::keyClicks(settings->titleField(), QStringLiteral("WINTER news"));
        QCOMPARE(settings->titleField()->warningMessage(),
                 Strings::text(QStringLiteral("UcCampSettings_DuplicateCampaignName")));
        // The warning does not hold the name back: the metadata follows the typing even while the
        // name is a duplicate.
        QCOMPARE(campaign->metadata()->DisplayName(), QStringLiteral("WINTER news"));
        settings->titleField()->clear();
        // Matches the campaign's stored name except for case. Its own entry must be left out of
        // the search, or each campaign would warn about itself.
        QTest::keyClicks(settings->titleField(), QStringLiteral("spring"));
        QVERIFY(settings->titleField()->warningMessage().isEmpty());
    }

    void domainRow_data()
    {
        QTest::addColumn<QString>("sendingDomain");
        QTest::addColumn<qint64>("validity");
        QTest::addColumn<bool>("alwaysAsk");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("textKey");

        // The account's domain is written news.Example.com, in a case that neither row uses, so
        // finding it needs a comparison that ignores case. A valid domain shows its row only if
        // the account asks for it each time.
        QTest::newRow("mixed case, valid, not asked") << "NEWS.example.COM" << qint64(1) << false << false << "";
        QTest::newRow("mixed case, valid, asked")
            << "NEWS.example.COM" << qint64(1) << true << true << "UcCampSettings_DomainCurrentlyUse";
        // An expired domain shows its row even though the account does not ask, because the user
        // has to act on it.
        QTest::newRow("invalid domain") << "news.example.com" << qint64(2) << false << true
                                        << "UcDomainExpirePopin_TitleExpired";
    }
    void domainRow()
    {
        QFETCH(QString, sendingDomain);
        QFETCH(qint64, validity);
        QFETCH(bool, alwaysAsk);
        QFETCH(QString, textKey);
        m_defaults->setAlwaysAskDomain(alwaysAsk);
        m_store->setSessionObject(&StoreManager::SessionObjects::domains,
                                  QList<std::shared_ptr<Domain>>{domain(QStringLiteral("news.Example.com"), validity)});
        const auto campaign = openCampaign(QStringLiteral("Domain"), [&](CampaignMetadata& m) {
            m.setUseCustomDomain(true);
            m.setSendingDomain(sendingDomain);
        });
        const auto settings = page(campaign);
        QTEST(settings->isDomainNameViewDisplayed(), "shown");
        // Sending through its own domain, row shown or not: authentication on and locked.
        QVERIFY(settings->authenticationButton()->state());
        // Authentication cannot be turned off while the campaign sends through its own domain.
        // This holds in the first case too, where the row is hidden.
        QVERIFY(!settings->authenticationButton()->isEnabled());
        if (!textKey.isEmpty()) {
            QCOMPARE(settings->domainText()->attributedStringValue().string(), Strings::text(textKey));
            QCOMPARE(settings->addDomainButton()->tag(), 1);
            grabScreen(settings->view(), QStringLiteral("campaign_settings_domain_") + QTest::currentDataTag());
        }
    }

    void domainChoiceRefreshesTheRowAndTheMenu()
    {
        m_defaults->setAlwaysAskDomain(true);
        m_store->setSessionObject(&StoreManager::SessionObjects::domains,
                                  QList<std::shared_ptr<Domain>>{domain(QStringLiteral("mail.example.com"), 1)});
        const auto campaign = openCampaign(QStringLiteral("Choice"));
        FakeNavigator navigator;
        bool opened = false;
        // Stands in for the domain popin: it checks that the request carries this very campaign
        // and writes the choice into it. any_cast throws if the page passes another type of
        // argument.
        navigator.setOpener(Navigator::Destination::DomainChoice, [&](const std::any& argument) {
            const DomainChoiceRequest request = std::any_cast<DomainChoiceRequest>(argument);
            opened = request.campaign == campaign;
            request.campaign->metadata()->setUseCustomDomain(true);
            request.campaign->metadata()->setSendingDomain(QStringLiteral("Mail.Example.com"));
        });
        // The page reaches the navigator through its container, so without this screen the click
        // would not get to the opener.
        Screen container(navigator);
        const auto settings = page(campaign, &container);
        QVERIFY(!settings->addDomainButton()->isHidden());
        settings->addDomainButton()->click();
        QVERIFY(opened);
        // Setting up the page and opening the choice may already have asked for refreshes, so only
        // the difference made by the answer is checked.
        const int before = m_screen.refreshes;
        settings->choseOK(1);
        QCOMPARE(settings->domainText()->attributedStringValue().string(),
                 Strings::text(QStringLiteral("UcCampSettings_DomainCurrentlyUse")));
        QCOMPARE(m_screen.refreshes, before + 1);
    }

    void settingsPanelBringsTheAccountDomains()
    {
        m_main->setSendingDomain_ID(QStringLiteral("send.example.com"));
        m_main->setTrackingDomain_ID(QStringLiteral("track.example.com"));
        const auto campaign =
            openCampaign(QStringLiteral("Panel"), [](CampaignMetadata& m) { m.setAuthenticated(false); });
        const auto settings = page(campaign);
        // Takes over the domains of the account's main metadata at once, without leaving the page.
        // Sending through a custom domain also brings authentication back on, although the
        // campaign had it off.
        settings->refreshFromSettingsPanel();
        const auto& m = *campaign->metadata();
        QCOMPARE(m.SendingDomain(), QStringLiteral("send.example.com"));
        QCOMPARE(m.TrackingDomain(), QStringLiteral("track.example.com"));
        QVERIFY(m.UseCustomDomain());
        QVERIFY(m.Authenticated());
    }

    void sentCampaignWritesNothing_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::newRow("sending") << qint64(1);
        QTest::newRow("finished") << qint64(2);
    }
    void sentCampaignWritesNothing()
    {
        QFETCH(qint64, state);
        // Everything that would tempt the page to write is present: an analytics default, the
        // split option and an account domain. A lock with a gap would change at least one value.
        m_user->setGoogleAnalyticsActivated(true);
        m_user->setSplitActivated(true);
        m_defaults->setGoogleAnalyticsActivated(true);
        m_defaults->setGoogleAnalyticsSource(QStringLiteral("account-source"));
        m_main->setSendingDomain_ID(QStringLiteral("send.example.com"));
        const auto campaign = openCampaign(QStringLiteral("Sent"), [&](CampaignMetadata& m) {
            m.setState(state);
            m.setNeedWebCopy(false);
            m.setValue(QStringLiteral("GoogleAnalyticsActivated"), QVariant());
        });
        // Cleared again on the loaded object, so the snapshot starts from "no choice" whatever the
        // loading did. This is the state in which a draft would receive the account's defaults.
        campaign->metadata()->setValue(QStringLiteral("GoogleAnalyticsActivated"), QVariant());
        campaign->sendConfigurationA()->setTextualContentKind(1);
        campaign->sendConfigurationB()->setTextualContentKind(1);
        // Taken before the page is built, so writes made while it sets itself up are caught as
        // well as those made on leaving.
        const QVariantMap before = snapshot(*campaign->metadata());
        const auto settings = page(campaign);

        QVERIFY(!settings->titleField()->isEnabled());
        QVERIFY(!settings->splitButton()->isEnabled());
        QVERIFY(!settings->behavioralTrackingButton()->isEnabled());
        // Writes from code paths that do not go through the locked controls.
        settings->forceSplitOption(true);
        settings->refreshFromSettingsPanel();
        settings->titleField()->setText(QStringLiteral("Renamed"));
        settings->controlTextDidChange();
        settings->viewWillDisappear();
        QCOMPARE(snapshot(*campaign->metadata()), before);
        for (const auto& send : {campaign->sendConfigurationA(), campaign->sendConfigurationB()}) {
            // Still unset, which differs from 0: forceSplitOption(true) must not even have stored
            // a default kind.
            QCOMPARE(send->SplitMessageKind(), std::optional<qint64>());
            QCOMPARE(send->TextualContentKind(), 1); // leaving a draft would write 2
        }
        // Leaving wrote nothing and so asked nothing of the menu (the split box asked once).
        QCOMPARE(m_screen.refreshes, 1);
        grabScreen(settings->view(), QStringLiteral("campaign_settings_read_only"));
    }

    void helpIconsOpenTheirBubble()
    {
        m_user->setSplitActivated(true);
        const auto campaign = openCampaign(QStringLiteral("Help"));
        const auto settings = page(campaign);
        settings->view()->show();
        QCoreApplication::processEvents();
        // The split option has no further page to read: either there is no link button or its link
        // is empty.
        settings->actionHelpFormat(settings->helpIconSplit());
        QVERIFY(settings->helpView()->bubble());
        QVERIFY(!settings->helpView()->linkButton() || settings->helpView()->linkButton()->link().isEmpty());
        grabScreen(settings->view(), QStringLiteral("campaign_settings_help_bubble"));
        // A second icon replaces the open bubble with its own, link included.
        settings->advancedSettingsDetailsButton()->click();
        // Replaces the open bubble without closing it first. The link must be the one of this icon
        // and not what the previous bubble left behind.
        settings->actionHelpFormat(settings->helpIconAuthentication());
        QVERIFY(settings->helpView()->bubble());
        QVERIFY(settings->helpView()->linkButton());
        QCOMPARE(settings->helpView()->linkButton()->link(),
                 Strings::text(QStringLiteral("UcCampSettings_InfoAuthenticatedMoreLink")));
        settings->view()->hide();
    }

    void inTheCampaignScreenLeavingThePageStoresIt()
    {
        registerSettingsPage();
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, kAccount), {});
        const auto entry = m_index->createItem();
        const auto campaign = CampaignsViewController::loadForEdition(entry);
        QVERIFY(campaign);
        auto screen = std::make_shared<CampaignsViewController>(campaign);
        screen->view()->resize(1024, 700);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        // Gives null as soon as another page is current, so the same lambda serves to wait for the
        // arrival and for the departure.
        const auto settingsPage = [&] {
            return dynamic_cast<CampaignSettingsViewController*>(screen->currentController().get());
        };
        QVERIFY(waitUntil([&] { return settingsPage() != nullptr; }));
        settingsPage()->titleField()->setText(QStringLiteral("Screen campaign"));
        settingsPage()->textOnlyRadio()->click();
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_settings_in_screen")).isEmpty());

        // Goes to recipients through the menu, so it is the screen that must tell the page it is
        // being left. The stored name and content kind prove that it did.
        screen->leftMenu()->forceButtonFiredWithFlag(0x4);
        QVERIFY(waitUntil([&] { return settingsPage() == nullptr; }));
        QCOMPARE(campaign->metadata()->DisplayName(), QStringLiteral("Screen campaign"));
        QCOMPARE(campaign->metadata()->TextualContentKind(), 0);

        screen->view()->hide();
        screen->willBeLeft();
        // The registry is shared by the whole process; removing the factory gives other screens
        // their placeholder back.
        CampaignPageRegistry::registerPage(WizardPage::Settings, {});
    }

    void expandedSectionsPicture()
    {
        m_user->setPreviewActivated(true);
        m_user->setSplitActivated(true);
        m_user->setGoogleAnalyticsActivated(true);
        m_defaults->setAlwaysAskDomain(true);
        const auto campaign = openCampaign(QStringLiteral("Summer newsletter"), [](CampaignMetadata& m) {
            m.setMonitorEvents(3);
            m.setGoogleAnalyticsActivated(true);
        });
        const auto settings = page(campaign);
        settings->view()->resize(1000, 1000);
        settings->googleAnalyticsDetailsButton()->click();
        settings->advancedSettingsDetailsButton()->click();
        QVERIFY(settings->googleAnalyticsDetailsView()->isVisibleTo(settings->view()));
        QVERIFY(settings->advancedSettingsDetailsView()->isVisibleTo(settings->view()));
        // 90 is the height of two rows for the three options, as in optionBlocks(), and 70 is
        // added with the details open, 160 in all.
        QCOMPARE(settings->heightCampaignOptionsView(), 90 + 70);
        grabScreen(settings->view(), QStringLiteral("campaign_settings_expanded"));
    }
};

QTEST_MAIN(tst_CampaignSettingsPage)
#include "tst_CampaignSettingsPage.moc"
