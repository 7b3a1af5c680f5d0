/*
 * Takes a campaign's previews from the service's set-up to stored captures. load() reads the last
 * run, then a chain of service calls, each started by the answer to the one before, obtains a
 * token, account, folder, capture types and test; the tiles are built on the way. A run creates a
 * version, sends the message to the address made for it, records the run and polls until its
 * captures are final, downloaded or failed. Service answers come in through Relay, database work
 * goes through onRows(), and m_state with m_sendPreview decides which answers still count.
 */
#include "PreviewsModel.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignPreviewRuns.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"
#include "core/Error.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "core/UserDefaults.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

const QString WaitingState = QStringLiteral("CAPTURE_WAITING_FOR_PROCESSING");
const QString AcknowledgedState = QStringLiteral("CAPTURE_AKNOWLEDGED_BY_VM");

// Final says only that the service is done with a capture, not that it worked: captureFinal()
// decides that by the file name. A state not listed here counts as still waiting.
bool isFinalState(const QString& state)
{
    return state == u"CAPTURE_PROCESSED_BY_VM" || state == u"CAPTURE_CANCELLED_BY_CLIENT" ||
           state == u"CAPTURE_REPORTED_BY_CLIENT" || state == u"CAPTURE_CANCELLED_BY_SYSTEM_TIMEOUT";
}

// The split kind whose two sends carry different messages.
constexpr qint64 SplitOnMessage = 3;

} // namespace

// Hands the service client's callbacks to the model while it lives.
class PreviewsModel::Relay : public PVWNetworkDelegate
{
public:
    explicit Relay(PreviewsModel* model)
        : m_model(model)
    {
    }

    void PVWdidProvideToken(const QString& token) override
    {
        with([&](auto& m) { m.didProvideToken(token); });
    }
    void PVWdidFailProvidingToken() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidProvideToken FAIL"); });
    }
    void PVWdidProvideAccountID(const QString& id) override
    {
        with([&](auto& m) { m.didProvideAccountID(id); });
    }
    void PVWdidFailProvidingAccountID() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidProvideAccountID FAIL"); });
    }
    void PVWdidRetrieveCaptureTypes(const QList<PVWCaptureType>& types) override
    {
        with([&](auto& m) { m.didRetrieveCaptureTypes(types); });
    }
    void PVWdidFailRetrievingCaptureTypes() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidFailRetrievingCaptureTypes FAIL"); });
    }
    void PVWdidRetrieveFolder(const QString& id) override
    {
        with([&](auto& m) { m.didRetrieveFolder(id); });
    }
    // Unlike the other set-up failures this one is not reported: a folder that can't be retrieved
    // is created instead.
    void PVWdidFailRetrieveFolder() override
    {
        with([](auto& m) { m.didFailRetrieveFolder(); });
    }
    // A created folder joins the path of a found one, so the set-up goes on the same way from
    // there.
    void PVWdidCreateFolder(const QString& id) override
    {
        QV_LOG_DEBUG("PVQdidCreateFolder WIN");
        with([&](auto& m) { m.didRetrieveFolder(id); });
    }
    void PVWdidFailCreatingFolder() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidCreateFolder FAIL"); });
    }
    void PVWdidListTests(const QJsonArray& tests) override
    {
        with([&](auto& m) { m.didListTests(tests); });
    }
    void PVWdidFailListingTests() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidFailListingTests FAIL"); });
    }
    void PVWdidcreateTest(const QString& id) override
    {
        with([&](auto& m) { m.didCreateTest(id); });
    }
    void PVWdidFailCreatingTest() override
    {
        with([](auto& m) { m.setUpFailed("PVQdidFailCreatingTest FAIL"); });
    }
    void PVWdidcreateVersion(const QString& id, const QString& generatedId, int credits) override
    {
        with([&](auto& m) { m.didCreateVersion(id, generatedId, credits); });
    }
    void PVWdidFailCreatingVersion() override
    {
        with([](auto& m) { m.didFailCreatingVersion(); });
    }
    void PVWdidCheckVersionWithResultingArray(const QJsonArray& captures) override
    {
        with([&](auto& m) { m.didCheckVersion(captures); });
    }
    void PVWdidFailCheckingVersion() override
    {
        with([](auto& m) { m.didFailCheckingVersion(); });
    }

