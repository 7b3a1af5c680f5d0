// The message header page on a new campaign of a temporary account, without the
// campaign screen: what typing stores, what a campaign that is no draft keeps, and how
// the page lays its panels out for a normal message and a subject split.
#include "EventLoopWait.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"
#include "session/StoreManager.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/MainEntities.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/header/MessageHeaderAdvancedFieldsViewController.h"
#include "ui/campaign/header/MessageHeaderObjectViewController.h"
#include "ui/campaign/header/MessageHeaderPageRegistration.h"
#include "ui/campaign/header/MessageHeaderPreviewViewController.h"
#include "ui/campaign/header/MessageHeaderRecipientsFieldsViewController.h"
#include "ui/campaign/header/MessageHeaderReplyFieldsViewController.h"
#include "ui/campaign/header/MessageHeaderSymbols.h"
#include "ui/campaign/header/MessageHeaderViewController.h"
#include "ui/kit/ShownTexts.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/QVTokenFieldView.h"
#include "ui/widgets/ScrollButton.h"

#include <QApplication>
#include <QTest>

namespace {

// The account whose campaigns folder init() asks for. It only has to stay the same within a test,
// since the index is made on the folder found for it.
const QString AccountID = QStringLiteral("acc-1");
// The name under which a campaign is held by its index entry. The same name goes to loadBy() and
// to saveAndReleaseItem(), so the release concerns the hold that the load took.
const QString Retainer = QStringLiteral("CampaignsViewController");

// Bits of AdvancedFieldsUsed.
namespace AdvancedBits {
// These are stored bits, not menu keys: the menu of advanced fields numbers its entries 0 for CC,
// 1 for company and 2 for priority. CC and company are stored as 2 | 8 = 10 but ticked as {0, 1}.
constexpr qint64 CC = 2;
constexpr qint64 Priority = 4;
constexpr qint64 Company = 8;
constexpr qint64 All = CC | Priority | Company;
} // namespace AdvancedBits

// Types into a merge-tag input as a user does.
void type(QVTokenFieldView* field, const QString& text)
{
    // The keys go to the inner text field, one event per character, so the page reacts to each
    // keystroke as it goes. Text already in the field is not replaced: a test that needs only its
    // own text empties the field first with setStringValue().
    QTest::keyClicks(field->controller()->tokenField(), text);
}

} // namespace

// Each test, and each row of a data-driven one, runs between init() and cleanup() on a campaign of
// its own. A test first puts values into the campaign, then shows the page with showPage(), acts
// on its controllers and compares the entities of the campaign. What is written on leaving shows
// only after the test itself calls viewWillDisappear().
class tst_MessageHeaderPage : public QObject
{
    Q_OBJECT

private:
    // Declared in the order init() fills them: the home, the index in it, the entry in the index
    // and the campaign loaded from the entry. cleanup() lets go of them the other way round.
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<IndexObject> m_entry;
    std::shared_ptr<CampaignManager> m_campaign;

    // Message A of the campaign. It goes through m_campaign at each call, so it follows a reloaded
    // campaign but must not be called while m_campaign is null, as it is after reopened().
    std::shared_ptr<CampaignSendSettingEntity> settingsA() const { return m_campaign->sendConfigurationA(); }

    // Two recipients and a "First name" field; the second's value looks like markup.
    void addRecipients()
    {
        // The ID and the caption have separate uses: the recipient's value is filed under the ID
        // "f-first", while a merge tag names the caption, as in ((First name)). The preview has to
        // go from one to the other to find "Ann".
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setID(QStringLiteral("f-first"));
        field->setCaption(QStringLiteral("First name"));
        field->setIndex(1);
        // The fields are replaced but the recipients below are appended, so a second call in the
        // same test would leave one field and four recipients.
        m_campaign->recipientFields() = {field};
        const std::pair<const char*, const char*> people[] = {{"Ann", "Ann"}, {"bob", "<b>Bob</b>"}};
        for (const auto& [local, first] : people) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QString::fromLatin1(local), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("Ex.com"), QStringLiteral("Domain"));
            recipient->setObject(QString::fromLatin1(first), QStringLiteral("f-first"));
            m_campaign->recipientObjects().append(recipient);
        }
    }

    // The page of message A (or B), shown as the campaign screen shows it.
    std::unique_ptr<MessageHeaderViewController> showPage(bool isSendA = true, QSize size = QSize(1100, 900),
                                                          const std::shared_ptr<StoreManager>& store = nullptr)
    {
        // The page reads the campaign while it is built and shown, so what a test wants displayed
        // must be set before this call. Without a store there are no account defaults, and an
        // empty reply-to then stays empty.
        auto page = std::make_unique<MessageHeaderViewController>(store, m_campaign, nullptr, isSendA);
        // The size is given before the page is shown, so that the first layout already uses the
        // width the test asks for.
        page->view()->resize(size);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        // The caller owns the page. It goes away at the end of the test function, before cleanup()
        // lets go of the campaign it works on.
        return page;
    }

    // The campaign as stored: released, then opened again from its folder.
    std::shared_ptr<CampaignManager> reopened()
    {
        Error error;
        // If saving fails, the result is null and m_campaign is still the old object. On success
        // m_campaign is null afterwards, so a test goes on with the returned campaign or assigns
        // it back to m_campaign.
        if (!m_index->saveAndReleaseItem(m_campaign, Retainer, {}, &error))
            return nullptr;
        // The last reference of the fixture is dropped before loading, so that the values compared
        // afterwards do not come from the object the test has just edited.
        m_campaign.reset();
        return std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(Retainer));
    }

