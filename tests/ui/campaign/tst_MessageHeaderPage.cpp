// The message header page on a new campaign of a temporary account, without the
// campaign screen: what typing stores, what a campaign that is no draft keeps, and how
// the page lays its panels out for a normal message and a subject split.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/MainEntities.h"
#include "ui/campaign/header/MessageHeaderAdvancedFieldsViewController.h"
#include "ui/campaign/header/MessageHeaderObjectViewController.h"
#include "ui/campaign/header/MessageHeaderReplyFieldsViewController.h"
#include "ui/campaign/header/MessageHeaderViewController.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QTest>

namespace {

const QString Account = QStringLiteral("acc-1");
const QString Retainer = QStringLiteral("CampaignsViewController");

// Bits of AdvancedFieldsUsed.
namespace AdvancedBits {
constexpr qint64 CC = 2;
constexpr qint64 Priority = 4;
constexpr qint64 Company = 8;
constexpr qint64 All = CC | Priority | Company;
} // namespace AdvancedBits

// Types into a merge-tag input as a user does.
void type(QVTokenFieldView* field, const QString& text)
{
    QTest::keyClicks(field->controller()->tokenField(), text);
}

} // namespace

class tst_MessageHeaderPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<IndexObject> m_entry;
    std::shared_ptr<CampaignManager> m_campaign;

    std::shared_ptr<CampaignSendSettingEntity> settingsA() const { return m_campaign->sendConfigurationA(); }

    // The page of message A (or B), shown as the campaign screen shows it.
    std::unique_ptr<MessageHeaderViewController> showPage(bool isSendA = true, QSize size = QSize(1100, 900))
    {
        auto page = std::make_unique<MessageHeaderViewController>(nullptr, m_campaign, nullptr, isSendA);
        page->view()->resize(size);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        return page;
    }

    // The campaign as stored: released, then opened again from its folder.
    std::shared_ptr<CampaignManager> reopened()
    {
        Error error;
        if (!m_index->saveAndReleaseItem(m_campaign, Retainer, {}, &error))
            return nullptr;
        m_campaign.reset();
        return std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(Retainer));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                                    CampaignManager::itemClass());
        m_entry = m_index->createItem();
        QVERIFY(m_entry);
        m_campaign = std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(Retainer));
        QVERIFY(m_campaign && settingsA() && m_campaign->sendConfigurationB());
        m_campaign->metadata()->setState(0);
    }
    void cleanup()
    {
        CampaignSession::registerSession({});
        m_campaign.reset();
        m_entry.reset();
        m_index.reset();
        m_home.reset();
    }

    void aTypedSubjectReachesTheDatabaseAndTheMetadataWhenThePageIsLeft()
    {
        auto page = showPage();
        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        subject->tokenFieldViewA()->setStringValue(QString());
        type(subject->tokenFieldViewA(), QStringLiteral("Spring sale"));
        // Typing stores the message's subject at once; the campaign's only on leaving.
        QCOMPARE(settingsA()->Subject(), QStringLiteral("Spring sale"));
        QVERIFY(page->objectFieldsViewController()->isValidViewController());
        page->viewWillDisappear();
        QCOMPARE(m_campaign->metadata()->Subject(), QStringLiteral("Spring sale"));
        page.reset();

        const auto stored = reopened();
        QVERIFY(stored);
        QCOMPARE(stored->sendConfigurationA()->Subject(), QStringLiteral("Spring sale"));
        QCOMPARE(stored->metadata()->Subject(), QStringLiteral("Spring sale"));
    }

    void aCampaignThatIsNoDraftWritesNothing_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::newRow("no state") << QVariant();
        QTest::newRow("sending") << QVariant(qint64(1));
        QTest::newRow("finished") << QVariant(qint64(2));
        QTest::newRow("winner selected") << QVariant(qint64(3));
    }
    void aCampaignThatIsNoDraftWritesNothing()
    {
        QFETCH(QVariant, state);
        settingsA()->setSubject(QStringLiteral("Sent subject"));
        settingsA()->setEmailReplyTo(QStringLiteral("reply@ex.com"));
        settingsA()->setAdvancedFieldsUsed(AdvancedBits::All);
        settingsA()->setPriority(2);
        m_campaign->metadata()->setSubject(QStringLiteral("Sent subject"));
        m_campaign->metadata()->setValue(QStringLiteral("State"), state);
        const QVariantMap before = settingsA()->valuesDictionary();

        auto page = showPage();
        QVERIFY(!page->objectFieldsViewController()->tokenFieldViewA()->controller()->tokenField()->isEnabled());
        QVERIFY(!page->advancedFieldsButtonScroll()->isEnabled());
        // Inserting into every field and choosing in every menu changes nothing stored.
        for (QVTokenFieldView* field : {page->objectFieldsViewController()->tokenFieldViewA(),
                                        page->replyFieldsViewContoller()->replyAddressField(),
                                        page->replyFieldsViewContoller()->replyNameField(),
                                        page->advancedFieldsViewController()->adressCCTokenFieldView(),
                                        page->advancedFieldsViewController()->nameCCTokenFieldView(),
                                        page->advancedFieldsViewController()->companyTokenFieldView()})
            field->addStringValue(QStringLiteral("x"));
        page->advancedFieldsButtonScroll()->selectItemWithKeys({});
        page->selectedItem(page->advancedFieldsButtonScroll());
        page->advancedFieldsViewController()->priorityScrollButton()->selectItemWithKey(0);
        page->viewWillDisappear();

        QCOMPARE(settingsA()->valuesDictionary(), before);
        QCOMPARE(m_campaign->metadata()->Subject(), QStringLiteral("Sent subject"));
        QVERIFY(m_campaign->metadata()->EmailReplyTo().isEmpty());
    }

    void theAccountsDefaultReplyToShowsWithoutBeingStored()
    {
        auto defaults = std::make_shared<MainCampSettingsEntity>();
        defaults->setEmailReplyTo(QStringLiteral("answers@ex.com"));
        defaults->setAliasReplyTo(QStringLiteral("Answers"));
        CampaignSession session;
        session.campSettings = [defaults] { return defaults; };
        CampaignSession::registerSession(session);

        auto page = showPage();
        MessageHeaderReplyFieldsViewController* reply = page->replyFieldsViewContoller();
        QCOMPARE(reply->replyAddressField()->stringValue(), QStringLiteral("answers@ex.com"));
        QCOMPARE(reply->replyNameField()->stringValue(), QStringLiteral("Answers"));
        QVERIFY(reply->isValidViewController());
        QVERIFY(settingsA()->EmailReplyTo().isEmpty());
        QVERIFY(m_campaign->metadata()->EmailReplyTo().isEmpty());
        QVERIFY(m_campaign->metadata()->AliasReplyTo().isEmpty());

        // A user's change of the reply-to is stored in the message and the campaign.
        reply->replyAddressField()->setStringValue(QString());
        type(reply->replyAddressField(), QStringLiteral("team@ex.com"));
        QCOMPARE(settingsA()->EmailReplyTo(), QStringLiteral("team@ex.com"));
        QCOMPARE(m_campaign->metadata()->EmailReplyTo(), QStringLiteral("team@ex.com"));
    }

    void replyToValidity_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("address") << QStringLiteral("team@ex.com") << true;
        QTest::newRow("e-mail tag") << QStringLiteral("((Email))") << true;
        QTest::newRow("no domain") << QStringLiteral("team@") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void replyToValidity()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        settingsA()->setEmailReplyTo(address);
        auto page = showPage();
        QCOMPARE(page->replyFieldsViewContoller()->isValidViewController(), valid);
    }

    void advancedSectionsFollowTheStoredBitsAndTheMenu()
    {
        settingsA()->setAdvancedFieldsUsed(AdvancedBits::CC | AdvancedBits::Company);
        settingsA()->setEmailCC(QString());
        auto page = showPage();
        MessageHeaderAdvancedFieldsViewController* advanced = page->advancedFieldsViewController();
        QVERIFY(!advanced->ccViewHidden());
        QVERIFY(!advanced->companyViewHidden());
        QVERIFY(advanced->priorityViewHidden());
        QCOMPARE(page->advancedFieldsButtonScroll()->selectedKeys(), (QVariantList{0, 1}));
        // CC wanted with an empty address: the page is not valid.
        QVERIFY(!page->isValidViewController());

        // Unticking CC and choosing the priority: valid again, bits follow.
        page->advancedFieldsButtonScroll()->selectItemWithKeys({1, 2});
        page->selectedItem(page->advancedFieldsButtonScroll());
        QCOMPARE(settingsA()->AdvancedFieldsUsed(), AdvancedBits::Company | AdvancedBits::Priority);
        QVERIFY(advanced->ccViewHidden());
        QVERIFY(!advanced->priorityViewHidden());
        QVERIFY(advanced->isValidViewController());

        // Ticking CC again with a typed valid address.
        page->advancedFieldsButtonScroll()->selectItemWithKeys({0, 1, 2});
        page->selectedItem(page->advancedFieldsButtonScroll());
        QVERIFY(!advanced->isValidViewController());
        type(advanced->adressCCTokenFieldView(), QStringLiteral("boss@ex.com"));
        QVERIFY(advanced->isValidViewController());
        QCOMPARE(settingsA()->EmailCC(), QStringLiteral("boss@ex.com"));

        // Everything hidden: the panel goes away. Typed values are still kept on leaving.
        type(advanced->companyTokenFieldView(), QStringLiteral("Acme"));
        page->advancedFieldsButtonScroll()->selectItemWithKeys({});
        page->selectedItem(page->advancedFieldsButtonScroll());
        QVERIFY(advanced->isHidden());
        QVERIFY(!page->advancedFieldIsEnabled());
        page->viewWillDisappear();
        QCOMPARE(settingsA()->Company(), QStringLiteral("Acme"));
        QCOMPARE(settingsA()->AdvancedFieldsUsed(), qint64(0));
    }

    void thePriorityShownIsTheStoredOneOrTheFirst_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("high") << QVariant(qint64(2)) << qint64(2);
        QTest::newRow("none") << QVariant() << qint64(0);
    }
    void thePriorityShownIsTheStoredOneOrTheFirst()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, shown);
        settingsA()->setValue(QStringLiteral("Priority"), stored);
        auto page = showPage();
        QCOMPARE(page->advancedFieldsViewController()->priorityScrollButton()->selectedKey().toLongLong(), shown);
        page->viewWillDisappear();
        QCOMPARE(settingsA()->Priority(), shown);
    }

    void theMergeTagMenuOffersSystemTagsOnlyForTheSubject()
    {
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setCaption(QStringLiteral("Town"));
        field->setIndex(2);
        auto first = std::make_shared<CampaignRecipientFieldEntity>();
        first->setCaption(QStringLiteral("First name"));
        first->setIndex(1);
        m_campaign->recipientFields() = {field, first};
        auto page = showPage();
        QCOMPARE(page->tokenList(),
                 (QStringList{QStringLiteral("((Email))"), QStringLiteral("((First name))"), QStringLiteral("((Town))")}));
        page->objectViewHasFocus(true);
        QCOMPARE(page->personalizationButtonScroll()->keys().size(), 5);
        page->nameFieldWithSymbolsHasFocused(true);
        QCOMPARE(page->personalizationButtonScroll()->keys(),
                 (QVariantList{QStringLiteral("((Email))"), QStringLiteral("((First name))"), QStringLiteral("((Town))")}));
    }

    void theLayoutFollowsTheWidthTheSplitAndTheAdvancedSections_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("split");
        QTest::addColumn<qint64>("advanced");
        QTest::addColumn<int>("subjectHeight");
        QTest::addColumn<int>("advancedHeight");
        QTest::addColumn<int>("companyBottom");
        QTest::addColumn<int>("priorityBottom");
        // Bottoms are measured from the advanced panel's top; -1 when hidden.
        QTest::newRow("wide, none") << 1400 << qint64(0) << qint64(0) << 110 << 0 << -1 << -1;
        QTest::newRow("narrow, CC and priority") << 800 << qint64(0) << (AdvancedBits::CC | AdvancedBits::Priority)
                                                 << 110 << 206 << -1 << 193;
        QTest::newRow("subject split, all") << 1100 << qint64(2) << AdvancedBits::All << 200 << 269 << 193 << 251;
        QTest::newRow("company alone") << 1020 << qint64(3) << AdvancedBits::Company << 110 << 143 << 125 << -1;
    }
    void theLayoutFollowsTheWidthTheSplitAndTheAdvancedSections()
    {
        QFETCH(int, width);
        QFETCH(qint64, split);
        QFETCH(qint64, advanced);
        QFETCH(int, subjectHeight);
        QFETCH(int, advancedHeight);
        QFETCH(int, companyBottom);
        QFETCH(int, priorityBottom);
        settingsA()->setSplitMessageKind(split);
        settingsA()->setAdvancedFieldsUsed(advanced);
        auto page = showPage(true, QSize(width, 1000));
        const int line = std::min(width, 1020);

        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        QCOMPARE(subject->view()->height(), subjectHeight);
        QCOMPARE(subject->view()->y(), 0);
        QCOMPARE(subject->tokenFieldViewA()->width(), line - 33 - subject->titleA()->x());
        QCOMPARE(subject->tokenFieldViewB()->isVisibleTo(subject->view()), split == 2);
        QCOMPARE(subject->titleA()->isVisibleTo(subject->view()), split == 2);

        MessageHeaderReplyFieldsViewController* reply = page->replyFieldsViewContoller();
        const int half = (line - 18 - 34 - reply->replyAddressTitle()->x()) / 2;
        QCOMPARE(reply->replyAddressField()->width(), half);
        QCOMPARE(reply->replyNameField()->x(), reply->replyAddressField()->x() + half + 18 + 2);

        MessageHeaderAdvancedFieldsViewController* panel = page->advancedFieldsViewController();
        QCOMPARE(panel->view()->isVisibleTo(page->contentScrollView()), advancedHeight > 0);
        if (advancedHeight > 0) {
            QCOMPARE(panel->view()->height(), advancedHeight);
            QCOMPARE(panel->view()->y(), reply->view()->y() + reply->view()->height());
            QCOMPARE(panel->companyTokenFieldView()->width(), line - 31 - panel->adressCCTitle()->x());
        }
        const auto bottom = [](QWidget* section) {
            return section->isVisibleTo(section->parentWidget()) ? section->y() + section->height() : -1;
        };
        QCOMPARE(bottom(panel->companyView()), companyBottom);
        QCOMPARE(bottom(panel->priorityView()), priorityBottom);
        // The panels stack without gaps and the document holds them all.
        QVERIFY(reply->view()->y() >= subjectHeight);
        QCOMPARE(page->contentScrollView()->height(), reply->view()->y() + reply->view()->height() + advancedHeight);

        QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("_")).replace(QLatin1Char(' '), QLatin1Char('-')))).isEmpty());
    }
};

QTEST_MAIN(tst_MessageHeaderPage)
#include "tst_MessageHeaderPage.moc"