private:
    // Each service answer passes through here; the QPointer turns null when the model is
    // destroyed, and a late answer is then dropped.
    template <typename F> void with(F&& f)
    {
        if (m_model)
            f(*m_model);
    }
    QPointer<PreviewsModel> m_model;
};

PreviewsModel::PreviewsModel(std::shared_ptr<CampaignManager> campaign, QObject* parent)
    : QObject(parent)
    , m_campaign(std::move(campaign))
    , m_relay(std::make_shared<Relay>(this))
    , m_loader(std::make_unique<PreviewCaptureLoader>())
{
    // Single shot: the next check is scheduled only once the answer to the last one has been
    // handled, so a slow service does not pile up requests.
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &PreviewsModel::triggerVersionCheck);
    // The clients get only a weak pointer; the model owns the relay, which therefore goes with it.
    const std::weak_ptr<PVWNetworkDelegate> delegate = m_relay;
    for (auto* network :
         {&m_tokenNetwork, &m_accountNetwork, &m_folderCheckNetwork, &m_folderNetwork, &m_captureTypesNetwork,
          &m_testListingNetwork, &m_testCreationNetwork, &m_versionCreationNetwork})
        *network = std::make_unique<PVWNetwork>(delegate);
    resetCheckRetryCount();
}

// A scheduled check goes with the timer; answers to the clients go nowhere.
PreviewsModel::~PreviewsModel() = default;

QString PreviewsModel::campaignId() const
{
    return m_campaign && m_campaign->metadata() ? m_campaign->metadata()->getID() : QString();
}

QString PreviewsModel::accountId() const
{
    return m_campaign ? m_campaign->accountID() : QString();
}

// Runs `work` on the campaign's row queue, then `then` on the main thread. Without a campaign or
// repository the work is skipped and `then` runs at once, before this returns, so callers must
// have their own state in order before they call.
void PreviewsModel::onRows(RowWork work, std::function<void()> then)
{
    if (!m_campaign || !m_campaign->repository()) {
        if (then)
            then();
        return;
    }
    const QPointer<PreviewsModel> self(this);
    // The campaign is captured by shared pointer, so queued writes are still carried out if the
    // model is destroyed meanwhile. Only `then` depends on the model being alive.
    m_campaign->builderRowQueue().async(
        [campaign = m_campaign, self, work = std::move(work), then = std::move(then)]() mutable {
            if (const auto& repository = campaign->repository(); repository && work)
                work(*repository);
            // The campaign is let go of on the main thread, never on its own queue.
            runOnMainThreadAsync([campaign = std::move(campaign), self, then = std::move(then)] {
                if (self && then)
                    then();
            });
        });
}

void PreviewsModel::load()
{
    // The settings are the GUI thread's: copied here, written on the queue.
    std::vector<CampaignSendSettingEntity> settings;
    if (m_campaign) {
        for (const auto& setting : {m_campaign->sendConfigurationA(), m_campaign->sendConfigurationB()})
            if (setting)
                settings.push_back(*setting);
    }
    // A box filled on the queue and read in `then`, which starts only after the work has ended, so
    // it needs no lock.
    auto lastRun = std::make_shared<std::shared_ptr<CampaignSendPreviewEntity>>();
    onRows(
        [settings = std::move(settings), lastRun](CampaignRepository& repository) {
            for (const auto& setting : settings)
                repository.updateSendSetting(setting);
            *lastRun = CampaignPreviewRuns::lastRun(repository);
        },
        [this, lastRun] {
            // The state must be known before the set-up starts: buildTiles() and placeTiles() use
            // it to tell a campaign with a stored run from one without.
            m_sendPreview = *lastRun;
            if (m_sendPreview) {
                m_versionId = m_sendPreview->PreviewEngine_ID();
                setState(LoadedWithRun);
            } else {
                setState(Loaded);
            }
            startSetUp();
        });
}

// First link of the chain, and also where a retry of a failed set-up begins: it asks for
// everything again, from the token on.
void PreviewsModel::startSetUp()
{
    m_tokenNetwork->provideToken();
}

// --- Set-up exchange ---------------------------------------------------------------------------

void PreviewsModel::didProvideToken(const QString& token)
{
    QV_LOG_DEBUG("PVQdidProvideToken WIN");
    m_token = token;
    m_accountNetwork->provideAccountIDWithToken(token);
}

void PreviewsModel::didProvideAccountID(const QString& id)
{
    QV_LOG_DEBUG("PVQdidProvideAccountID WIN");
    m_accountID = id;
    // Two different accounts: m_accountID is the one the service answered with, accountId() is the
    // campaign's own, by which the folder is looked up and created.
    m_folderCheckNetwork->retrieveFolderWithToken(m_token, m_accountID, accountId());
}

