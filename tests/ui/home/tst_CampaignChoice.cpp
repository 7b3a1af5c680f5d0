#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/home/CampaignDuplicatePopinController.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

class tst_CampaignChoice : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    QList<std::shared_ptr<IndexObject>> m_opened;
    std::unique_ptr<FakeNavigator> m_navigator;

    // A campaign with one recipient, created at the given time.
    std::shared_ptr<IndexObject> addCampaign(const QString& name, const QDateTime& created)
    {
        const auto entry = m_index->createItem();
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test")));
        campaign->recipientObjects().append(std::make_shared<CampaignRecipientEntity>());
        m_index->saveAndReleaseItem(campaign, QStringLiteral("test"), {}, nullptr);
        // The entry as the index read it from older campaign folders.
        auto index = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
        index->setDisplayName(name);
        index->setCreationDate(created);
        return entry;
    }

    qint64 recipientsOf(const std::shared_ptr<IndexObject>& entry)
    {
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("check")));
        return campaign ? campaign->repository()->countRecipient(QString()) : -1;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_index = std::make_shared<CampaignIndexer>(
            FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc-1")), CampaignManager::itemClass());
        m_opened.clear();
        m_navigator = std::make_unique<FakeNavigator>();
        m_navigator->setOpener(Navigator::Destination::OpenCampaign, [this](const std::any& entry) {
            m_opened.append(std::any_cast<std::shared_ptr<IndexObject>>(entry));
        });
    }
    void cleanup()
    {
        m_navigator.reset();
        m_index.reset();
        m_home.reset();
    }

    void withoutCampaignsAnEmptyCampaignOpensAtOnce()
    {
        QVERIFY(!CampaignChoiceViewController::choiceFor(*m_navigator, m_index));
        QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }));
        QCOMPARE(m_index->count(), 1u);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first()->uid(), m_index->allKeys().first());
    }

    void withCampaignsTheChoiceListsThemNewestFirst()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        addCampaign(QStringLiteral("Spring sale"), now.addDays(-2));
        const auto newest = addCampaign(QStringLiteral("Summer news"), now);
        addCampaign(QStringLiteral("Winter letter"), now.addDays(-30));

        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_index);
        QVERIFY(screen);
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_index->count(), 3u);
        QCOMPARE(screen->campaigns().size(), 3);
        QCOMPARE(screen->campaigns().first()->uid(), newest->uid());

        QWidget* view = screen->view();
        view->resize(900, 560);
        auto* grid = view->findChild<QListWidget*>(QStringLiteral("collectionView"));
        QCOMPARE(grid->count(), 3);
        QCOMPARE(grid->item(0)->text(), QStringLiteral("Summer news"));
        QVERIFY(!grabScreen(view, QStringLiteral("CampaignChoice")).isEmpty());

        // The empty choice still makes a new campaign, one however often it is clicked
        // while it is being made.
        auto* create = view->findChild<QAbstractButton*>(QStringLiteral("newCampButt"));
        create->click();
        create->click();
        QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }));
        // Opening the new campaign takes a while more: the choice still shows meanwhile,
        // and a click then makes no second campaign either.
        create->click();
        QTest::qWait(200);
        QCOMPARE(m_index->count(), 4u);
        QCOMPARE(m_opened.size(), 1);
        // Shown again (its crumb), it makes a new campaign again.
        screen->viewWillAppear();
        create->click();
        QVERIFY(waitUntil([this] { return m_opened.size() == 2; }));
        QCOMPARE(m_index->count(), 5u);
    }

    // A name longer than its card, as a second campaign of the day is named in French,
    // is cut on the card: the whole name is under the pointer.
    void aLongNameIsWholeUnderThePointer()
    {
        const QString name = QStringLiteral("Campagne du 30/12/2026 (2)");
        addCampaign(name, QDateTime::currentDateTimeUtc());
        addCampaign(QStringLiteral("Spring sale"), QDateTime::currentDateTimeUtc().addDays(-1));
        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_index);
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->resize(1024, 640);
        view->show();
        auto* grid = view->findChild<QListWidget*>(QStringLiteral("collectionView"));
        QVERIFY(grid);
        QTRY_COMPARE(grid->count(), 2);
        QCOMPARE(grid->item(0)->toolTip(), name);
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(view))
            faults << fault.text + QStringLiteral(": ") + fault.why;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(!grabScreen(view, QStringLiteral("CampaignChoice_long_name")).isEmpty());
    }

    // A card's select button offers the copy popin; its answer copies the campaign and
    // opens the copy.
    void copyOptionsKeepOrDropTheRecipients_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<qint64>("recipients");
        QTest::newRow("all parameters") << true << qint64(1);
        QTest::newRow("content only") << false << qint64(0);
    }
    void copyOptionsKeepOrDropTheRecipients()
    {
        QFETCH(bool, all);
        QFETCH(qint64, recipients);
        const auto source = addCampaign(QStringLiteral("Source"), QDateTime::currentDateTimeUtc());
        QCOMPARE(recipientsOf(source), 1);

        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_index);
        QVERIFY(screen);
        screen->selectCamp(screen->campaigns().first());
        QCOMPARE(m_navigator->popins.size(), 1);
        const auto popin = std::dynamic_pointer_cast<CampaignDuplicatePopinController>(m_navigator->popins.first());
        QVERIFY(popin);
        popin->view();
        popin->setAllParametersChosen(all);
        popin->okPressed();
        QVERIFY(waitUntil([this] { return !m_opened.isEmpty(); }, 20000));

        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.first()->uid() != source->uid());
        QCOMPARE(m_index->count(), 2u);
        QCOMPARE(recipientsOf(m_opened.first()), recipients);
    }

    // The message a failure showed over the window, once it did.
    QString failureShown(int popinsBefore)
    {
        if (!waitUntil([&] { return m_navigator->popins.size() > popinsBefore; }, 20000))
            return QString();
        const auto shown = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last());
        return shown ? shown->caption() : QString();
    }

    // A copy that cannot be made (its campaign went meanwhile) is said, from the copy
    // popin of a card as from the screen's own copy; nothing opens.
    void aCopyThatFailsIsSaidAndOpensNothing()
    {
        const auto source = addCampaign(QStringLiteral("Source"), QDateTime::currentDateTimeUtc());
        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_index);
        QVERIFY(screen);
        screen->selectCamp(screen->campaigns().first());
        const auto popin = std::dynamic_pointer_cast<CampaignDuplicatePopinController>(m_navigator->popins.first());
        QVERIFY(popin);
        popin->view();
        m_index->removeItemForIndexKey(source->uid());
        popin->okPressed();
        QCOMPARE(failureShown(1), Strings::text(QStringLiteral("UcCampManage_DuplicateFailed")));

        screen->didDuplicateCampaign(source, true);
        QCOMPARE(failureShown(2), Strings::text(QStringLiteral("UcCampManage_DuplicateFailed")));
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(m_index->count(), 0u);
    }

    // The account's campaigns folder cannot take a new campaign: said, nothing opens, and
    // the choice can be tried again.
    void aNewCampaignThatCannotBeMadeIsSaid()
    {
        addCampaign(QStringLiteral("Spring sale"), QDateTime::currentDateTimeUtc());
        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_index);
        QVERIFY(screen);
        const QString folder = FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc-1"));
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocking(folder);
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();
        screen->newCamp();
        QCOMPARE(failureShown(0), Strings::text(QStringLiteral("UcCampManage_CreateFailed")));
        QVERIFY(m_opened.isEmpty());
        // Not left waiting for the campaign that never came.
        screen->newCamp();
        QCOMPARE(failureShown(1), Strings::text(QStringLiteral("UcCampManage_CreateFailed")));
    }
};

QTEST_MAIN(tst_CampaignChoice)
#include "tst_CampaignChoice.moc"
