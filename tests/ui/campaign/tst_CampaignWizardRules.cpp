// The campaign menu's rules over copies of fixture campaigns: which pages open, show
// and count as complete for a draft, a split test, a campaign being sent and a sent one.
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "ui/campaign/CampaignWizardInputs.h"
#include "ui/campaign/CampaignWizardRules.h"

#include <QTest>

namespace {

// The 23 lowest bits set. A test that needs one page left unvisited clears its flag from this
// value, as is done below with MESSAGEATEXT and PREVIEW.
constexpr qint64 AllShown = 0x7FFFFF;
using P = WizardPage;

// The members are filled by position, so the order in Header matters: swapping two of its strings
// would still compile and would move an address into another field. Passing an empty subject gives
// a header that is complete but for its subject, which headerCheck relies on for message B.
CampaignWizardInputs::Header completeHeader(const QString& subject)
{
    return {true, subject, QStringLiteral("news@example.com"), QStringLiteral("reply@example.com"), QString(), 0};
}

// A complete one-message campaign, metadata as the screen writes it.
CampaignWizardInputs sentCampaign()
{
    CampaignMetadata metadata(QStringLiteral("acc"));
    metadata.setDisplayName(QStringLiteral("Spring sale"));
    metadata.setShownPages(AllShown);
    // Kind 2 has both the HTML and the text pages; textOnlyAndHtmlOnlyCampaigns uses 0 for text
    // alone and 1 for HTML alone.
    metadata.setTextualContentKind(2);
    metadata.setSplitMessageKind(0);
    metadata.setCount(1200);
    metadata.setState(3);
    // The metadata says nothing of the sends or their headers, so those inputs are set by hand
    // below; draftCampaign leaves them at their defaults.
    auto in = CampaignWizardInputs::fromMetadata(metadata);
    // Two entries are enough for a single message but too few for a split test, which is why
    // splitCampaign raises the number to 5.
    in.recipientEntryCount = 2;
    in.headerA = completeHeader(QStringLiteral("Spring"));
    // Send B is there although nothing is split. The "sent" rows that expect message B hidden
    // therefore prove that the split kind hides it, not the lack of a send.
    in.hasSendA = in.hasSendB = true;
    in.editorUsedA = true;
    in.htmlValidA = true;
    // Zero here would leave the text page incomplete, and with it the whole message A group.
    in.textSizeA = 300;
    return in;
}

// Everything a new campaign lacks is lacking here: no name, no page shown, no recipients, no
// headers. Tests fill these in one at a time to see which one opens the next page.
CampaignWizardInputs draftCampaign()
{
    CampaignMetadata metadata(QStringLiteral("acc"));
    metadata.setDisplayName(QString());
    metadata.setShownPages(0);
    metadata.setSplitMessageKind(0);
    metadata.setTextualContentKind(2);
    metadata.setCount(0);
    return CampaignWizardInputs::fromMetadata(metadata);
}

// A message split test, half-way: split page shown and complete, message A done,
// message B's header not yet filled.
CampaignWizardInputs splitCampaign()
{
    auto in = sentCampaign();
    // Kind 3 tests two whole messages, so message B appears and message A gets a title of its own.
    // Kind 2, in headerCheck, compares subjects only.
    in.splitMessageKind = 3;
    // 20 percent of 10 recipients is 2, one for each of the two groups: the smallest count that
    // passes at this percentage. A test that lowers the count makes the split page incomplete.
    in.splitPercent = 20;
    in.count = 10;
    in.recipientEntryCount = 5;
    // The ten lowest bits, so the pages of message B count as never visited. The "split" rows
    // accordingly expect header B open but creation mode B still closed.
    in.shownPages = 0x3FF; // up to links A
    // The header exists with nothing in it, so header B is incomplete because of its empty fields
    // and not because it is absent.
    in.headerB = {true, QString(), QString(), QString(), QString(), 0};
    return in;
}

// Being sent: everything complete and the inbox preview asked for and shown.
CampaignWizardInputs sendingCampaign()
{
    auto in = sentCampaign();
    // The only difference from the sent campaign. All pages are already marked as shown there, so
    // this flag alone turns the hidden preview page of the "sent" rows into the visible one of the
    // "sending" rows.
    in.useInboxPreview = true;
    return in;
}

CampaignWizardInputs fixture(const QString& name)
{
    if (name == QLatin1String("draft"))
        return draftCampaign();
    if (name == QLatin1String("split"))
        return splitCampaign();
    if (name == QLatin1String("sending"))
        return sendingCampaign();
    // Any other name ends here, so a row for a new fixture needs its own branch above or it would
    // be checked against the sent campaign.
    return sentCampaign();
}

// Two reloads, as the menu settles (group states follow their pages one reload later).
WizardStates settle(const CampaignWizardInputs& in)
{
    // The inner call runs first, from empty states, and its result serves the outer call as the
    // previous states. A single call would give message groups computed from pages that had no
    // state yet.
    return evaluateWizardRules(in, evaluateWizardRules(in, {}));
}

// The reference points into the states passed in. Reading a field of state(settle(in), page)
// within one expression is fine, but a reference kept for later needs the states in a named
// variable, as in fixtureCampaignStates.
const WizardItemState& state(const WizardStates& states, WizardPage page)
{
    // The page's numeric value is its index, so the states must stay in the order of the enum.
    return states[static_cast<std::size_t>(page)];
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table of the test with the same name, which then runs once per row. The class has no fields:
// each test builds its own inputs and changes only what it is about.
class tst_CampaignWizardRules : public QObject
{
    Q_OBJECT

private slots:
    void fixtureCampaignStates_data();
    void fixtureCampaignStates();
    void newCampaignOpensOnlySettingsThenRecipients();
    void settingsCheckOnCustomDomain_data();
    void settingsCheckOnCustomDomain();
    void splitCheck_data();
    void splitCheck();
    void headerCheck_data();
    void headerCheck();
    void textOnlyAndHtmlOnlyCampaigns();
    void messageGroupFollowsItsPagesOneReloadLater();
    void splitMessageTitlesAndTestAndSendFollowMessageB();
    void snapshotKeepsOnlyTheRecipientCount();
    void aReopenedCampaignCountsItsStoredRecipients();
};

void tst_CampaignWizardRules::fixtureCampaignStates_data()
{
    QTest::addColumn<QString>("campaign");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("validated");

    // The three flags are independent of one another, and the rows count on it: header A of the
    // draft is enabled but not visible, and its test-and-send page is validated but not enabled.
    struct Row
    {
        const char* campaign;
        P page;
        bool enabled, visible, validated;
    };
    const Row rows[] = {
        {"draft", P::Settings, true, true, false},    {"draft", P::Recipients, false, true, false},
        {"draft", P::SplitTest, false, false, true},  {"draft", P::MessageA, false, true, false},
        {"draft", P::HeaderA, true, false, false},    {"draft", P::MessageB, false, false, false},
        {"draft", P::Preview, false, false, true},    {"draft", P::TestAndSend, false, true, true},
        {"split", P::SplitTest, true, true, true},    {"split", P::MessageA, true, true, true},
        {"split", P::LinksA, true, true, true},       {"split", P::MessageB, true, true, false},
        {"split", P::HeaderB, true, true, false},     {"split", P::CreationModeB, false, true, false},
        {"split", P::TestAndSend, false, true, true}, {"sending", P::MessageA, true, true, true},
        {"sending", P::Preview, true, true, true},    {"sending", P::TestAndSend, true, true, true},
        {"sent", P::Settings, true, true, true},      {"sent", P::Recipients, true, true, true},
        {"sent", P::SplitTest, true, false, true},    {"sent", P::MessageA, true, true, true},
        {"sent", P::HeaderA, true, true, true},       {"sent", P::CreationModeA, true, true, true},
        {"sent", P::HtmlA, true, true, true},         {"sent", P::TextA, true, true, true},
        {"sent", P::LinksA, true, true, true},        {"sent", P::MessageB, false, false, false},
        {"sent", P::Preview, true, false, true},      {"sent", P::TestAndSend, true, true, true},
    };
    // The row name joins the campaign and the page number, so a failure is found by looking up
    // that number in WizardPage. The page travels as an int, which the test casts back.
    for (const Row& r : rows)
        QTest::addRow("%s/%d", r.campaign, static_cast<int>(r.page))
            << QString::fromLatin1(r.campaign) << static_cast<int>(r.page) << r.enabled << r.visible << r.validated;
}

void tst_CampaignWizardRules::fixtureCampaignStates()
{
    QFETCH(QString, campaign);
    QFETCH(int, page);
    // Kept in a variable because s below refers into it.
    const auto states = settle(fixture(campaign));
    const auto& s = state(states, static_cast<P>(page));
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(bool, validated);
    // QCOMPARE leaves the test at the first mismatch, so a wrong enabled flag hides what the other
    // two would have shown.
    QCOMPARE(s.enabled, enabled);
    QCOMPARE(s.visible, visible);
    QCOMPARE(s.validated, validated);
}

void tst_CampaignWizardRules::newCampaignOpensOnlySettingsThenRecipients()
{
    auto in = draftCampaign();
    auto states = settle(in);
    // The top-level items (a group's pages show only inside their group).
    for (P page : {P::Settings, P::Recipients, P::SplitTest, P::MessageA, P::MessageB, P::Preview, P::TestAndSend})
        QCOMPARE(state(states, page).visible && state(states, page).enabled, page == P::Settings);

    in.displayName = QStringLiteral("Spring sale");
    QVERIFY(!state(settle(in), P::Recipients).enabled); // the settings page was never shown
    // The name is still filled in from above, so the visit to the settings page is the one thing
    // added before the recipients open.
    in.shownPages = ShownPages::SETTINGS;
    QVERIFY(state(settle(in), P::Recipients).enabled);
}

void tst_CampaignWizardRules::settingsCheckOnCustomDomain_data()
{
    QTest::addColumn<QString>("sendingDomain");
    QTest::addColumn<QString>("accountDomain");
    QTest::addColumn<qint64>("validity");
    QTest::addColumn<bool>("validated");
    // The chosen domain is the account's own, so only the validity, 2 instead of 1, can make this
    // row fail.
    QTest::newRow("domain being set up") << "mail.example.com"
                                         << "mail.example.com" << qint64(2) << false;
    QTest::newRow("valid domain") << "mail.example.com"
                                  << "mail.example.com" << qint64(1) << true;
    // Domain names are compared without regard to case.
    QTest::newRow("valid domain, other case") << "Mail.Example.COM"
                                              << "mail.example.com" << qint64(1) << true;
    // The account's domain is valid, but it is not the one chosen: a valid domain counts only for
    // itself.
    QTest::newRow("unknown domain") << "other.example.com"
                                    << "mail.example.com" << qint64(1) << false;
    QTest::newRow("no domain chosen") << ""
                                      << "mail.example.com" << qint64(1) << false;
}

void tst_CampaignWizardRules::settingsCheckOnCustomDomain()
{
    QFETCH(QString, sendingDomain);
    QFETCH(QString, accountDomain);
    QFETCH(qint64, validity);
    QFETCH(bool, validated);
    auto in = sentCampaign();
    in.useCustomDomain = true;
    in.sendingDomain = sendingDomain;
    // The account has this single domain, so the outcome rests on one comparison and one validity
    // value.
    in.domains = {{accountDomain, validity}};
    QCOMPARE(CampaignWizardChecks::settingsValidity(in), validated);
    // The domain and its validity stay as the row set them, so even the refused rows must pass
    // once the custom domain is off.
    in.useCustomDomain = false;
    QVERIFY(CampaignWizardChecks::settingsValidity(in));
}

void tst_CampaignWizardRules::splitCheck_data()
{
    QTest::addColumn<int>("percent"); // -1: none
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("entries");
    QTest::addColumn<bool>("validated");
    QTest::newRow("20% of 10: groups of 1") << 20 << qint64(10) << qint64(5) << true;
    // 20 percent of 9 is 1.8, which cannot give both groups a recipient, whereas 10 gives exactly
    // one each.
    QTest::newRow("20% of 9: empty groups") << 20 << qint64(9) << qint64(5) << false;
    // The count and the entries are ample here, so it is the percentage that is refused.
    QTest::newRow("100% never") << 100 << qint64(100000) << qint64(5) << false;
    // Half of 1000 would fill both groups easily; the two entries alone make the row fail.
    QTest::newRow("fewer than 3 entries") << 50 << qint64(1000) << qint64(2) << false;
    // A split page with nothing entered passes, although a count of 0 could fill no group.
    QTest::newRow("no percent, no entries") << -1 << qint64(0) << qint64(0) << true;
}

void tst_CampaignWizardRules::splitCheck()
{
    QFETCH(int, percent);
    QFETCH(qint64, count);
    QFETCH(qint64, entries);
    QFETCH(bool, validated);
    auto in = splitCampaign();
    // The table holds plain ints, so -1 stands for a missing percentage, which is not the same
    // input as 0 percent. Naming the optional type gives both branches a common type.
    in.splitPercent = percent < 0 ? std::nullopt : std::optional<qint64>(percent);
    in.count = count;
    in.recipientEntryCount = entries;
    QCOMPARE(CampaignWizardChecks::splitValidity(in), validated);
}

void tst_CampaignWizardRules::headerCheck_data()
{
    QTest::addColumn<qint64>("split");
    QTest::addColumn<QString>("from");
    QTest::addColumn<qint64>("advanced");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("subjectB");
    QTest::addColumn<bool>("validated");
    QTest::newRow("complete") << qint64(0) << "news@example.com" << qint64(0) << ""
                              << "" << true;
    // A merge tag passes without an @ sign, while the plain word of the next row does not.
    QTest::newRow("sender is a merge tag") << qint64(0) << "{Email}" << qint64(0) << ""
                                           << "" << true;
    QTest::newRow("sender without domain") << qint64(0) << "news" << qint64(0) << ""
                                           << "" << false;
    QTest::newRow("no sender") << qint64(0) << "" << qint64(0) << ""
                               << "" << false;
    // An advanced value of 2 turns the copy field on and makes it required. With 1 the same empty
    // field is ignored.
    QTest::newRow("copy on, empty") << qint64(0) << "news@example.com" << qint64(2) << ""
                                    << "" << false;
    QTest::newRow("copy on, filled") << qint64(0) << "news@example.com" << qint64(2) << "cc@example.com"
                                     << "" << true;
    QTest::newRow("copy off, empty") << qint64(0) << "news@example.com" << qint64(1) << ""
                                     << "" << true;
    QTest::newRow("subject test, no subject B") << qint64(2) << "news@example.com" << qint64(0) << ""
                                                << "" << false;
    QTest::newRow("subject test, subject B") << qint64(2) << "news@example.com" << qint64(0) << ""
                                             << "B" << true;
}

void tst_CampaignWizardRules::headerCheck()
{
    QFETCH(qint64, split);
    QFETCH(QString, from);
    QFETCH(qint64, advanced);
    QFETCH(QString, cc);
    QFETCH(QString, subjectB);
    QFETCH(bool, validated);
    auto in = sentCampaign();
    in.splitMessageKind = split;
    in.headerA.emailFrom = from;
    in.headerA.advancedFieldsUsed = advanced;
    in.headerA.emailCC = cc;
    // Message B's header differs from a complete one only by the row's subject. Without a split
    // its empty subject does no harm, as the first row shows; with kind 2 it makes the check fail.
    in.headerB = completeHeader(subjectB);
    QCOMPARE(CampaignWizardChecks::headerValidity(in), validated);
}

void tst_CampaignWizardRules::textOnlyAndHtmlOnlyCampaigns()
{
    auto in = sentCampaign();
    in.textualContentKind = 0;
    in.shownPages = ShownPages::SETTINGS | ShownPages::RECIPIENTS;
    auto states = settle(in);
    for (P page : {P::CreationModeA, P::HtmlA, P::CreationModeB, P::HtmlB})
        QVERIFY(!state(states, page).visible);
    QVERIFY(!state(states, P::TextA).enabled); // header page not shown yet
    // No creation or HTML page was visited, yet the text page opens: in a text-only campaign it
    // follows the header page directly.
    in.shownPages |= ShownPages::MESSAGEAHEADERS;
    states = settle(in);
    QVERIFY(state(states, P::TextA).enabled);
    QVERIFY(!state(states, P::LinksA).enabled);
    in.shownPages |= ShownPages::MESSAGEATEXT;
    QVERIFY(state(settle(in), P::LinksA).enabled);

    in = sentCampaign();
    in.textualContentKind = 1;
    // Both marks of an unfinished text page are set, no text and no visit. Links A must open and
    // message A be complete all the same, since an HTML-only campaign has no text page.
    in.textSizeA = 0;
    in.shownPages = AllShown & ~ShownPages::MESSAGEATEXT;
    states = settle(in);
    QVERIFY(!state(states, P::TextA).visible);
    QVERIFY(!state(states, P::TextB).visible);
    QVERIFY(state(states, P::LinksA).enabled);
    QVERIFY(state(states, P::MessageA).validated);
}

void tst_CampaignWizardRules::messageGroupFollowsItsPagesOneReloadLater()
{
    auto in = sentCampaign();
    in.textSizeA = 0;
    const auto before = settle(in);
    QVERIFY(!state(before, P::TextA).validated);
    QVERIFY(!state(before, P::MessageA).validated);

    in.textSizeA = 10;
    // The text page is judged from the new inputs, but the message group from the states passed
    // in, where the text page was still incomplete. The group catches up in the second call, which
    // receives the first one's result.
    const auto first = evaluateWizardRules(in, before);
    QVERIFY(state(first, P::TextA).validated);
    QVERIFY(!state(first, P::MessageA).validated);
    const auto second = evaluateWizardRules(in, first);
    QVERIFY(state(second, P::MessageA).validated);
    // With unchanged inputs a further reload changes nothing, so the menu comes to rest.
    QCOMPARE(evaluateWizardRules(in, second), second);
}

void tst_CampaignWizardRules::splitMessageTitlesAndTestAndSendFollowMessageB()
{
    auto in = splitCampaign();
    auto states = settle(in);
    QCOMPARE(state(states, P::MessageA).titleKey, QStringLiteral("UcCampMain_Menu_MessageA"));
    QVERIFY(state(states, P::MessageB).visible);
    QVERIFY(!state(states, P::TestAndSend).enabled); // message A alone is not enough

    in.headerB = completeHeader(QStringLiteral("B"));
    in.editorUsedB = in.htmlValidB = true;
    in.textSizeB = 20;
    // The preview flag is left out on purpose: this campaign asks for no inbox preview, so an
    // unvisited preview page must not hold back test and send.
    in.shownPages = AllShown & ~ShownPages::PREVIEW;
    states = settle(in);
    QVERIFY(state(states, P::MessageB).validated);
    QVERIFY(state(states, P::TestAndSend).enabled);

    // A split of kind 1 has a single message, so the title without a letter comes back.
    in.splitMessageKind = 1;
    QCOMPARE(state(settle(in), P::MessageA).titleKey, QStringLiteral("UcCampMain_Menu_Message"));
}

void tst_CampaignWizardRules::snapshotKeepsOnlyTheRecipientCount()
{
    // Entries that would crash any reader: the copy must only count them.
    CampaignManager campaign(nullptr, QStringLiteral("acc"));
    for (int i = 0; i < 3; ++i)
        campaign.recipientObjects().append(nullptr);
    // The campaign and this test share the entity, so the edit of the subject further down reaches
    // the campaign's own settings.
    auto settings = std::make_shared<CampaignSendSettingEntity>();
    settings->setSubject(QStringLiteral("Hello"));
    settings->setEmailFrom(QStringLiteral("news@example.com"));
    settings->setEmailReplyTo(QStringLiteral("reply@example.com"));
    campaign.setSendConfigurationA(settings);
    campaign.setSendAHtmlContentValid(true);

    const auto in = CampaignWizardInputs::fromCampaign(campaign, {});
    QCOMPARE(in.recipientEntryCount, 3);
    QVERIFY(in.headerA.present);
    QVERIFY(in.htmlValidA);
    QVERIFY(CampaignWizardChecks::headerValidity(in));
    // The campaign got a configuration and an HTML validity but no send, so the header is present
    // while the send is not.
    QVERIFY(!in.hasSendA);

    // Later edits on the GUI thread leave the copy as it was.
    settings->setSubject(QString());
    campaign.recipientObjects().clear();
    QCOMPARE(in.recipientEntryCount, 3);
    QVERIFY(CampaignWizardChecks::headerValidity(in));
}

void tst_CampaignWizardRules::aReopenedCampaignCountsItsStoredRecipients()
{
    // A finished load makes the objects read the answer, even 0 when 12003 are stored. Until then
    // the cases expect the larger number: 3 read against 0 stored gives 3, and 2 read against
    // 12003 stored gives 12003.
    struct Case
    {
        bool loaded;
        qsizetype objects;
        qint64 stored;
        qint64 counted;
    };
    // Reopened, nothing read yet: the stored count; read: what was read; read in part,
    // the load still running: the stored count still.
    const Case cases[] = {
        {false, 0, 12003, 12003}, {true, 0, 12003, 0}, {false, 3, 0, 3}, {true, 5, 12003, 5}, {false, 2, 12003, 12003}};
    for (const Case& c : cases)
        QCOMPARE(CampaignWizardInputs::entryCount(c.loaded, c.objects, c.stored), c.counted);

    // With the stored count, the split test opens without a visit to the recipients;
    // counting only what was read, it stayed closed.
    CampaignWizardInputs in = sentCampaign();
    in.count = 12003;
    in.splitMessageKind = 1;
    in.recipientEntryCount = 0;
    QVERIFY(!state(settle(in), P::SplitTest).enabled);
    // Not loaded and nothing read, so this yields the stored 12003, well above the three entries a
    // split needs.
    in.recipientEntryCount = CampaignWizardInputs::entryCount(false, 0, in.count);
    QVERIFY(state(settle(in), P::SplitTest).enabled);
}

// Runs without a GUI application, so no test here may create a widget.
QTEST_GUILESS_MAIN(tst_CampaignWizardRules)
#include "tst_CampaignWizardRules.moc"