// Reached for a folder found and for one just created.
void PreviewsModel::didRetrieveFolder(const QString& id)
{
    QV_LOG_DEBUG("PVQdidRetrieveFolder WIN");
    m_folderID = id;
    m_captureTypesNetwork->retriveCatureTypesWithToken(m_token, m_accountID);
}

void PreviewsModel::didFailRetrieveFolder()
{
    QV_LOG_DEBUG("PVQdidFailRetrieveFolder FAIL");
    m_folderNetwork->createFolderWithToken(m_token, m_accountID, accountId());
}

void PreviewsModel::didRetrieveCaptureTypes(const QList<PVWCaptureType>& types)
{
    QV_LOG_DEBUG("PVQdidRetrieveCaptureTypes WIN");
    m_capturesTypes = types;
    // The run button comes with the campaign's test: only once the tiles it runs on are there.
    buildTiles([this] { m_testListingNetwork->listTestWithToken(m_token, m_accountID, m_folderID); });
}

// Looks for the test whose description is the campaign's id, whatever the case of the letters, and
// creates one when there is none. Either way the run is allowed only once m_testID is set.
void PreviewsModel::didListTests(const QJsonArray& tests)
{
    QV_LOG_DEBUG("PVQdidListTests WIN");
    const QString wanted = campaignId().toLower();
    QString found;
    // The loop does not stop at a match: with two matching tests, the later one in the list is
    // kept.
    for (const QJsonValue& value : tests) {
        if (!value.isObject())
            continue;
        const QJsonObject test = value.toObject();
        if (test.value(QStringLiteral("description")).toString().toLower() != wanted)
            continue;
        const QJsonValue id = test.value(QStringLiteral("id"));
        // The id may come as text or as a number: "42" and 42 both give "42".
        found = id.isString() ? id.toString() : QString::number(id.toInteger());
    }
    if (found.isEmpty()) {
        QV_LOG_DEBUG("PVQdidListTests NOT FOUND");
        m_testCreationNetwork->createTestWithToken(m_token, m_accountID, m_folderID, campaignId());
        return;
    }
    QV_LOG_DEBUG("PVQdidListTests FOUND = %1", found);
    m_testID = found;
    setCanRun(true);
}

void PreviewsModel::didCreateTest(const QString& id)
{
    QV_LOG_DEBUG("PVQdidcreateTest WIN");
    m_testID = id;
    setCanRun(true);
}

// Leaves the state and the answers already received as they are; retry() with SetUp starts the
// chain again.
void PreviewsModel::setUpFailed(const char* logLine)
{
    QV_LOG_ERROR("%1", QString::fromLatin1(logLine));
    emit serviceFailed(Failure::SetUp);
}

void PreviewsModel::buildTiles(std::function<void()> then)
{
    // Numbers the request so that only the latest one builds tiles. If a retry makes request 2
    // while the rows for 1 are being read, the answer to 1 is dropped with its `then`, and the
    // tests are not listed a second time for it.
    const quint64 request = ++m_tilesRequest;
    if (m_state == Loaded || !m_sendPreview) {
        placeTiles({});
        return then();
    }
    auto stored = std::make_shared<QList<std::shared_ptr<CampaignPreviewEntity>>>();
    const QString runID = m_sendPreview->ID().toString();
    onRows([stored,
            runID](CampaignRepository& repository) { *stored = CampaignPreviewRuns::previewsOfRun(repository, runID); },
           [this, stored, request, then = std::move(then)] {
               // A later set-up asked again meanwhile: its answer builds the tiles.
               if (request != m_tilesRequest)
                   return;
               placeTiles(*stored);
               then();
           });
}

// With no work of its own, this only takes a turn in the row queue, behind what was queued
// earlier.
void PreviewsModel::whenRowsWritten(std::function<void()> then)
{
    onRows({}, std::move(then));
}

