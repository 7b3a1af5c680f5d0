// The road of the send and test buttons: the checks, the confirmation, the save through
// the campaign index, the hand-over to the sending engine and the popin of the outcome.
#include "TestSendText.h"
#include "TestSendViewController.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/Log.h"
#include "sending/SendResultTexts.h"
#include "session/StoreManager.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"

#include <QTimer>

#include <algorithm>

using namespace TestSendText;

namespace {

// The tag of the test's cost confirmation.
constexpr int kTestConfirmationTag = 1;
// Also the step by which whenIdle() counts its waiting time. It has to divide 1000, or the log
// line there would come less often than once a second.
constexpr int kBusyPollMs = 200;

// One check shared by all pages, created empty at its first use. It is read and written without a
// lock, so it belongs to the main thread, like the two settings below.
TestSendViewController::ContactCheck& contactCheck()
{
    static TestSendViewController::ContactCheck check;
    return check;
}

TestSendViewController::CreditsShortage& creditsShortage()
{
    static TestSendViewController::CreditsShortage shortage;
    return shortage;
}

// In milliseconds. At the default of 60'000 and a poll each 200 ms, whenIdle() gives up after 300
// polls.
int& busyWaitLimit()
{
    static int limit = 60'000;
    return limit;
}

} // namespace

// Replaces the check for every page. Passing an empty one brings back the plain popin of
// checkAccountContact(), which tests for a check before it calls it.
void TestSendViewController::setContactCheck(ContactCheck check)
{
    contactCheck() = std::move(check);
}

void TestSendViewController::setCreditsShortage(CreditsShortage shortage)
{
    creditsShortage() = std::move(shortage);
}

void TestSendViewController::setBusyWaitLimit(int milliseconds)
{
    busyWaitLimit() = milliseconds;
}

// Empty without a campaign. It identifies the campaign in the log and stands in for a missing name
// in campaignName().
QString TestSendViewController::entryUid() const
{
    const auto campaign = this->campaign();
    return campaign ? campaign->indexEntryUid() : QString();
}

void TestSendViewController::sendCampaign()
{
    // Recipients not checked against the bounce list and blacklists never leave, nor a
    // send whose cost is not known yet.
    if (m_analysing || !m_sizesKnown || m_blockedListsUnread)
        return;
    runChecks(false);
}

// Unlike sendCampaign(), this doesn't wait for the recipients' analysis, since a test goes to the
// test addresses and not to the recipients. The sizes are still needed, because the cost of the
// test depends on them.
void TestSendViewController::sendTestCampaign()
{
    if (!m_sizesKnown)
        return;
    runChecks(true);
}

// Merge tags: only a message made with the builder is looked at (send A's editor
// decides); the other editors show the tags as the user typed them.
void TestSendViewController::runChecks(bool forTest)
{
    const auto campaign = this->campaign();
    if (!campaign)
        return;
    // A message without a recorded editor counts as 0, the builder, so its tags are checked. Any
    // other value goes straight to the contact check.
    const auto html = campaign->sendAhtmlContent();
    if (html && html->EditorUsed().value_or(0) != 0)
        return checkAccountContact(forTest);
    // The tags are searched on a worker, which keeps the campaign alive through its shared
    // pointer. The page may be destroyed meanwhile, so it is held weakly and looked at only back
    // on the main thread.
    const QPointer<TestSendViewController> page(this);
    runInBackground([page, campaign, forTest] {
        const QStringList tags = campaign->unknownMergeTagsOfSentMessages();
        runOnMainThreadAsync([page, tags, forTest] {
            if (!page)
                return;
            if (tags.isEmpty())
                return page->checkAccountContact(forTest);
            // Unknown tags are a warning and not a refusal: Yes carries on with the road, while No
            // closes the popin and nothing more happens. The value of forTest travels along, so
            // both kinds of send share this step.
            ChoicePopinController::displayWithTitle(
                localized("VmCampSend_PersonalizationWarning"), SendCosts::unknownTagsCaption(tags), localized("Yes"),
                localized("No"), QVariant(),
                [page, forTest](ChoicePopinController* popin) {
                    popin->close();
                    if (page)
                        page->checkAccountContact(forTest);
                },
                [](ChoicePopinController* popin) { popin->close(); }, nullptr);
        });
    });
}

