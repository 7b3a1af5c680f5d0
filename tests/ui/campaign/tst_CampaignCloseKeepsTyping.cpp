// What the person types in the campaign screen right before it closes or saves reaches the
// campaign's files: the page keeps it, and the save that follows writes a copy taken after
// that, also when an earlier save of the screen is still writing.
#include "EventLoopWait.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/IndexerObserver.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/header/MessageHeaderObjectViewController.h"
#include "ui/campaign/header/MessageHeaderPageRegistration.h"
#include "ui/campaign/header/MessageHeaderViewController.h"
#include "ui/campaign/settings/CampaignSettingsViewController.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QTest>

#include <atomic>

namespace {

const QString kAccount = QStringLiteral("acc-1");

// Counts the saves of the index as they start, on their own thread.
struct SaveStarts : IndexerObserver
{
    // Atomic because the saving thread raises it while the test polls it from its own thread.
    std::atomic<int> count = 0;
    void indexWillSave(Indexer&, const std::shared_ptr<Indexable>&) override { ++count; }
};

} // namespace

class tst_CampaignCloseKeepsTyping : public QObject
{
    Q_OBJECT

private:
    // Made afresh by init() for each test and each data row, and dropped in cleanup() from the
    // entry down to the home.
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<IndexObject> m_entry;