// Rebuilds both galleries in the order of the service's capture types. With a stored run, each row
// of a type gives a tile, and a type without a row gives a fresh one; a row whose type the service
// no longer lists gets no tile.
void PreviewsModel::placeTiles(const QList<std::shared_ptr<CampaignPreviewEntity>>& stored)
{
    m_itemsWebm.clear();
    m_itemsApps.clear();
    const QString campaign = campaignId();
    const auto place = [this](const PVWItemPtr& item) { (item->IsWebmail() ? m_itemsWebm : m_itemsApps).append(item); };
    if (m_state != Loaded) {
        bool unfinished = false;
        for (const PVWCaptureType& type : std::as_const(m_capturesTypes)) {
            bool matched = false;
            for (const auto& row : std::as_const(stored)) {
                if (row->Type() != type.PVWid)
                    continue;
                matched = true;
                place(std::make_shared<PVWItem>(campaign, *row, type));
                // Only state 1 is finished, so a stored capture that failed (-1) asks for a new
                // check just as a waiting one (0) does.
                if (row->State() != 1)
                    unfinished = true;
            }
            if (!matched) {
                auto item = std::make_shared<PVWItem>(campaign, type);
                item->isSelected = true;
                place(item);
            }
        }
        QV_LOG_DEBUG("testIsToRealunch ? -> %1", int(unfinished));
        // Picks up a run that was cut short, using the version id that load() took from the stored
        // run.
        if (unfinished)
            triggerVersionCheck();
        setState(ReadyWithRun);
    } else {
        for (const PVWCaptureType& type : std::as_const(m_capturesTypes)) {
            auto item = std::make_shared<PVWItem>(campaign, type);
            item->isSelected = true;
            place(item);
        }
        setState(Ready);
    }
    // Applies the check box to the new tiles, which start out selected: those without images are
    // switched off again if they are not allowed.
    setNoImageAllowed(m_noImageAllowed);
    emit tilesChanged();
    loadStoredThumbnails();
}

void PreviewsModel::loadStoredThumbnails()
{
    for (const PVWItemPtr& item : allItems()) {
        if (!item->isFinished() || !item->thumbnail.isNull())
            continue;
        // Held weakly because the tiles may be rebuilt while the file is read. The state is tested
        // again on arrival: a new run puts the tile back to 0, and the earlier run's picture must
        // not come back on it.
        const std::weak_ptr<PVWItem> weak = item;
        // Capturing `this` is enough here: the model owns the loader, which reports nothing once
        // it is gone.
        m_loader->read(thumbnailPathOf(*item), [this, weak](const QImage& image) {
            if (const PVWItemPtr item = weak.lock(); item && item->isFinished()) {
                item->thumbnail = image;
                emit tileChanged(item.get());
            }
        });
    }
}

QList<PVWItemPtr> PreviewsModel::finishedItems() const
{
    QList<PVWItemPtr> finished;
    for (const PVWItemPtr& item : allItems())
        if (item->isFinished())
            finished.append(item);
    return finished;
}

void PreviewsModel::setNoImageAllowed(bool allowed)
{
    m_noImageAllowed = allowed;
    for (const PVWItemPtr& item : allItems()) {
        // A capture type with no such flag counts as showing images. A tile flagged as without
        // images is both disabled and unselected when `allowed` is false; for the others both
        // become true, whatever they were before.
        const bool blocked = item->IsNoImage().value_or(false) && !allowed;
        item->isEnabled = !blocked;
        item->isSelected = !blocked;
        emit tileChanged(item.get());
    }
}

QString PreviewsModel::disclaimerKey() const
{
    return m_state == Awaiting ? QStringLiteral("UcCampPreview_ScreenshotLoading")
                               : QStringLiteral("UcCampPreview_ScreenshotText");
}

QString PreviewsModel::capturePathOf(const PVWItem& item) const
{
    return PVWNetwork::capturePath(accountId(), item.campaignId, item.SendPreview_ID(), item.Picture());
}

QString PreviewsModel::thumbnailPathOf(const PVWItem& item) const
{
    return PVWNetwork::thumbnailPath(accountId(), item.campaignId, item.SendPreview_ID(), item.Picture());
}

// --- Run ---------------------------------------------------------------------------------------

void PreviewsModel::launchPrevi()
{
    // The count may be left over from an earlier run; the new one starts with its full number of
    // checks.
    resetCheckRetryCount();
    if (m_campaign && m_campaign->metadata() && m_campaign->metadata()->SplitMessageKind() == SplitOnMessage) {
        const QString campaign = campaignId();
        // Nothing runs yet: the run starts when runVersion() is called with the chosen message.
        emit messageChoiceNeeded(CampaignManager::thumbnailPathForCampaign(campaign, accountId(), true),
                                 CampaignManager::thumbnailPathForCampaign(campaign, accountId(), false));
        return;
    }
    runVersion(true);
}