private slots:
    void init()
    {
        // The home has to exist before the paths are asked for: the index below is made on a
        // folder found through them.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, AccountID), {});
        m_entry = m_index->createItem();
        QVERIFY(m_entry);
        // loadBy() returns a more general type. The cast gives null when the entry holds something
        // else, which the check on the next line catches together with missing messages A and B.
        m_campaign = std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(Retainer));
        QVERIFY(m_campaign && settingsA() && m_campaign->sendConfigurationB());
        // State 0 is what makes the campaign a draft. With no state or with 1, 2 or 3 the page
        // stores nothing, and the tests that type would compare against values never written.
        m_campaign->metadata()->setState(0);
    }
    void cleanup()
    {
        // The reverse of init(): the campaign and its entry go before the index, and the temporary
        // home goes last, once nothing of the fixture refers to its files. A member that is
        // already null, as m_campaign can be after reopened(), is no problem for reset().
        m_campaign.reset();
        m_entry.reset();
        m_index.reset();
        m_home.reset();
    }

    void aTypedSubjectReachesTheDatabaseAndTheMetadataWhenThePageIsLeft()
    {
        auto page = showPage();
        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        // The field is emptied first because typed keys add to what it shows, and the comparison
        // below wants exactly "Spring sale".
        subject->tokenFieldViewA()->setStringValue(QString());
        type(subject->tokenFieldViewA(), QStringLiteral("Spring sale"));
        // Typing stores the message's subject at once; the campaign's only on leaving.
        QCOMPARE(settingsA()->Subject(), QStringLiteral("Spring sale"));
        QVERIFY(page->objectFieldsViewController()->isValidViewController());
        page->viewWillDisappear();
        QCOMPARE(m_campaign->metadata()->Subject(), QStringLiteral("Spring sale"));
        // The page was given the campaign, so it is destroyed before reopened() saves and releases
        // that campaign.
        page.reset();

        const auto stored = reopened();
        QVERIFY(stored);
        QCOMPARE(stored->sendConfigurationA()->Subject(), QStringLiteral("Spring sale"));
        QCOMPARE(stored->metadata()->Subject(), QStringLiteral("Spring sale"));
    }

    // A campaign opened for editing brings its stored recipient fields: the subject offers
    // them as merge tags, and the page, shown from an event, reads no database for them.
    void anOpenedCampaignsStoredFieldsAreOfferedInTheSubject()
    {
        CampaignRecipientFieldEntity field;
        field.setCaption(QStringLiteral("First name"));
        field.setIndex(2);
        // The field goes straight to the database and not into recipientFields() of the open
        // campaign. Only a load that reads the stored fields can therefore make it turn up among
        // the tags.
        QVERIFY(m_campaign->repository()->insertRecipientField(field));
        settingsA()->setSubject(QStringLiteral("Spring sale"));
        Error error;
        QVERIFY(m_index->saveAndReleaseItem(m_campaign, Retainer, {}, &error));
        // The campaign is loaded by the same function as in the campaign screen test, not by
        // reopened(), because what is checked is that this way of opening brings the fields along.
        m_campaign = CampaignsViewController::loadForEdition(m_entry);
        QVERIFY(m_campaign);
        m_campaign->metadata()->setState(0);
        std::unique_ptr<MessageHeaderViewController> page;
        // The page is built inside an event and handed out through the captured pointer. The
        // pointer is checked separately, since it stays null if the function did not run to its
        // end.
        QVERIFY(runInAnEvent([&] { page = showPage(); }));
        QVERIFY(page);
        const QStringList tokens = page->objectFieldsViewController()->tokenFieldViewA()->controller()->listTokens();
        // The tag carries brackets around the caption, so the check looks for a token containing
        // "First name". On failure the tokens are printed, joined by a bar, to show what was
        // offered instead.
        QVERIFY2(std::any_of(tokens.cbegin(), tokens.cend(),
                             [](const QString& token) { return token.contains(QStringLiteral("First name")); }),
                 qPrintable(tokens.join(u'|')));
        QVERIFY(!grabScreen(page->view(), QStringLiteral("message_header_opened_fields")).isEmpty());
    }

    void aCampaignThatIsNoDraftWritesNothing_data()
    {
        // The column is a QVariant so that one row can stand for a campaign with no state at all.
        // That null must count as no draft and not be taken for 0.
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
        // Set by name and not with setState(), because only setValue() can take the null of the
        // "no state" row.
        m_campaign->metadata()->setValue(QStringLiteral("State"), state);
        // The snapshot is taken after the last preparation and before the page exists. Comparing
        // the whole dictionary later catches a change to any value of message A, including one the
        // test does not name.
        const QVariantMap before = settingsA()->valuesDictionary();

        auto page = showPage();
        QVERIFY(!page->objectFieldsViewController()->tokenFieldViewA()->controller()->tokenField()->isEnabled());
        QVERIFY(!page->advancedFieldsButtonScroll()->isEnabled());
        // Inserting into every field and choosing in every menu changes nothing stored.
        for (QVTokenFieldView* field :
             {page->objectFieldsViewController()->tokenFieldViewA(),
              page->recipientFieldsViewController()->addressSenderA(),
              page->recipientFieldsViewController()->nameSenderA(),
              page->recipientFieldsViewController()->nameRecipient(),
              page->replyFieldsViewContoller()->replyAddressField(), page->replyFieldsViewContoller()->replyNameField(),
              page->advancedFieldsViewController()->adressCCTokenFieldView(),
              page->advancedFieldsViewController()->nameCCTokenFieldView(),
              page->advancedFieldsViewController()->companyTokenFieldView()})
            field->addStringValue(QStringLiteral("x"));
        // On a draft, ticking nothing would turn the stored bits from 14 to 0. The test calls
        // selectedItem() itself to have the page take up the new selection.
        page->advancedFieldsButtonScroll()->selectItemWithKeys({});
        page->selectedItem(page->advancedFieldsButtonScroll());
        // Key 0 differs from the stored priority 2, so a write from this menu would show in the
        // comparison.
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
        const auto store = std::make_shared<StoreManager>(Store());
        // The defaults are kept in the store under the member they belong to, so the page finds
        // them without an account having been opened.
        store->setSessionObject(&StoreManager::SessionObjects::mainCampSettingsEntity, defaults);

        auto page = showPage(true, QSize(1100, 900), store);
        MessageHeaderReplyFieldsViewController* reply = page->replyFieldsViewContoller();
        QCOMPARE(reply->replyAddressField()->stringValue(), QStringLiteral("answers@ex.com"));
        QCOMPARE(reply->replyNameField()->stringValue(), QStringLiteral("Answers"));
        // The default that is shown is enough to make the panel valid, although the message and
        // the campaign still hold no address. Reading the stored value alone would therefore not
        // tell whether the panel is complete.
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
        // The tag ((Email)) is accepted because it stands for a whole address, while "team@" lacks
        // the part after the sign. The empty row is invalid only because the page has no store
        // here: with an account default the same empty value is valid.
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
        // The bits 2 | 8 = 10 must tick keys 0 and 1 in the menu and leave the priority section,
        // bit 4, hidden.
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
        // Without a stored priority the menu falls back to its first entry, key 0, and after
        // leaving the page the message reads as 0 too. The column is a QVariant to allow for this
        // null.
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
        // The fields are given in the wrong order, index 2 before index 1, so that the expected
        // list proves a sort by index. The address tag comes before both.
        m_campaign->recipientFields() = {field, first};
        auto page = showPage();
        QCOMPARE(page->tokenList(), (QStringList{QStringLiteral("((Email))"), QStringLiteral("((First name))"),
                                                 QStringLiteral("((Town))")}));
        page->objectViewHasFocus(true);
        // Five keys are the three merge tags listed above and two system tags. They are there
        // while the subject has the focus and go away when a name field takes it, which is why the
        // menu is read again after each change of focus.
        QCOMPARE(page->personalizationButtonScroll()->keys().size(), 5);
        page->nameFieldWithSymbolsHasFocused(true);
        QCOMPARE(
            page->personalizationButtonScroll()->keys(),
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
        QTest::newRow("narrow, CC and priority")
            << 800 << qint64(0) << (AdvancedBits::CC | AdvancedBits::Priority) << 110 << 206 << -1 << 193;
        // The sections stack as CC, company, priority. Company alone ends at 125; with CC above
        // it, it ends 68 lower, at 193. Priority ends at 193 right under CC and at 251 when
        // company, 58 high, stands between them.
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
        // The fields stop growing at a line of 1020. A page 1400 or 1100 wide is laid out on 1020,
        // one 800 wide on 800.
        const int line = std::min(width, 1020);

        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        QCOMPARE(subject->view()->height(), subjectHeight);
        QCOMPARE(subject->view()->y(), 0);
        // The field runs from its title to 33 short of the end of the line. On a line of 1020 that
        // leaves 987 less the position of the title.
        QCOMPARE(subject->tokenFieldViewA()->width(), line - 33 - subject->titleA()->x());
        QCOMPARE(subject->tokenFieldViewB()->isVisibleTo(subject->view()), split == 2);
        QCOMPARE(subject->titleA()->isVisibleTo(subject->view()), split == 2);

        MessageHeaderReplyFieldsViewController* reply = page->replyFieldsViewContoller();
        // The address and the name share what is left of the line after 18 between them, 34 at the
        // end and the title. On a line of 800 that is 748 less the title's position, halved. The
        // integer division drops an odd point, as the page must do too.
        const int half = (line - 18 - 34 - reply->replyAddressTitle()->x()) / 2;
        QCOMPARE(reply->replyAddressField()->width(), half);
        QCOMPARE(reply->replyNameField()->x(), reply->replyAddressField()->x() + half + 18 + 2);

        MessageHeaderAdvancedFieldsViewController* panel = page->advancedFieldsViewController();
        // isVisibleTo() asks whether the panel would show if the scroll view did, so the answer
        // depends on the panel's own hiding and not on the window.
        QCOMPARE(panel->view()->isVisibleTo(page->contentScrollView()), advancedHeight > 0);
        if (advancedHeight > 0) {
            QCOMPARE(panel->view()->height(), advancedHeight);
            QCOMPARE(panel->view()->y(), reply->view()->y() + reply->view()->height());
            QCOMPARE(panel->companyTokenFieldView()->width(), line - 31 - panel->adressCCTitle()->x());
        }
        const auto bottom = [](QWidget* section) {
            // Counted as y plus height, which is one more than QRect::bottom() would give. The
            // value is relative to the section's parent, so it compares directly with the heights
            // in the table.
            return section->isVisibleTo(section->parentWidget()) ? section->y() + section->height() : -1;
        };
        QCOMPARE(bottom(panel->companyView()), companyBottom);
        QCOMPARE(bottom(panel->priorityView()), priorityBottom);
        // The panels stack without gaps and the document holds them all.
        QWidget* sender = page->recipientFieldsViewController()->view();
        QWidget* preview = page->previewFieldsViewController()->view();
        QCOMPARE(sender->y(), subjectHeight);
        QCOMPARE(reply->view()->y(), sender->y() + sender->height());
        // The advanced panel enters the sum with its expected height, which is 0 when it is
        // hidden. The preview then follows the reply panel directly, with no room kept for the
        // missing one.
        QCOMPARE(preview->y(), reply->view()->y() + reply->view()->height() + advancedHeight);
        QCOMPARE(page->contentScrollView()->height(), preview->y() + preview->height());

        // The row's name becomes part of the picture's name: "narrow, CC and priority" gives
        // "narrow_CC-and-priority". The comma with its space is replaced first, because replacing
        // spaces first would leave the comma in the name.
        QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_%1")
                                              .arg(QString::fromLatin1(QTest::currentDataTag())
                                                       .replace(QLatin1String(", "), QLatin1String("_"))
                                                       .replace(QLatin1Char(' '), QLatin1Char('-'))))
                     .isEmpty());
    }

    void theReplyToStopsFollowingTheSenderOnceTyped()
    {
        auto page = showPage();
        MessageHeaderRecipientsFieldsViewController* sender = page->recipientFieldsViewController();
        MessageHeaderReplyFieldsViewController* reply = page->replyFieldsViewContoller();
        // With nothing stored, both reply-to fields start as copies of the sender. Address and
        // name each have a flag of their own.
        QVERIFY(reply->isCopiedAddress() && reply->isCopiedName());
        type(sender->nameSenderA(), QStringLiteral("News"));
        QCOMPARE(reply->replyNameField()->stringValue(), QStringLiteral("News"));
        QCOMPARE(settingsA()->AliasReplyTo(), QStringLiteral("News"));
        type(reply->replyAddressField(), QStringLiteral("desk@ex.com"));
        QVERIFY(!reply->isCopiedAddress());
        type(sender->addressSenderA(), QStringLiteral("news@ex.com"));
        QCOMPARE(reply->replyAddressField()->stringValue(), QStringLiteral("desk@ex.com"));
        QCOMPARE(settingsA()->EmailReplyTo(), QStringLiteral("desk@ex.com"));
        QCOMPARE(settingsA()->EmailFrom(), QStringLiteral("news@ex.com"));
    }

    void messageBsPageEditsMessageBAndLeavesTheCampaignSubject()
    {
        settingsA()->setSplitMessageKind(3);
        // The split kind is set in both messages, because this page is built on message B while
        // other tests, which show message A, set it in A alone.
        m_campaign->sendConfigurationB()->setSplitMessageKind(3);
        m_campaign->metadata()->setSubject(QStringLiteral("Campaign subject"));
        // On the page of message B the field named A is the one in use, and it edits B. Split 3
        // gives each message its own page with one subject, unlike split 2, where one page holds
        // both.
        auto page = showPage(false);
        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        QVERIFY(!subject->hasTwoSubjects());
        type(subject->tokenFieldViewA(), QStringLiteral("Version B"));
        QVERIFY(subject->isValidViewController());
        QCOMPARE(m_campaign->sendConfigurationB()->Subject(), QStringLiteral("Version B"));
        QVERIFY(settingsA()->Subject().isEmpty());
        // The reply-to of message B reaches the campaign too.
        type(page->replyFieldsViewContoller()->replyAddressField(), QStringLiteral("b@ex.com"));
        QCOMPARE(m_campaign->sendConfigurationB()->EmailReplyTo(), QStringLiteral("b@ex.com"));
        QCOMPARE(m_campaign->metadata()->EmailReplyTo(), QStringLiteral("b@ex.com"));
        page->viewWillDisappear();
        // Leaving the page of message A copies its subject to the campaign; leaving this one must
        // not, or the campaign would take on the subject of its second version. The reply-to
        // checked above does reach the campaign from either page.
        QCOMPARE(m_campaign->metadata()->Subject(), QStringLiteral("Campaign subject"));
    }

    void aSubjectSplitAsksForBothSubjects()
    {
        settingsA()->setSplitMessageKind(2);
        settingsA()->setSubject(QStringLiteral("Version A"));
        auto page = showPage();
        MessageHeaderObjectViewController* subject = page->objectFieldsViewController();
        QVERIFY(subject->hasTwoSubjects());
        // Subject A is already filled, so the missing subject B is what makes the panel invalid.
        // Typing B is all it takes to turn it valid.
        QVERIFY(!subject->isValidViewController());
        type(subject->tokenFieldViewB(), QStringLiteral("Version B"));
        QVERIFY(subject->isValidViewController());
        page->viewWillDisappear();
        // Both subjects are edited on the page of message A, yet field B writes to message B. The
        // campaign takes the subject of A.
        QCOMPARE(m_campaign->sendConfigurationB()->Subject(), QStringLiteral("Version B"));
        QCOMPARE(m_campaign->metadata()->Subject(), QStringLiteral("Version A"));
    }

    // At the smallest window the campaign's page is 824 points wide: the preview's list
    // keeps its column titles and the whole date of reception.
    void atTheSmallestWindowThePreviewCutsNoText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void atTheSmallestWindowThePreviewCutsNoText()
    {
        QFETCH(QString, language);
        // Set before the page is made, so that its texts are created in the language under test.
        Strings::setLanguage(language);
        // Tall enough to show the whole preview.
        auto page = showPage(true, QSize(824, 1400));
        QWidget* preview = page->previewFieldsViewController()->view();
        QVERIFY(preview->isVisible());
        // The faults are gathered first and reported together, so one failing run names each cut
        // text with its widget and the reason.
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(preview))
            faults << fault.widget + QStringLiteral(" \u201c") + fault.text + QStringLiteral("\u201d ") + fault.why;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Every caption of the preview stands inside the page.
        for (const StyledLabel* caption : preview->findChildren<StyledLabel*>()) {
            // Hidden and empty captions are passed over, since they show no text that could be
            // cut.
            if (caption->isVisible() && !caption->attributedStringValue().string().isEmpty())
                QVERIFY2(caption->x() + caption->width() <= preview->width(),
                         qPrintable(caption->attributedStringValue().string()));
        }
        QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_1024_%1").arg(language)).isEmpty());
        // The language belongs to the whole program and not to the page, so English is put back
        // for the tests that follow.
        Strings::setLanguage(QStringLiteral("en"));
    }

    void theSenderAddressFollowsTheSendingDomain_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("valid");
        QTest::newRow("local part") << QStringLiteral("ex.com") << QStringLiteral("news")
                                    << QStringLiteral("news@ex.com") << true;
        QTest::newRow("e-mail tag") << QStringLiteral("ex.com") << QStringLiteral("((Email))")
                                    << QStringLiteral("((Email))") << true;
        // A tag gets no domain added to it, whichever tag it is. Only ((Email)) is valid as a
        // sender, because ((Town)) need not give an address.
        QTest::newRow("field tag") << QStringLiteral("ex.com") << QStringLiteral("((Town))")
                                   << QStringLiteral("((Town))") << false;
        QTest::newRow("no domain") << QString() << QStringLiteral("news@ex.com") << QStringLiteral("news@ex.com")
                                   << true;
        QTest::newRow("no domain, tag") << QString() << QStringLiteral("((Email))") << QStringLiteral("((Email))")
                                        << true;
        // Without a sending domain the text is stored exactly as typed, so "news" stays without a
        // domain and is refused.
        QTest::newRow("no domain, local part")
            << QString() << QStringLiteral("news") << QStringLiteral("news") << false;
    }
    void theSenderAddressFollowsTheSendingDomain()
    {
        QFETCH(QString, domain);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, valid);
        // Set before the page is shown, because the page decides from it whether to show the fixed
        // domain beside the field.
        m_campaign->metadata()->setSendingDomain(domain);
        auto page = showPage();
        MessageHeaderRecipientsFieldsViewController* sender = page->recipientFieldsViewController();
        QCOMPARE(sender->isSelectedDomain(), !domain.isEmpty());
        QCOMPARE(sender->domainAddressSenderA()->isVisibleTo(sender->view()), !domain.isEmpty());
        type(sender->addressSenderA(), typed);
        QCOMPARE(settingsA()->EmailFrom(), stored);
        QCOMPARE(sender->isValidViewController(), valid);
        // The reply-to, empty, follows the completed sender.
        QCOMPARE(page->replyFieldsViewContoller()->replyAddressField()->stringValue(), stored);
        QCOMPARE(settingsA()->EmailReplyTo(), stored);
        if (QByteArray(QTest::currentDataTag()) == "local part")
            QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_sending-domain")).isEmpty());
        page->viewWillDisappear();
        QCOMPARE(settingsA()->EmailFrom(), stored);
    }

    void aStoredSenderShowsAsItsLocalPartWithoutBeingRewritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("other domain") << QStringLiteral("news@other.com") << QStringLiteral("news");
        QTest::newRow("invalid") << QStringLiteral("my news@ex.com") << QStringLiteral("my news");
        QTest::newRow("tag") << QStringLiteral("((Email))") << QStringLiteral("((Email))");
    }
    void aStoredSenderShowsAsItsLocalPartWithoutBeingRewritten()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        m_campaign->metadata()->setSendingDomain(QStringLiteral("ex.com"));
        settingsA()->setEmailFrom(stored);
        auto page = showPage();
        MessageHeaderRecipientsFieldsViewController* sender = page->recipientFieldsViewController();
        QCOMPARE(sender->addressSenderA()->stringValue(), shown);
        QCOMPARE(sender->domainAddressSenderA()->attributedStringValue().string(), QStringLiteral("@ex.com"));
        // Showing and checking it wrote nothing, neither did the reply-to that follows it.
        QCOMPARE(settingsA()->EmailFrom(), stored);
        // The reply-to field follows the sender on the screen, but the message gets a reply-to
        // only when the user changes something.
        QVERIFY(settingsA()->EmailReplyTo().isEmpty());
    }

    void aSenderSplitAsksForBothSenders()
    {
        // Split 1 asks for two senders on the page of message A. A is filled beforehand, so only
        // the missing B keeps the panel invalid, and what is typed there goes to message B.
        settingsA()->setSplitMessageKind(1);
        settingsA()->setEmailFrom(QStringLiteral("a@ex.com"));
        auto page = showPage();
        MessageHeaderRecipientsFieldsViewController* sender = page->recipientFieldsViewController();
        QVERIFY(sender->senderBView()->isVisibleTo(sender->view()));
        QVERIFY(!sender->isValidViewController());
        type(sender->addressSenderB(), QStringLiteral("b@ex.com"));
        QVERIFY(sender->isValidViewController());
        QCOMPARE(m_campaign->sendConfigurationB()->EmailFrom(), QStringLiteral("b@ex.com"));
        // The height is the sum of the parts that show: sender A, sender B, the row with the
        // button, and 1 more. The recipient part is still closed and adds nothing until the button
        // is clicked.
        QCOMPARE(sender->view()->height(), sender->senderAView()->height() + sender->senderBView()->height() +
                                               sender->recipientDisplayButtonView()->height() + 1);
        // Showing the recipient part adds it to the panel.
        QTest::mouseClick(sender->recipientFieldsDisplayButton(), Qt::LeftButton);
        QVERIFY(sender->recipientFieldsView()->isVisibleTo(sender->view()));
        // When the panel grows, the reply panel must move down with it, or the opened part would
        // lie under it.
        QCOMPARE(sender->view()->y() + sender->view()->height(), page->replyFieldsViewContoller()->view()->y());
        page->previewFieldsViewController()->selectVersion(true);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_sender-split")).isEmpty());
    }

    void thePreviewPersonalisesForTheChosenRecipient_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("recipient");
        QTest::addColumn<QString>("shown");
        QTest::newRow("field") << QStringLiteral("Hello ((First name))") << 0 << QStringLiteral("Hello Ann");
        QTest::newRow("second recipient")
            << QStringLiteral("Hello ((First name))") << 1 << QStringLiteral("Hello <b>Bob</b>");
        // With no recipient a field tag gives empty text and the rest stays, so the trailing space
        // of "Hello " is part of the expected value.
        QTest::newRow("no recipient") << QStringLiteral("Hello ((First name))") << -1 << QStringLiteral("Hello ");
        QTest::newRow("twice") << QStringLiteral("((First name)) & ((First name))") << 0 << QStringLiteral("Ann & Ann");
        QTest::newRow("address") << QStringLiteral("((Email))") << 0 << QStringLiteral("Ann@Ex.com");
        // A tag whose caption matches no field disappears and is not left in the text:
        // "a((Town))b" gives "ab".
        QTest::newRow("unknown field") << QStringLiteral("a((Town))b") << 0 << QStringLiteral("ab");
        // Tags in << >> are filled from the campaign and not from the recipient, so this one works
        // with an empty list as well.
        QTest::newRow("campaign name") << QStringLiteral("<<Campaign name>>!") << -1 << QStringLiteral("Spring!");
    }
    void thePreviewPersonalisesForTheChosenRecipient()
    {
        QFETCH(QString, text);
        QFETCH(int, recipient);
        QFETCH(QString, shown);
        addRecipients();
        m_campaign->metadata()->setDisplayName(QStringLiteral("Spring"));
        // Cleared before the page is built, so that the preview starts without a recipient and
        // does not lose one while it is shown.
        if (recipient < 0)
            m_campaign->recipientObjects().clear();
        auto page = showPage();
        MessageHeaderPreviewViewController* preview = page->previewFieldsViewController();
        // The preview starts at the first recipient, index 0, so a single step reaches "bob".
        if (recipient == 1)
            preview->actionNextRecipient();
        QCOMPARE(preview->personalizeString(text), shown);
        // Values show as they are, never as markup.
        type(page->objectFieldsViewController()->tokenFieldViewA(), QString());
        // The text is set whole and not typed, so the preview gets the finished tag. Its displayed
        // string must equal the result of personalizeString(): had "<b>Bob</b>" been read as
        // markup, the string would be "Bob".
        page->objectFieldsViewController()->tokenFieldViewA()->setStringValue(text);
        QCOMPARE(preview->subjectHeader()->attributedStringValue().string(), shown);
    }

    // A campaign opened again (as a copy is) holds its recipients on disk only: the
    // preview reads them and shows the first, as the side panel counts them.
    void thePreviewOfAnOpenedCampaignShowsItsStoredRecipients()
    {
        addRecipients();
        m_campaign = reopened();
        QVERIFY(m_campaign);
        // These two checks make sure that the case is the intended one: the recipients are not in
        // memory, though the campaign's data already counts 2. Otherwise the preview could pass
        // without reading anything.
        QVERIFY(!m_campaign->isRecipientsLoaded());
        QCOMPARE(m_campaign->metadata()->Count(), 2);
        auto page = showPage();
        MessageHeaderPreviewViewController* preview = page->previewFieldsViewController();
        // The recipients may arrive after the page is shown, so the check is repeated while events
        // run, for up to 30 seconds. It ends as soon as the first recipient is the current one.
        QTRY_COMPARE_WITH_TIMEOUT(preview->indexCurrentRecipient(), 0, 30000);
        QCOMPARE(preview->destinataireComputer()->attributedStringValue().string(), QStringLiteral("Ann@Ex.com"));
        QVERIFY(!grabScreen(page->view(), QStringLiteral("message_header_preview_stored_recipients")).isEmpty());
    }

    // The arrows go to another recipient of the preview: without a second one there is
    // none to go to, and they are off.
    void theRecipientArrowsAreOnOnlyWithAnotherRecipient_data()
    {
        QTest::addColumn<int>("recipients");
        QTest::addColumn<bool>("on");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
    }
    void theRecipientArrowsAreOnOnlyWithAnotherRecipient()
    {
        QFETCH(int, recipients);
        QFETCH(bool, on);
        addRecipients();
        // The list holds two recipients, so resizing to 0, 1 or 2 only ever cuts it. A larger
        // number would add null pointers to the list.
        m_campaign->recipientObjects().resize(recipients);
        auto page = showPage();
        MessageHeaderPreviewViewController* preview = page->previewFieldsViewController();
        QCOMPARE(preview->previousRecipientButton()->isEnabled(), on);
        QCOMPARE(preview->nextRecipientButton()->isEnabled(), on);
        QVERIFY(
            !grabScreen(page->view(), QStringLiteral("message_header_preview_arrows_%1").arg(recipients)).isEmpty());
    }

    void thePreviewShowsSenderAndVersionAndWalksTheRecipients()
    {
        addRecipients();
        settingsA()->setSplitMessageKind(2);
        settingsA()->setSubject(QStringLiteral("Subject A"));
        m_campaign->sendConfigurationB()->setSubject(QStringLiteral("Subject B"));
        settingsA()->setEmailFrom(QStringLiteral("news@ex.com"));
        auto page = showPage();
        MessageHeaderPreviewViewController* preview = page->previewFieldsViewController();
        // Without a sender name the address stands for it.
        QCOMPARE(preview->fromHeader()->attributedStringValue().string(), QStringLiteral("news@ex.com"));
        // The longer form is the name followed by the address in square brackets. As the address
        // stands in for the missing name, it appears twice.
        QCOMPARE(preview->fromComputer()->attributedStringValue().string(),
                 QStringLiteral("news@ex.com [news@ex.com]"));
        QCOMPARE(preview->subjectHeader()->attributedStringValue().string(), QStringLiteral("Subject A"));
        preview->selectVersion(true);
        QCOMPARE(preview->subjectHeader()->attributedStringValue().string(), QStringLiteral("Subject B"));
        // Message B has no sender of its own here. In a subject split only the subject changes
        // with the version, and the sender shown remains that of message A.
        QCOMPARE(preview->fromHeader()->attributedStringValue().string(), QStringLiteral("news@ex.com"));

        QCOMPARE(preview->indexCurrentRecipient(), 0);
        QCOMPARE(preview->destinataireComputer()->attributedStringValue().string(), QStringLiteral("Ann@Ex.com"));
        // The arrows go round: back from index 0 leads to the last recipient, index 1, and forward
        // from there leads to 0 again.
        preview->actionPreviousRecipient();
        QCOMPARE(preview->indexCurrentRecipient(), 1);
        preview->actionNextRecipient();
        QCOMPARE(preview->indexCurrentRecipient(), 0);
        // The preview keeps a place in the campaign's list, not a copy of it.
        m_campaign->recipientObjects().clear();
        QCOMPARE(preview->personalizeString(QStringLiteral("((First name))")), QString());

        // Closing the preview brings its height to 0 and opening it again must restore the same
        // height, so the height is noted while it is open.
        const int loaded = preview->view()->height();
        page->actionShowPreview();
        QCOMPARE(preview->view()->height(), 0);
        page->actionShowPreview();
        QCOMPARE(preview->view()->height(), loaded);
    }

    void aChosenSymbolIsInsertedAtTheCaret()
    {
        // The test picks the first symbol further down, so there has to be one.
        QVERIFY(!headerSymbols().isEmpty());
        settingsA()->setSubject(QStringLiteral("Hello world"));
        auto page = showPage();
        // The field gets the keyboard focus only in an active window. Both the window and the
        // focus are waited for, because they may take effect after the call returns.
        QApplication::setActiveWindow(page->view());
        QVERIFY(QTest::qWaitForWindowActive(page->view()));
        QVTokenFieldView* subject = page->objectFieldsViewController()->tokenFieldViewA();
        subject->controller()->tokenField()->setFocus();
        QTRY_VERIFY(subject->controller()->inFocus());
        // Position 5 is right after "Hello", in the middle of the text. An insertion at the end or
        // at the start would therefore give a different string.
        subject->controller()->tokenField()->setCursorPosition(5);
        page->objectViewHasFocus(true);

        MessageHeaderSymbolsButtonViewController* symbols = page->symbolsButtonViewController();
        QVERIFY(symbols->buttonMenu()->isEnabled());
        QTest::mouseClick(symbols->buttonMenu(), Qt::LeftButton);
        QVERIFY(symbols->isOpen());
        // The page keeps the field that had the focus when the menu opened. The symbol is chosen
        // with a click in another widget, so the field could not be found from the focus by then.
        QCOMPARE(page->tokenViewSymbolFocus(), subject);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("MessageHeaderPage_symbols")).isEmpty());

        MessageHeaderSymbolsScrollView* list = symbols->symbolList();
        QListWidgetItem* star = list->item(0);
        // The click goes to the viewport and not to the list itself, because visualItemRect()
        // gives its rectangle in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(star).center());
        QVERIFY(!symbols->isOpen());
        QVERIFY(!symbols->viewContainer()->isVisible());
        QCOMPARE(subject->stringValue(), QStringLiteral("Hello") + star->text() + QStringLiteral(" world"));
        // An inserted symbol is stored at once, in the same way as typed text.
        QCOMPARE(settingsA()->Subject(), subject->stringValue());

        // An address field takes no symbols.
        page->fieldWithSymbolsHasFocused(true);
        QVERIFY(!symbols->buttonMenu()->isEnabled());
    }

    void theCampaignScreenShowsThePageForTheHeaderItem()
    {
        // The campaign screen finds its pages through the registry, so the header page has to be
        // registered before the screen is asked to show it.
        registerMessageHeaderPage();
        const auto campaign = CampaignsViewController::loadForEdition(m_entry);
        QVERIFY(campaign);
        // The campaign is loaded again for this screen, so it is made a draft here too, apart from
        // what init() set on m_campaign.
        campaign->metadata()->setState(0);
        campaign->metadata()->setTextualContentKind(0);
        campaign->metadata()->setCount(12);
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring sale"));
        auto screen = std::make_shared<CampaignsViewController>(campaign);
        screen->view()->resize(1280, 800);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        CampaignLeftMenu* menu = screen->leftMenu();
        // The header item is waited for, since the menu may show it only after the screen has
        // appeared. Choosing it earlier could find it still hidden.
        QVERIFY(waitUntil([&] { return menu->menu()->item(WizardPage::HeaderA)->isVisible(); }));
        menu->forceButtonFired(menu->items().at(3));
        // A plain pointer that owns nothing: the page belongs to the screen and must not be used
        // after it. It stays null until the current controller is a header page, and that ends the
        // wait.
        MessageHeaderViewController* page = nullptr;
        QVERIFY(waitUntil([&] {
            page = qobject_cast<MessageHeaderViewController*>(screen->currentController().get());
            return page != nullptr;
        }));
        QVERIFY(page->isSendA());
        QVERIFY(page->view()->isVisible());
        QCOMPARE(page->objectFieldsViewController()->tokenFieldViewA()->stringValue(), QStringLiteral("Spring sale"));
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("MessageHeaderPage_in_campaign_screen")).isEmpty());
        // The registry is shared by the whole program. Empty entries undo the registration for
        // both messages, so that it does not reach tests added after this one.
        CampaignPageRegistry::registerPage(WizardPage::HeaderA, {});
        CampaignPageRegistry::registerPage(WizardPage::HeaderB, {});
        screen->viewWillDisappear();
    }
};

// This makes the main function, with the application object that widgets need. The .moc file is
// included after it because a class with Q_OBJECT declared in a .cpp file needs its generated code
// in the same file.
QTEST_MAIN(tst_MessageHeaderPage)
#include "tst_MessageHeaderPage.moc"