    // A new campaign with `recipients` new recipients in memory, on its settings page.
    std::shared_ptr<CampaignsViewController> open(int recipients,
                                                  const std::function<void(CampaignManager&)>& prepare = {})
    {
        // The entry stays in m_entry because nameOnDisk() and released() look the campaign up
        // through it after the screen has closed. A campaign that does not load gives a null
        // screen, which the callers check.
        m_entry = m_index->createItem();
        const auto campaign = CampaignsViewController::loadForEdition(m_entry);
        if (!campaign)
            return nullptr;
        // The recipients are only appended in memory, nothing is saved here, so the first save of
        // the screen has them all to write. That is how a large number keeps a save busy while the
        // test goes on typing.
        for (int i = 0; i < recipients; ++i) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QStringLiteral("user%1").arg(i), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("example.org"), QStringLiteral("Domain"));
            campaign->recipientObjects().append(recipient);
        }
        // Runs after the recipients are in, so that it can count them, and before the screen is
        // built on the campaign.
        if (prepare)
            prepare(*campaign);
        auto screen = std::make_shared<CampaignsViewController>(campaign);
        screen->view()->resize(1024, 700);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        // The page is waited for, not expected at once; after 20 seconds without it the caller
        // gets null.
        if (!waitUntil([&] { return settingsPage(*screen) != nullptr; }, 20000))
            return nullptr;
        return screen;
    }

    static CampaignSettingsViewController* settingsPage(const CampaignsViewController& screen)
    {
        // Null while no page is shown or another one is, which open() uses as its waiting
        // condition.
        return dynamic_cast<CampaignSettingsViewController*>(screen.currentController().get());
    }

    // Needs the settings page to be the current one, as after open(): the page is used without a
    // check.
    static void type(const CampaignsViewController& screen, const QString& text)
    {
        TarvonelTextfield* field = settingsPage(screen)->titleField();
        field->setFocus();
        // Selecting everything makes the keys replace the former text: "Typed last" after "Saved
        // name" leaves "Typed last", not both names joined.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Reads the stored metadata again by campaign ID, not the campaign the screen holds, so text
    // kept only in memory does not pass. A campaign that is not found gives an empty name, which
    // fails the comparison.
    QString nameOnDisk() const
    {
        const auto stored = CampaignManager::metadataWithCampaignID(m_entry->uid(), kAccount);
        return stored ? stored->DisplayName() : QString();
    }

    // True once the screen's own hold on the index entry is gone; holds under other names do not
    // count.
    bool released() const { return !m_entry->isRetainedBy(CampaignsViewController::retainer()); }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        // The registry is shared by the whole process, so the pages are registered once, before
        // any screen asks for one.
        registerSettingsPage();
        registerMessageHeaderPage();
    }
    void cleanupTestCase()
    {
        // Puts an empty registration in place of each page.
        for (const WizardPage page : {WizardPage::Settings, WizardPage::HeaderA, WizardPage::HeaderB})
            CampaignPageRegistry::registerPage(page, {});
    }
    void init()
    {
        // The home comes first, since the paths asked for next must lie inside it.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, kAccount), {});
    }
    void cleanup()
    {
        // The reverse of init(): the entry and the index go while the folder they were made on is
        // still there.
        m_entry.reset();
        m_index.reset();
        m_home.reset();
    }

    void theCloseWritesWhatWasTypedLast_data()
    {
        QTest::addColumn<int>("recipients");
        QTest::addColumn<bool>("savedFirst");
        QTest::newRow("closed at once") << 0 << false;
        // The person's save is still writing its recipients when the close comes.
        QTest::newRow("closed while the person's save writes") << 20000 << true;
    }
    void theCloseWritesWhatWasTypedLast()
    {
        QFETCH(int, recipients);
        QFETCH(bool, savedFirst);
        const auto screen = open(recipients);
        QVERIFY(screen);
        bool saved = false;
        if (savedFirst) {
            type(*screen, QStringLiteral("Saved name"));
            // Not waited for: the test types again straight after asking, and only looks at the
            // flag once the close has ended.
            screen->save([&] { saved = true; });
        }
        type(*screen, QStringLiteral("Typed last"));
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_close_typed_last")).isEmpty());
        bool done = false;
        QString failure;
        screen->finish([&] { done = true; }, [&](const QString& text) { failure = text; });
        // Either callback ends the wait, so a refused close fails at once with its own text
        // instead of running into the 120 seconds.
        QVERIFY2(waitUntil([&] { return done || !failure.isEmpty(); }, 120000), "the close never ended");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Checked without a wait: the entry must already be let go when the close reports its end.
        QVERIFY(released());
        // In the second row the earlier save must have reported its end before the close did; in
        // the first row none was asked and the flag stays false.
        QCOMPARE(saved, savedFirst);
        QCOMPARE(nameOnDisk(), QStringLiteral("Typed last"));
        screen->view()->hide();
    }

    // The header page lets the screen save on its own once the person pauses; the person's
    // save asked while that one still writes its recipients comes after it.
    void theOwnSaveAskedDuringAnAutosaveWritesWhatWasTypedSince()
    {
        // With 50000 recipients in memory, the count set in the metadata is 50000 too, so both
        // agree before the screen opens.
        const auto screen = open(50000, [](CampaignManager& campaign) {
            campaign.metadata()->setState(0);
            campaign.metadata()->setTextualContentKind(0);
            campaign.metadata()->setCount(campaign.recipientObjects().size());
        });
        QVERIFY(screen);
        const auto starts = std::make_shared<SaveStarts>();
        // Added once the screen is open, so saves that started earlier are not counted.
        m_index->addObserver(starts);
        CampaignLeftMenu* menu = screen->leftMenu();
        QVERIFY(waitUntil([&] { return menu->menu()->item(WizardPage::HeaderA)->isVisible(); }));
        // Picks the step by its place, the fourth item of the menu; a change in the menu's order
        // changes the page opened here.
        menu->forceButtonFired(menu->items().at(3));
        MessageHeaderViewController* page = nullptr;
        QVERIFY(waitUntil(
            [&] {
                page = qobject_cast<MessageHeaderViewController*>(screen->currentController().get());
                return page != nullptr;
            },
            20000));
        QWidget* subject = page->objectFieldsViewController()->tokenFieldViewA()->controller()->tokenField();
        QTest::keyClicks(subject, QStringLiteral("Autosaved"));
        // A count above zero means a save has started, so what is typed next comes after that
        // start and needs the later save to reach the files.
        QVERIFY2(waitUntil([&] { return starts->count > 0; }, 60000), "the screen never saved on its own");
        QTest::keyClicks(subject, QStringLiteral(" then saved"));
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_save_during_autosave")).isEmpty());
        // Held here to ask about the saving and read the repository further down.
        const auto campaign = screen->campaignManager();
        bool saved = false;
        screen->save([&] { saved = true; });
        QVERIFY(waitUntil([&] { return saved; }, 120000));
        // The callback alone is not taken as the end: the index entry must have stopped saving too
        // before the stored subject is read.
        QVERIFY(waitUntil([&] { return !campaign->isIndexEntrySaving(); }, 120000));
        // The subject is looked up in the repository by the setting's ID, not in the page's field.
        // Both pieces must be there; "Autosaved" alone would mean that only the earlier text was
        // written.
        const QString settingID = campaign->sendConfigurationA()->ID().toString();
        QCOMPARE(campaign->repository()->sendSettingFromId(settingID).value(QStringLiteral("Subject")).toString(),
                 QStringLiteral("Autosaved then saved"));
        m_index->removeObserver(starts.get());
        screen->view()->hide();
        screen->willBeLeft();
        // Leaving goes on in the background, so the test waits for the entry to be let go before
        // cleanup() drops the index and the home.
        QVERIFY(waitUntil([&] { return released(); }, 120000));
    }
};

QTEST_MAIN(tst_CampaignCloseKeepsTyping)
#include "tst_CampaignCloseKeepsTyping.moc"