// Refuses a run while another is being asked for, or when the last one is unfinished, recent and
// made from the same message. Any one of those three missing lets the new run through.
void PreviewsModel::runVersion(bool isMessageA)
{
    m_isMessageASelected = isMessageA;
    bool refused = m_state == Asking;
    if (!refused && m_sendPreview && m_sendPreview->State() != 1 && m_campaign) {
        const QDateTime created = m_sendPreview->CreationDate();
        const QDateTime htmlDate = m_sendPreview->HtmlContentLastUpdate();
        const auto& send = isMessageA ? m_campaign->sendA() : m_campaign->sendB();
        const auto& content = isMessageA ? m_campaign->sendAhtmlContent() : m_campaign->sendBhtmlContent();
        std::optional<QDateTime> current;
        if (send)
            current =
                m_campaign->dateOfHTMLMessageOfSend(*send, quint64(content ? content->EditorUsed().value_or(0) : 0));
        const bool young = created.isValid() && created.secsTo(QDateTime::currentDateTimeUtc()) < m_timing.waitSeconds;
        // A message is the same unless it has a date later than the one stored with the run:
        // stored 10:00 and current 10:05 allows a run at once, while an unknown current date
        // counts as unchanged. Without a valid stored date the message never counts as unchanged.
        const bool unchanged = htmlDate.isValid() && !(current && *current > htmlDate);
        refused = young && unchanged;
    }
    if (refused) {
        emit runRefused();
        return;
    }
    // Set before the service is asked, so that a second click meanwhile is refused above.
    setState(Asking);
    askVersion();
}

void PreviewsModel::askVersion()
{
    // The checks of an earlier run stop: its answers no longer concern these tiles.
    m_checkTimer.stop();
    m_checkNetwork.reset();
    m_finishWhenStored = false;
    // The list keeps the tiles of this run from here on: the send, its failure and the recording
    // use it, whatever is selected later.
    m_selectedSendPreviews.clear();
    QStringList ids;
    for (const PVWItemPtr& item : allItems()) {
        if (!item->isSelected)
            continue;
        ids.append(QString::number(item->Type()));
        m_selectedSendPreviews.append(item);
        // State 0 is waiting, 1 finished, -1 failed. Picture and thumbnail go too, so nothing of
        // the earlier run shows on a tile that waits.
        item->setState(0);
        item->setPicture(QString());
        item->thumbnail = QImage();
        emit tileChanged(item.get());
    }
    m_versionCreationNetwork->createVersionWithToken(m_token, m_accountID, m_folderID, m_testID, ids);
}

void PreviewsModel::didCreateVersion(const QString& versionId, const QString& generatedId, int credits)
{
    m_versionId = versionId;
    m_generatedId = generatedId;
    m_credits = credits;
    sendPreviewMessage();
}

// Sends the chosen message to the mailbox of the version: the generated id, an @ and the seed
// domain, which the user defaults can override. A retry after a failed send enters here too and
// uses the same version again.
void PreviewsModel::sendPreviewMessage()
{
    for (const PVWItemPtr& item : std::as_const(m_selectedSendPreviews)) {
        item->setID(UUIDShort::UUIDShortString());
        item->setState(0);
        emit tileChanged(item.get());
    }
    if (!m_campaign)
        return previewSendFailed();
    const QString domain = UserDefaults::value(SeedDomainKey, DefaultSeedDomain).toString();
    const QString recipient = m_generatedId + u'@' + domain;
    QV_LOG_DEBUG("PVQdidcreateVersion WIN");
    const QPointer<PreviewsModel> self(this);
    m_campaign->sendPreviewWithType(
        m_isMessageASelected ? 2 : 3, recipient,
        [self](const QStringList& sendIds) {
            // Both callbacks go to the main thread before they look at the model, since the
            // QPointer is only meaningful on the thread where the model is destroyed.
            runOnMainThreadAsync([self, sendIds] {
                if (!self)
                    return;
                // An answer without any send id counts as a failure; with several, the first is
                // the one recorded with the run.
                if (sendIds.isEmpty())
                    self->previewSendFailed();
                else
                    self->didSendSend(sendIds.first());
            });
        },
        [self](const Error& error) {
            QV_LOG_ERROR("PVW preview send FAIL: %1", error.description());
            runOnMainThreadAsync([self] {
                if (self)
                    self->previewSendFailed();
            });
        });
}