// Third step of the road. With complete contact details it goes on at once; otherwise the
// installed check decides whether calculateCost() is ever reached, and without such a check the
// road ends at a popin.
void TestSendViewController::checkAccountContact(bool forTest)
{
    const auto store = this->store();
    if (!store)
        return;
    if (SendCosts::accountContactComplete(store->store().login))
        return calculateCost(forTest);
    const QPointer<TestSendViewController> page(this);
    if (contactCheck()) {
        // Goes on only once the details were accepted.
        contactCheck()([page, forTest] {
            if (page)
                page->calculateCost(forTest);
        });
        return;
    }
    ChoicePopinController::displayWithTitle(
        localized("UcCampSend_ContactMissing_Title"), localized("UcCampSend_ContactMissing_Content"), QString(),
        localized("UcCampSend_Send_Error_Close"), QVariant(), nullptr,
        [](ChoicePopinController* popin) { popin->close(); }, nullptr);
}

void TestSendViewController::showCreditsShortage()
{
    if (creditsShortage())
        return creditsShortage()();
    ChoicePopinController::displayWithTitle(
        localized("UcCampSend_NotEnoughCredits_Title"), localized("UcCampSend_NotEnoughCredits_Content"), QString(),
        localized("UcCampSend_Send_Error_Close"), QVariant(), nullptr,
        [](ChoicePopinController* popin) { popin->close(); }, nullptr);
}

// Last step before the user confirms. A real send is judged with the figures already known and
// confirmed in its own popin, which answers through choseConfirm(). A test first needs the number
// of its addresses, so it goes on in confirmTestCost() once they are counted.
void TestSendViewController::calculateCost(bool forTest)
{
    const auto store = this->store();
    const auto campaign = this->campaign();
    if (!store || !campaign)
        return;
    const std::optional<License> license = store->store().license;
    // Signed: a negative balance never passes.
    const qint64 credits = license ? license->credits : 0;
    if (!forTest) {
        if (!SendCosts::creditsSuffice(credits, m_figures.costForSend, m_figures.costForSend2))
            return showCreditsShortage();
        auto popin = PopinContentController::create<SendConfirmationPopinController>(
            campaign, SendConfirmationPopinController::Delegate(this));
        const qint64 recipients = campaign->metadata() ? campaign->metadata()->Count() : 0;
        // The popin shows the dearer of the two costs, so with 300 and 450 it announces 450.
        popin->setFigures(recipients, std::max(m_figures.costForSend, m_figures.costForSend2));
        PopinManager::instance().display(popin);
        return;
    }
    // The test addresses are counted on the campaign's queue, after the tester changes
    // asked for before; a second test meanwhile is refused.
    if (m_testCostReading)
        return;
    m_testCostReading = true;
    // Shared between the counting step and the completion, because this method has returned by the
    // time they run. It stays 0 when the campaign has no repository.
    auto addresses = std::make_shared<quint64>(0);
    const QPointer<TestSendViewController> page(this);
    BuilderRowWrites::write(
        campaign, campaign->sendA() ? campaign->sendA()->ID().toString() : QString(),
        [addresses](CampaignManager& counted) {
            *addresses = counted.repository() ? counted.repository()->countTestEmail() : 0;
            return true;
        },
        [page, addresses](bool) {
            if (!page)
                return;
            // Cleared before the question is asked, so a test that is declined or too dear can be
            // asked for again.
            page->m_testCostReading = false;
            page->confirmTestCost(*addresses);
        });
}

// The store, the campaign and the license are read again here, since they may have changed while
// the addresses were being counted.
void TestSendViewController::confirmTestCost(quint64 addresses)
{
    const auto store = this->store();
    const auto campaign = this->campaign();
    if (!store || !campaign)
        return;
    const std::optional<License> license = store->store().license;
    const qint64 credits = license ? license->credits : 0;
    const quint64 cost = SendCosts::testCost(addresses, m_figures.costByEmail, m_figures.costByEmail2);
    // The sign is tested before the cast: a balance of -5 turned into a quint64 would be a huge
    // number and pass. A balance equal to the cost is enough, so 12 credits pay for a test costing
    // 12.
    if (credits < 0 || quint64(credits) < cost)
        return showCreditsShortage();
    const bool bothMessages = campaign->metadata() && campaign->metadata()->SplitMessageKind() != 0;
    const QString caption = SendResultTexts::testCostQuestion(qint64(addresses), cost, bothMessages);
    // The page itself is the delegate here, so the answer arrives in choseYes(), which recognises
    // this question by its tag.
    ChoicePopinController::displayWithTitle(localized("UcCampSend_TestConfirmationTitle"), caption, localized("Yes"),
                                            localized("No"), kTestConfirmationTag,
                                            ChoicePopinController::Delegate(this), QVariant(), true);
}

// The confirmation popin stays open as the progress display and can't be dismissed while the send
// is prepared. From here on the road has to close it itself, on success as on failure.
void TestSendViewController::choseConfirm(SendConfirmationPopinController* popin)
{
    popin->activateProgressIndicator(true);
    popin->setCloseable(false);
    send(false, popin->shared_from_this());
}