// Marks the tiles in memory only: their rows are first written in didSendSend(), so there is
// nothing to update in the database yet.
void PreviewsModel::previewSendFailed()
{
    for (const PVWItemPtr& item : std::as_const(m_selectedSendPreviews)) {
        item->setState(-1);
        emit tileChanged(item.get());
    }
    // Back to a resting state: the user may run again, or send again from the popin.
    setState(ReadyWithRun);
    emit serviceFailed(Failure::PreviewSend);
}

// Goes back to the step that failed, keeping what earlier steps gave: a failed send does not ask
// for another version. The two run steps set Asking again, so another run is refused while they
// are tried.
void PreviewsModel::retry(Failure failure)
{
    switch (failure) {
    case Failure::SetUp:
        return startSetUp();
    case Failure::VersionCreation:
        setState(Asking);
        return askVersion();
    case Failure::PreviewSend:
        setState(Asking);
        return sendPreviewMessage();
    }
}

void PreviewsModel::didFailCreatingVersion()
{
    // Leaves Asking, in which runVersion() refuses every run.
    setState(ReadyWithRun);
    QV_LOG_ERROR("PVQdidFailCreatingVersion FAIL");
    emit serviceFailed(Failure::VersionCreation);
}

// The message has gone out: records the run with its captures, then starts the checks. The
// campaign is known to be there, since this is reached only from its own send.
void PreviewsModel::didSendSend(const QString& sendId)
{
    setState(Awaiting);
    auto run = std::make_shared<CampaignSendPreviewEntity>();
    run->setID(UUIDShort::UUIDShortString());
    run->setSend_ID(sendId);
    run->setPreviewEngine_ID(m_versionId);
    run->setCreationDate(QDateTime::currentDateTimeUtc());
    run->setState(0);
    const auto& send = m_isMessageASelected ? m_campaign->sendA() : m_campaign->sendB();
    const auto& content = m_isMessageASelected ? m_campaign->sendAhtmlContent() : m_campaign->sendBhtmlContent();
    if (send) {
        // The date of the message as sent, which runVersion() later compares with the current one
        // to see whether the message has changed.
        if (const auto date =
                m_campaign->dateOfHTMLMessageOfSend(*send, quint64(content ? content->EditorUsed().value_or(0) : 0)))
            run->setHtmlContentLastUpdate(*date);
    }
    m_sendPreview = run;
    // Copies for the row queue, which must not touch the tiles while the GUI thread changes them.
    std::vector<CampaignPreviewEntity> captures;
    for (const PVWItemPtr& item : std::as_const(m_selectedSendPreviews)) {
        item->setID(UUIDShort::UUIDShortString());
        item->setSendPreview_ID(run->ID().toString());
        item->setState(0);
        captures.push_back(*item);
        emit tileChanged(item.get());
    }
    m_checkTimer.stop();
    // A campaign keeps only its latest run: the earlier ones go, rows and files, before
    // this one is recorded; its checks start once its folder is there for the captures.
    const QString earlierFolder = PVWNetwork::pathForCampaignId(accountId(), campaignId());
    const QString runFolder =
        PVWNetwork::pathForCampaignIdAndSendPreviewId(accountId(), campaignId(), run->ID().toString());
    onRows(
        [runRow = CampaignSendPreviewEntity(*run), captures = std::move(captures), earlierFolder,
         runFolder](CampaignRepository& repository) mutable {
            Error error;
            if (!CampaignPreviewRuns::deleteRuns(repository, &error))
                QV_LOG_ERROR("PVW earlier runs not removed: %1", error.description());
            // An empty path means no folder is known for the campaign, and nothing may be removed
            // then.
            if (!earlierFolder.isEmpty())
                FilePath::removeFolderTree(earlierFolder);
            if (!repository.insertSendPreview(runRow))
                QV_LOG_ERROR("PVW run not recorded");
            FilePath::makePath(runFolder);
            for (auto& capture : captures)
                if (!repository.insertPreview(capture))
                    QV_LOG_ERROR("PVW capture %1 not recorded", capture.Name());
        },
        [this, run] {
            // Writing takes time: if another run has replaced this one, or the state has moved on,
            // these checks are not started.
            if (m_sendPreview != run || m_state != Awaiting)
                return;
            scheduleCheck(m_timing.firstCheckMs);
            QV_LOG_DEBUG("PVWdidSendSendWithRoutIds WIN");
        });
}

// --- Checks ------------------------------------------------------------------------------------

void PreviewsModel::scheduleCheck(int delayMs)
{
    // Starting the timer again replaces a check already planned, so at most one is pending. A
    // negative delay is taken as 0.
    m_checkTimer.start(std::max(0, delayMs));
}

void PreviewsModel::triggerVersionCheck()
{
    QV_LOG_DEBUG("[aid:%1-vid:%2|PVW] Trigger check", m_accountID, m_versionId);
    m_checkNetwork = std::make_unique<PVWNetwork>(std::weak_ptr<PVWNetworkDelegate>(m_relay));
    m_checkNetwork->checkVersionWithToken(m_token, m_accountID, m_versionId);
}

// A tile left out of the current run keeps the id of an earlier one, or none, so answers about
// this run pass it by.
bool PreviewsModel::isOfCurrentRun(const PVWItem& item) const
{
    return m_sendPreview && item.SendPreview_ID() == m_sendPreview->ID().toString();
}

// Matches each capture of the answer to the tiles of its type, stores those that are final and
// plans a single new check if any still waits. A capture the service leaves out does not count as
// waiting, so an empty answer ends the run.
void PreviewsModel::didCheckVersion(const QJsonArray& captures)
{
    QV_LOG_DEBUG("PVWdidCheckVersion WIN");
    bool recheck = false;
    // Read once for the whole answer, so a reset made by a final capture in the loop counts only
    // from the next one. With maxChecks at 3, counts 0 to 3 still allow another check and 4 is the
    // time-out.
    const bool timedOut = checkRetryCount() > quint64(m_timing.maxChecks);
    for (const QJsonValue& value : captures) {
        const QJsonObject capture = value.toObject();
        const QJsonValue typeValue =
            capture.value(QStringLiteral("captureType")).toObject().value(QStringLiteral("id"));
        const qint64 type = typeValue.isString() ? typeValue.toString().toLongLong() : typeValue.toInteger();
        const QString state = capture.value(QStringLiteral("state")).toString();
        const QString fileName = capture.value(QStringLiteral("fileName")).toString();
        for (const PVWItemPtr& item : allItems()) {
            // A tile whose file is being downloaded is still unfinished, so m_storing is what
            // keeps a second answer from downloading it again.
            if (item->Type() != type || item->isFinished() || !isOfCurrentRun(*item) || m_storing.contains(item.get()))
                continue;
            QV_LOG_VERBOSE("Capture %1 is in state: %2", item->Name(), state);
            if (isFinalState(state)) {
                resetCheckRetryCount();
                captureFinal(item, fileName);
            } else if (timedOut) {
                // Waiting, acknowledged or a state of no known kind: each counts toward the time-out.
                QV_LOG_VERBOSE("Capture %1 recheck timeout", item->Name());
                failTile(item);
            } else {
                recheck = true;
            }
        }
    }
    if (recheck) {
        QV_LOG_DEBUG("will recheck in 5 sec");
        incrementCheckRetryCount();
        scheduleCheck(m_timing.checkIntervalMs);
        return;
    }
    finishRunWhenStored();
}

void PreviewsModel::didFailCheckingVersion()
{
    QV_LOG_DEBUG("PVWdidFailCheckingVersion FAIL");
    // Counted like an answer still waiting, so that a service that never answers ends the run.
    if (checkRetryCount() > quint64(m_timing.maxChecks)) {
        // Captures being stored are left out: their download decides how they end.
        for (const PVWItemPtr& item : allItems())
            if (item->isPending() && isOfCurrentRun(*item) && !m_storing.contains(item.get()))
                failTile(item);
        return finishRunWhenStored();
    }
    incrementCheckRetryCount();
    scheduleCheck(m_timing.checkIntervalMs);
}

void PreviewsModel::captureFinal(const PVWItemPtr& item, const QString& fileName)
{
    if (fileName.isEmpty()) {
        QV_LOG_WARN("Capture %1 done but no image filename", item->Name());
        return failTile(item);
    }
    // Set before the paths are asked for, because both are made from the item's picture name; it
    // is cleared again if the name is refused.
    item->setPicture(fileName);
    const QString capture = capturePathOf(*item);
    const QString thumbnail = thumbnailPathOf(*item);
    if (capture.isEmpty() || thumbnail.isEmpty()) {
        // A name that would climb out of the run's folder, or not a plain file name.
        QV_LOG_ERROR("Capture %1 refused: its file name is not a plain name", item->Name());
        item->setPicture(QString());
        return failTile(item);
    }
    QV_LOG_DEBUG("Capture done %1", fileName);
    // The raw pointer is only a mark to compare with; the callback reaches the tile through the
    // weak pointer.
    m_storing.append(item.get());
    const std::weak_ptr<PVWItem> weak = item;
    const QPointer<PreviewsModel> self(this);
    m_loader->download(fileName, capture, thumbnail, [self, weak](bool ok, const QImage& image) {
        const PVWItemPtr item = weak.lock();
        if (self && item)
            self->captureStored(item, ok, image);
    });
}