void TestSendViewController::choseYes(ChoicePopinController* popin)
{
    if (popin->tag() != kTestConfirmationTag)
        return;
    popin->setCloseable(false);
    popin->activateProgressIndicator(true);
    // The shared pointer keeps the popin alive through the asynchronous steps that follow, up to
    // the one that closes it.
    send(true, popin->shared_from_this());
}

void TestSendViewController::send(bool forTest, const std::shared_ptr<PopinContentController>& popin)
{
    // A running recipients import, or a save of the entry already running, would leave
    // the send with unsaved state: the hand-over waits for them, without blocking.
    const QPointer<TestSendViewController> page(this);
    whenIdle([page, forTest, popin](bool idle) {
        if (!page)
            return;
        // The wait ran out: nothing was handed over, and the error carries -1 because there is no
        // error code to report.
        if (!idle) {
            page->showError(SendResultTexts::failed("UcCampSend_Send_Error_Content", page->campaignName(), -1),
                            QStringLiteral("UcCampSend_Send_Error_Close"),
                            QStringLiteral("UcCampSend_Send_Error_Title"));
            popin->close();
            return;
        }
        page->handOver(forTest, popin);
    });
}

// Polls with a timer rather than blocking, so the import and the save can finish and the window
// stays responsive. The callback runs at once when nothing is busy. The argument waited adds up
// the planned delays, 0, 200, 400 and so on, not measured time.
void TestSendViewController::whenIdle(const std::function<void(bool idle)>& then, int waited)
{
    const auto campaign = this->campaign();
    const bool importing = campaign && campaign->importRecipients();
    const bool saving = campaign && campaign->isIndexEntrySaving();
    if (!importing && !saving)
        return then(true);
    // Tested after the idle check, so work that ends by the last poll still lets the send through.
    // A limit of 0 gives up on the first busy poll.
    if (waited >= busyWaitLimit())
        return then(false);
    // True at 0, 1000, 2000 and so on, thus on each fifth poll, to keep the log short during a
    // long import.
    if (waited % 1000 == 0 && importing)
        QV_LOG_INFO("[cid:%1|CAMPAIGNSVIEWMANAGER-CLOSECAMPAIGN] Waiting for import", entryUid());
    const QPointer<TestSendViewController> page(this);
    QTimer::singleShot(kBusyPollMs, this, [page, then, waited] {
        if (page)
            page->whenIdle(then, waited + kBusyPollMs);
    });
}

QString TestSendViewController::campaignName() const
{
    const auto campaign = this->campaign();
    const QString name = campaign && campaign->metadata() ? campaign->metadata()->DisplayName() : QString();
    return name.isEmpty() ? entryUid() : name;
}

// Runs on the main thread, where m_handingOver needs no lock. The flag is set before the loan is
// asked for and cleared when the answer is back there, whether or not a loan came with it.
void TestSendViewController::handOver(bool forTest, const std::shared_ptr<PopinContentController>& popin)
{
    const auto campaign = this->campaign();
    const QString name = campaignName();
    if (!campaign || m_handingOver) {
        if (!campaign)
            failHandOver(popin, name, -1);
        return;
    }
    // The campaign is saved and loaned to the sending road on a worker: a save of a large
    // campaign takes seconds, during which the popin stays open and a second request is
    // refused.
    m_handingOver = true;
    const QPointer<TestSendViewController> page(this);
    // The save writes the campaign as it is now, copied here.
    campaign->lendToSendingRoadLater(
        !forTest, [popin, forTest, name, page](std::optional<CampaignManager::SendingLoan> loan, Error error) {
            runOnMainThreadAsync([page, popin, forTest, name, loan = std::move(loan), error] {
                // The page was left during the save. Nothing is sent then, but a loan that was
                // granted still has to be given back, as route() won't run to do it.
                if (!page) {
                    if (loan)
                        loan->giveBack();
                    popin->close();
                    return;
                }
                page->m_handingOver = false;
                // No loan means failure even when the error carries no code; 0 is then reported as
                // -1 so that it doesn't read as a success.
                if (!loan)
                    return page->failHandOver(popin, name, error.code != 0 ? error.code : -1);
                page->route(forTest, popin, loan->campaign, loan->giveBack);
            });
        });
}

void TestSendViewController::failHandOver(const std::shared_ptr<PopinContentController>& popin, const QString& name,
                                          qint64 code)
{
    showError(SendResultTexts::failed("UcCampSend_Send_Error_Content", name, code),
              QStringLiteral("UcCampSend_Send_Error_Close"), QStringLiteral("UcCampSend_Send_Error_Title"));
    popin->close();
}