void PreviewsModel::captureStored(const PVWItemPtr& item, bool ok, const QImage& thumbnail)
{
    // Unmarked first, so that the test at the end sees whether this was the last download.
    m_storing.removeAll(item.get());
    if (!ok) {
        QV_LOG_ERROR("Capture %1 not stored", item->Name());
        item->setPicture(QString());
        failTile(item);
    } else {
        // A tile becomes finished only here, once the capture and its thumbnail are both written,
        // so a listener to captureRetrieved can read the file.
        item->setState(1);
        item->thumbnail = thumbnail;
        updateRow(*item);
        emit tileChanged(item.get());
        emit captureRetrieved(item);
    }
    // Comes after the tile has its result: finishRun() would mark a tile still at 0 as failed.
    if (m_finishWhenStored && m_storing.isEmpty())
        finishRun();
}

void PreviewsModel::failTile(const PVWItemPtr& item)
{
    item->setState(-1);
    updateRow(*item);
    emit tileChanged(item.get());
}

void PreviewsModel::updateRow(const PVWItem& item)
{
    // The row is copied on the calling thread, so later changes to the tile do not reach this
    // write.
    onRows([row = CampaignPreviewEntity(item)](CampaignRepository& repository) {
        if (!repository.updatePreview(row))
            QV_LOG_ERROR("PVW capture %1 not updated", row.Name());
    });
}

void PreviewsModel::finishRunWhenStored()
{
    // The service may be done while files are still being downloaded; the last captureStored()
    // then ends the run.
    if (!m_storing.isEmpty()) {
        m_finishWhenStored = true;
        return;
    }
    finishRun();
}

void PreviewsModel::finishRun()
{
    m_finishWhenStored = false;
    for (const PVWItemPtr& item : allItems()) {
        if (item->State())
            continue;
        // No answer settled this tile, so it is marked as failed. Its row is written only if it
        // belongs to this run: a tile that took no part changes on the screen alone.
        item->setState(-1);
        item->isEnabled = true;
        if (isOfCurrentRun(*item))
            updateRow(*item);
        emit tileChanged(item.get());
    }
    if (m_sendPreview) {
        // State 1 ends the waiting time in runVersion(): a finished run does not hold up a new
        // one, however recent it is.
        m_sendPreview->setState(1);
        onRows([run = CampaignSendPreviewEntity(*m_sendPreview)](CampaignRepository& repository) {
            if (!repository.updateSendPreview(run))
                QV_LOG_ERROR("PVW run not updated");
        });
    }
    setState(Over);
    QV_LOG_DEBUG("---------------------------------");
    QV_LOG_DEBUG("--- PVW OPERATION IS FINISHED ---");
    QV_LOG_DEBUG("---------------------------------");
}

// --- State -------------------------------------------------------------------------------------

void PreviewsModel::setState(int state)
{
    // The signal goes out only on a real change, and after m_state is set, so a listener that
    // reads the state gets the new one.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void PreviewsModel::setCanRun(bool canRun)
{
    if (canRun == m_canRun)
        return;
    m_canRun = canRun;
    emit canRunChanged(canRun);
}

// Reading, adding and resetting take the same lock, so the count should be reached through these
// functions and not through the field.
quint64 PreviewsModel::checkRetryCount() const
{
    std::lock_guard lock(m_checkRetryCountLock);
    return m_checkRetryCount;
}

void PreviewsModel::incrementCheckRetryCount()
{
    std::lock_guard lock(m_checkRetryCountLock);
    QV_LOG_VERBOSE("Waiting for capture for %1sec", m_checkRetryCount * 5);
    ++m_checkRetryCount;
}

void PreviewsModel::resetCheckRetryCount()
{
    std::lock_guard lock(m_checkRetryCountLock);
    m_checkRetryCount = 0;
}