// Starts the send on the loaned campaign and deals with its outcome. The loan has to be returned
// once on either path: ended does it after a success, failure after an error. Both hold the page
// weakly, because the send outlives a page the user leaves.
void TestSendViewController::route(bool forTest, const std::shared_ptr<PopinContentController>& popin,
                                   const std::shared_ptr<CampaignManager>& routed,
                                   const std::function<void()>& giveBack)
{
    const QString name = campaignName();
    const QPointer<TestSendViewController> page(this);
    Navigator* navigator = pageNavigator();
    // Runs on the main thread. The loan goes back first, then the table of routed sends is
    // reloaded. The outcome popin doesn't depend on the page, so the user learns of the success
    // even after leaving it.
    const auto ended = [page, popin, forTest, navigator, name, giveBack](qint64 readers, qint64 testers, int messages) {
        giveBack();
        if (page)
            page->refreshRoutedSends();
        if (forTest) {
            if (page)
                page->updateTestCounter();
            ChoicePopinController::displayWithTitle(
                localized("UcCampSend_SendTest_Success_Title"), SendResultTexts::testOnItsWay(name, testers, messages),
                localized("UcCampSend_SendTest_Success_Close"), QString(), QVariant(),
                [](ChoicePopinController* shown) { shown->close(); }, nullptr, nullptr);
        } else {
            // Passed for all three callbacks of the popin, so whichever of them is called, the
            // popin closes and the campaigns section opens.
            const auto toCampaigns = [navigator](ChoicePopinController* shown) {
                shown->close();
                if (navigator)
                    navigator->openSection(Navigator::Campaigns);
            };
            ChoicePopinController::displayWithTitle(localized("UcCampSend_Send_Success_Title"),
                                                    SendResultTexts::handedOver(name, readers),
                                                    localized("UcCampSend_Send_Success_Close"), QString(), QVariant(),
                                                    toCampaigns, toCampaigns, toCampaigns);
        }
        // The progress popin goes last, once the outcome is already displayed.
        popin->close();
    };
    const auto success = [routed, ended](const QStringList& sendIDs) {
        // The readers the sends went to, as their rows counted them (read on a worker); a
        // test's testers get one copy of each send's message.
        runInBackground([routed, ended, sendIDs] {
            qint64 readers = 0;
            qint64 testers = 0;
            if (const auto repository = routed->repository()) {
                for (const QString& sendID : sendIDs) {
                    const qint64 count =
                        repository->sendFromId(sendID).value(QStringLiteral("TotalEmailCount")).toLongLong();
                    // Readers are added up and testers are not. Two sends of 600 and 400 make 1000
                    // readers; a test of two messages to 4 addresses has a count of 4 in each row
                    // and is reported as 4 testers and 2 messages, not 8 testers.
                    readers += count;
                    testers = std::max(testers, count);
                }
            }
            const int messages = int(sendIDs.size());
            runOnMainThreadAsync([ended, readers, testers, messages] { ended(readers, testers, messages); });
        });
    };
    const auto failure = [page, popin, giveBack, forTest, name](const Error& failed) {
        // Moves to the main thread first, as giving back the loan, the reload and the popins
        // belong there. The error is logged even if the page is gone, whereas the error popin
        // needs the page.
        runOnMainThreadAsync([page, popin, giveBack, forTest, name, failed] {
            giveBack();
            const QString caption = SendResultTexts::failed(
                forTest ? "UcCampSend_SendTest_Error_Content" : "UcCampSend_Send_Error_Content",
                forTest ? "UcCampSend_SendTest_ServiceFailure_Content" : "UcCampSend_Send_ServiceFailure_Content", name,
                failed);
            QV_LOG_ERROR("%1 : %2 %3", caption, failed.domain, failed.code);
            if (page)
                page->refreshRoutedSends();
            if (page)
                page->showError(caption,
                                forTest ? QStringLiteral("UcCampSend_SendTest_Error_Close")
                                        : QStringLiteral("UcCampSend_Send_Error_Close"),
                                forTest ? QStringLiteral("UcCampSend_SendTest_Error_Title")
                                        : QStringLiteral("UcCampSend_Send_Error_Title"));
            popin->close();
        });
    };
    // Both calls report through the same two callbacks, which tell a test from a real send by the
    // captured forTest.
    if (forTest) {
        routed->sendTestWithSuccess(success, failure);
    } else {
        routed->outdated();
        routed->sendCampaignWithSuccess(success, failure);
    }
}

// The caption is shown as given, already put together by the caller, while the other two arguments
// are keys still to be translated. The popin has a single answer, which just closes it.
void TestSendViewController::showError(const QString& caption, const QString& closeKey, const QString& titleKey)
{
    ChoicePopinController::displayWithTitle(
        localized(titleKey), caption, QString(), localized(closeKey), QVariant(), nullptr,
        [](ChoicePopinController* popin) { popin->close(); }, nullptr);
}
