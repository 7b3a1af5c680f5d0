// The save pipeline of an open campaign, and the background save and close of the
// campaign screen.
#include "CampaignManager.h"

#include "CampaignManagerError.h"
#include "CampaignSaveInput.h"
#include "CampaignSession.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSaveJournal.h"
#include "campaigns/RecipientArena.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"
#include "storage/Indexer.h"

#include <QElapsedTimer>

#include <exception>
#include <thread>
#include <typeinfo>

namespace {

const QString kScreenRetainer = QStringLiteral("CampaignsViewController");

std::atomic<qint64>& importWaitLimitMs()
{
    static std::atomic<qint64> limit = 10 * 60 * 1000;
    return limit;
}

// Progress of one run: reported at most once per whole percent.
class SaveProgress
{
public:
    SaveProgress(const Indexable::Progress& progress, qint64 total)
        : m_progress(progress)
        , m_total(total)
    {
    }

    void step()
    {
        ++m_processed;
        if (!m_progress || m_total <= 0)
            return;
        const float fraction = float(double(m_processed) / double(m_total));
        const int percent = int(fraction * 100);
        if (percent != m_lastPercent) {
            m_progress(fraction);
            m_lastPercent = percent;
        }
    }

private:
    const Indexable::Progress& m_progress;
    qint64 m_total;
    qint64 m_processed = 0;
    int m_lastPercent = 0;
};

QString seconds(const QElapsedTimer& clock)
{
    return QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 6);
}

// Writes the recipients of a list that are new or changed. Their flags are cleared by
// markWritten once the save's transaction committed, so that a rolled-back save writes
// them again next time.
template <typename List, typename IsNew, typename Write>
bool writeChanged(const List& list, SaveProgress& progress, IsNew isNew, Write write, Error* error)
{
    const auto validate = [&](BaseRecipientObject& recipient) {
        progress.step();
        return isNew(recipient) || recipient.update();
    };
    return write(CampaignRepository::recipientsFrom(list), validate, error, qint64(list.size()));
}

// The campaign's own recipients that a committed save wrote: each as written, unless it
// changed after its copy was taken (the next save writes that change).
template <typename List, typename ClearNew> void markWritten(const List& written, const List& own, ClearNew clearNew)
{
    for (qsizetype i = 0; i < own.size(); ++i) {
        BaseRecipientObject& recipient = *own.at(i);
        if (own.at(i) != written.at(i) && recipient.packedEntries() != written.at(i)->packedEntries())
            continue;
        clearNew(recipient);
        recipient.setUpdate(false);
    }
}

// The stored recipients of a removal list; those never written are only counted.
template <typename List, typename IsNew> List storedOnly(const List& list, SaveProgress& progress, IsNew isNew)
{
    List stored;
    for (const auto& recipient : list) {
        progress.step();
        if (!isNew(*recipient))
            stored.append(recipient);
    }
    return stored;
}

// A copy of a recipient, its flags with it. The copies of one save share the arena's
// blocks: a million of them take no allocation each.
template <typename T> std::shared_ptr<T> copyOf(const T& recipient, RecipientArena& arena)
{
    std::shared_ptr<T> copy = arena.make<T>(recipient.packedEntries());
    copy->setUpdate(recipient.update());
    copy->setIsNewRecipient(recipient.isNewRecipient());
    copy->setIsNewExcludedRecipient(recipient.isNewExcludedRecipient());
    return copy;
}

// Copies of the recipients a save writes (new or changed: `isNew` or their update
// flag) and the recipients they stand for. A recipient without an identifier gets
// its own first, as the write would give it.
template <typename List, typename IsNew>
void copyChanged(const List& list, IsNew isNew, RecipientArena& arena, List& copies, List& own)
{
    static const QString id = QStringLiteral("ID");
    static const int idKey = BaseRecipientObject::columnKey(id);
    for (const auto& recipient : list) {
        if (!isNew(*recipient) && !recipient->update())
            continue;
        if (!recipient->holdsValue(idKey))
            recipient->setObject(UUIDShort::UUIDShortString(), id);
        copies.append(copyOf(*recipient, arena));
        own.append(recipient);
    }
}

// Copies of the stored recipients of a removal list (the deletes need their identifiers).
template <typename List, typename IsNew> List copyStored(const List& list, IsNew isNew, RecipientArena& arena)
{
    List copies;
    for (const auto& recipient : list) {
        if (!isNew(*recipient))
            copies.append(copyOf(*recipient, arena));
    }
    return copies;
}

bool isNewRecipient(const BaseRecipientObject& r)
{
    return r.isNewRecipient();
}

bool isNewExcluded(const BaseRecipientObject& r)
{
    return r.isNewExcludedRecipient();
}

// The snapshot a quiet save hands to the index's save on its own thread: the index calls
// saveWithProgressBlock and then reloadIndexObject there.
struct GivenSnapshot
{
    const CampaignManager* campaign = nullptr;
    std::shared_ptr<CampaignSaveInput> input;
};
thread_local GivenSnapshot t_given;

Error importWaitError()
{
    return Error::withDescription(QStringLiteral("CampaignImportWaitDomain"), 1,
                                  QStringLiteral("A recipient import is still running"));
}

} // namespace

void CampaignManager::setImportWaitLimit(std::chrono::milliseconds limit)
{
    importWaitLimitMs() = limit.count();
}

bool CampaignManager::saveWithProgressBlock(const Progress& progress, Error* error)
{
    Error failure;
    const bool saved = saveWithProgress(progress, &failure);
    if (!saved)
        QV_LOG_ERROR("[cid:%1|CAMPAIGNMANAGER] Unable to save campaign at path '%2' due to : %3", indexKey(),
                     campaignPath(), failure);
    if (error)
        *error = failure;
    return saved;
}

bool CampaignManager::saveWithProgress(const Progress& progress, Error* error)
{
    // A quiet save hands its snapshot over through the index, on this thread.
    std::shared_ptr<CampaignSaveInput> given = t_given.campaign == this ? t_given.input : nullptr;
    const QString id = indexKey();
    const CampaignMetadata* read = given ? given->metadata.get() : m_metadata.get();
    const QString name = read ? read->DisplayName() : QString();
    // A load of the stored recipients still fills the lists (a campaign closed while its
    // recipients page loads them): they are read once whole, not while they grow.
    if (!given && m_isRecipientsLoading) {
        QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Waiting for the recipients' load of campaign \"%2\"", id, name);
        while (m_isRecipientsLoading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool expected = false;
    if (!m_isSaving.compare_exchange_strong(expected, true)) {
        QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Another saving is in progress, waiting... for campaign \"%2\"", id,
                    name);
        do {
            std::this_thread::sleep_for(std::chrono::microseconds(10));
            expected = false;
        } while (!m_isSaving.compare_exchange_weak(expected, true));
    }
    QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Save started for campaign \"%2\"", id, name);
    bool saved = false;
    try {
        saved = runSavePipeline(given ? given : std::make_shared<CampaignSaveInput>(saveInput(false)), progress, error);
    } catch (const std::exception& exception) {
        if (error)
            *error = Error::withDescription(QString::fromLatin1(typeid(exception).name()), 0,
                                            QString::fromLocal8Bit(exception.what()));
        saved = false;
    }
    m_isSaving = false;
    return saved;
}

CampaignSaveInput CampaignManager::saveInput(bool snapshot)
{
    CampaignSaveInput input;
    input.snapshot = snapshot;
    if (!m_metadata)
        return input;
    input.folder = m_metadata->getMetadaPath();
    if (!input.folder.isEmpty())
        m_metadata->setPath(input.folder);
    const std::shared_ptr<const BaseEntity> rows[] = {
        m_sendA,
        m_sendB,
        m_sendConfigurationA,
        m_sendConfigurationB,
        m_sendAhtmlContent,
        m_sendBhtmlContent,
        m_sendAtextContent,
        m_sendBtextContent,
        m_sendAWizardProperties,
        m_sendBWizardProperties,
    };
    Error (*const wraps[])(const Error&) = {
        CampaignManagerError::errorSaveSendA,
        CampaignManagerError::errorSaveSendB,
        CampaignManagerError::errorSaveSendConfigurationA,
        CampaignManagerError::errorSaveSendConfigurationB,
        CampaignManagerError::errorSaveSendAHtmlContent,
        CampaignManagerError::errorSaveSendBHtmlContent,
        CampaignManagerError::errorSaveSendATextContent,
        CampaignManagerError::errorSaveSendBTextContent,
        CampaignManagerError::errorSaveSendAWizardProperties,
        CampaignManagerError::errorSaveSendBWizardProperties,
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        std::shared_ptr<const BaseEntity> row = rows[i];
        if (snapshot && row)
            row = row->copyWithZone();
        input.rows.append({std::move(row), wraps[i]});
    }
    if (!snapshot) {
        input.metadata = m_metadata;
        input.recipients = input.recipientsOwn = m_recipientObjects;
        input.removedRecipients = m_recipientObjectsToRemove;
        input.excluded = input.excludedOwn = m_recipientExcludeObjects;
        input.removedExcluded = m_recipientExcludeObjectsToRemove;
        return input;
    }
    // The copies are of what the save writes: the new and changed recipients, the stored
    // ones removed. Their texts and the rows' values are shared, not duplicated.
    input.metadata = std::make_shared<CampaignMetadata>(*m_metadata);
    // A large list has its blocks' pages written ahead by the arena's helpers.
    RecipientArena arena(m_recipientObjects.size() + m_recipientExcludeObjects.size());
    copyChanged(m_recipientObjects, isNewRecipient, arena, input.recipients, input.recipientsOwn);
    input.removedRecipients = copyStored(m_recipientObjectsToRemove, isNewRecipient, arena);
    copyChanged(m_recipientExcludeObjects, isNewExcluded, arena, input.excluded, input.excludedOwn);
    input.removedExcluded = copyStored(m_recipientExcludeObjectsToRemove, isNewExcluded, arena);
    return input;
}

void CampaignManager::settleSave(const CampaignSaveInput& input)
{
    markWritten(input.recipients, input.recipientsOwn, [](BaseRecipientObject& r) { r.setIsNewRecipient(false); });
    markWritten(input.excluded, input.excludedOwn, [](BaseRecipientObject& r) { r.setIsNewExcludedRecipient(false); });
    if (m_metadata && input.metadata != m_metadata) {
        m_metadata->setCount(input.metadata->Count());
        m_metadata->setModificationDate(input.metadata->ModificationDate());
    }
}

std::shared_ptr<const CampaignMetadata> CampaignManager::metadataSavedOnThisThread() const
{
    return t_given.campaign == this && t_given.input ? t_given.input->metadata : nullptr;
}

bool CampaignManager::runSavePipeline(const std::shared_ptr<CampaignSaveInput>& given, const Progress& progress,
                                      Error* error)
{
    const CampaignSaveInput& input = *given;
    const QString id = indexKey();
    if (!input.metadata || !m_repository) {
        if (error)
            *error = CampaignManagerError::errorSaveMetadata(
                Error::withDescription(QStringLiteral("CampaignManager"), 1, QStringLiteral("campaign not loaded")));
        return false;
    }
    CampaignMetadata& metadata = *input.metadata;
    const QString name = metadata.DisplayName();
    CampaignRepository& repository = *m_repository;
    const auto fail = [&](Error wrapped) {
        if (error)
            *error = std::move(wrapped);
        return false;
    };
    const QString& folder = input.folder;
    if (folder.isEmpty())
        return fail(CampaignManagerError::errorSaveMetadata(Error::withDescription(
            BaseMetadataObject::errorDomain(), BaseMetadataObject::FolderCreationFailed, QStringLiteral("no folder"))));
    // What an earlier save left when it stopped is settled before this one takes the
    // next number.
    CampaignSaveJournal::settle(folder);

    SaveProgress steps(progress, input.recipients.size() + input.removedRecipients.size() + input.excluded.size() +
                                     input.removedExcluded.size());
    // The count and date shown by the index stay those of the stored save when this
    // one is undone.
    const qint64 previousCount = metadata.Count();
    const QDateTime previousDate = metadata.ModificationDate();
    CampaignSaveJournal journal(folder);
    Error cause;
    Error (*wrap)(const Error&) = nullptr;
    const auto refuse = [&](Error (*step)(const Error&)) {
        wrap = step;
        return false;
    };

    // Recipients, removals, exclusions, send rows and metadata form one save: one
    // transaction of the database, the metadata written in its journal before the commit.
    QElapsedTimer clock;
    clock.start();
    Error transaction;
    const bool committed = repository.inOneTransaction(
        [&] {
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Inserting or replacing %2 recipient(s) for campaign \"%3\"", id,
                        input.recipients.size(), name);
            if (!writeChanged(
                    input.recipients, steps, isNewRecipient,
                    [&](const auto& source, const auto& validate, Error* e, qint64 expected) {
                        return repository.insertOrReplaceRecipients(source, validate, e, expected);
                    },
                    &cause))
                return refuse(CampaignManagerError::errorSaveRecipients);

            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Deleting %2 recipient(s) for campaign \"%3\"", id,
                        input.removedRecipients.size(), name);
            const RecipientList removed = storedOnly(input.removedRecipients, steps, isNewRecipient);
            if (!removed.isEmpty() && !repository.deleteRecipientBulk(removed, &cause))
                return refuse(CampaignManagerError::errorDeleteRecipients);

            QV_LOG_INFO(
                "[cid:%1|CAMPAIGNMANAGER-SAVE] Inserting or replacing %2 exclude recipient(s) for campaign \"%3\"", id,
                input.excluded.size(), name);
            if (!writeChanged(
                    input.excluded, steps, isNewExcluded,
                    [&](const auto& source, const auto& validate, Error* e, qint64 expected) {
                        return repository.insertOrReplaceExcludeRecipients(source, validate, e, expected);
                    },
                    &cause))
                return refuse(CampaignManagerError::errorSaveExcludeRecipients);

            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Deleting %2 exclude recipient(s) for campaign \"%3\"", id,
                        input.removedExcluded.size(), name);
            const ExcludeRecipientList removedExcluded = storedOnly(input.removedExcluded, steps, isNewExcluded);
            if (!removedExcluded.isEmpty() && !repository.deleteExcludeRecipientBulk(removedExcluded, &cause))
                return refuse(CampaignManagerError::errorDeleteExcludeRecipients);

            // Sends, settings, contents and builder rows. A row that is missing (send B
            // once a split send removed it) writes nothing and is fine; a failing write is not.
            for (const CampaignSaveInput::Row& entry : input.rows) {
                if (entry.row && !repository.updateBaseObject(*entry.row, &cause))
                    return refuse(entry.wrap);
            }

            // Metadata, with the count of the rows as this transaction leaves them.
            const qint64 count = repository.countRecipient(QString());
            if (count < 0) {
                cause = repository.openError()
                            ? repository.openError()
                            : Error::withDescription(QStringLiteral("CampaignRepository"), 1,
                                                     QStringLiteral("recipients could not be counted"));
                return refuse(CampaignManagerError::errorSaveMetadata);
            }
            metadata.setCount(count);
            metadata.setModificationDate(QDateTime::currentDateTimeUtc());
            QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Saving metadata with count %2 for campaign \"%3\"", id, count,
                        name);
            const std::optional<QByteArray> text = metadata.metadataText(&cause);
            if (!text || !journal.write(repository, *text, &cause))
                return refuse(CampaignManagerError::errorSaveMetadata);
            return true;
        },
        &transaction);
    if (!committed) {
        journal.discard();
        metadata.setCount(previousCount);
        metadata.setModificationDate(previousDate);
        // Without a step that refused, the commit itself failed.
        if (!wrap) {
            wrap = CampaignManagerError::errorSaveMetadata;
            cause = transaction;
        }
        return fail(wrap(cause));
    }
    if (input.snapshot) {
        // The campaign's own objects are the window's: they learn there what was written.
        runOnMainThreadAsync([self = shared_from_this(), given] { self->settleSave(*given); });
    } else {
        settleSave(input);
    }
    // The rows are committed: a metadata that cannot be put in place now is put there by
    // the next open, from the journal.
    if (!journal.complete(&cause))
        return fail(CampaignManagerError::errorSaveMetadata(cause));
    if (!metadata.after_saveToMetadataFile(FilePath::join(folder, BaseMetadataObject::metadataFileName())))
        return fail(CampaignManagerError::errorSaveMetadata(
            Error::withDescription(BaseMetadataObject::afterSaveErrorDomain(), -1,
                                   QStringLiteral("Error during after save to metadata file"))));
    QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Rows and metadata saved for campaign \"%2\" in %3s", id, name,
                seconds(clock));

    if (progress)
        progress(1.0f);
    QV_LOG_INFO("[cid:%1|CAMPAIGNMANGER] Save finished for campaign \"%2\"", id, name);
    return true;
}

bool CampaignManager::waitForImport(const QString& tag) const
{
    QElapsedTimer waited;
    waited.start();
    while (m_importRecipients) {
        if (waited.elapsed() >= importWaitLimitMs()) {
            QV_LOG_ERROR("[cid:%1|%2-CLOSECAMPAIGN] Recipient import still running after %3 ms: not saved", indexKey(),
                         tag, waited.elapsed());
            return false;
        }
        const qint64 left = importWaitLimitMs() - waited.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(left, 1, 1000)));
        QV_LOG_INFO("[cid:%1|%2-CLOSECAMPAIGN] Waiting for import", indexKey(), tag);
    }
    return true;
}

void CampaignManager::clearRecipientLists()
{
    m_recipientExcludeObjects.clear();
    m_recipientObjects.clear();
    m_recipientExcludeObjectsToRemove.clear();
    m_recipientObjectsToRemove.clear();
    m_isRecipientsLoaded = false;
    m_isRecipientsLoading = false;
}

namespace {

QString endText(const QString& name, const Error& failure, bool saved)
{
    return saved
               ? Strings::text(QStringLiteral("UcCampMain_SavedCampaignNotification")).arg(name)
               : Strings::text(QStringLiteral("UcCampMain_SavedErrorCampaignNotification")).arg(name).arg(failure.code);
}

void endNotice(const CampaignSession& session, const std::shared_ptr<TaskNotification>& progress, const QString& text,
               bool saved)
{
    if (progress)
        progress->didProgress(1.0f);
    if (const auto notice = session.newTaskNotification()) {
        notice->setName(text);
        notice->setKind(saved ? 1 : 3);
        notice->isProgressEnabled(false);
        notice->didEndSuccessfully(true);
    }
    // The progress notice ends too, leaving the task area behind the end notice: left
    // there, it would hold up every later sign-out and quit, which wait for the task
    // area to empty.
    if (progress)
        progress->didEndSuccessfully(saved);
}

} // namespace

bool CampaignManager::saveCampaignWithComplete(std::function<void()> complete)
{
    return saveCampaignInBackground(std::move(complete), true);
}

bool CampaignManager::saveCampaignQuietly(std::function<void()> complete)
{
    return saveCampaignInBackground(std::move(complete), false);
}

bool CampaignManager::saveCampaignInBackground(std::function<void()> complete, bool shown)
{
    if (isOutdated())
        return false;
    const std::shared_ptr<IndexObject> entry = indexObject();
    if (!entry || !entry->isRetainedBy(kScreenRetainer)) {
        QV_LOG_INFO("[cid:%1|CAMPAIGNSVIEWMANAGER] Campaign already released", entry ? entry->uid() : indexKey());
        return false;
    }
    auto self = std::static_pointer_cast<CampaignManager>(entry->manager());
    if (!self)
        return false;
    // The quiet save comes back a pause later when recipients are still coming in; the
    // person's own save waits for them.
    if (!shown && (m_importRecipients || m_isRecipientsLoading))
        return false;
    const auto write = [self, entry, shown, complete](const std::shared_ptr<CampaignSaveInput>& snapshot) {
        const QString name = snapshot->metadata ? snapshot->metadata->DisplayName() : QString();
        self->waitForOtherSaves(*entry);
        const auto notice = shown ? self->accountSession().newTaskNotification() : nullptr;
        if (notice) {
            notice->setName(Strings::text(QStringLiteral("UcCampMain_SavingCampaignNotification")).arg(name));
            notice->setKind(1);
            notice->didBegin();
        }
        Error failure;
        const std::shared_ptr<Indexer> index = self->accountSession().indexer();
        t_given = {self.get(), snapshot};
        const bool saved = index && index->saveItem(
                                        self, kScreenRetainer,
                                        [notice](float value) {
                                            if (notice)
                                                notice->didProgress(value);
                                        },
                                        &failure);
        t_given = {};
        if (!saved && failure.isNull())
            failure = Error::withDescription(CampaignManagerError::Domain, 0, QStringLiteral("no campaign index"));
        if (shown || !saved)
            endNotice(self->accountSession(), notice, endText(name, failure, saved), saved);
        if (complete)
            complete();
    };
    // The name as it is now, for the notice of a save that gave up waiting for an import.
    const QString askedName = m_metadata ? m_metadata->DisplayName() : QString();
    const auto gaveUp = [self, shown, complete, askedName] {
        if (shown)
            endNotice(self->accountSession(), nullptr, endText(askedName, importWaitError(), false), false);
        if (complete)
            complete();
    };
    snapshotWhenRecipientsAreIn(
        QStringLiteral("CAMPAIGNSVIEWMANAGER"),
        [self, write](auto snapshot) { self->saveQueue().async([write, snapshot] { write(snapshot); }); }, gaveUp);
    return true;
}

void CampaignManager::snapshotWhenRecipientsAreIn(const QString& tag,
                                                  std::function<void(std::shared_ptr<CampaignSaveInput>)> then,
                                                  std::function<void()> gaveUp)
{
    if (!m_importRecipients && !m_isRecipientsLoading)
        return then(std::make_shared<CampaignSaveInput>(saveInput(true)));
    // An import or a load still fills the lists on its own thread: they are copied here
    // once it has ended, never while they grow.
    runInBackground([self = shared_from_this(), tag, then = std::move(then), gaveUp = std::move(gaveUp)] {
        if (!self->waitForImport(tag))
            return gaveUp();
        if (self->m_isRecipientsLoading)
            QV_LOG_INFO("[cid:%1|%2] Waiting for the recipients' load", self->indexKey(), tag);
        while (self->m_isRecipientsLoading)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runOnMainThreadAsync([self, tag, then, gaveUp] { self->snapshotWhenRecipientsAreIn(tag, then, gaveUp); });
    });
}

void CampaignManager::waitForOtherSaves(const IndexObject& entry) const
{
    // The saves asked here run one after the other on the campaign's queue; another road
    // (the hand-over to a send) may still be writing the campaign.
    if (entry.isSaving())
        QV_LOG_INFO("[cid:%1|CAMPAIGNMANAGER-SAVE] Waiting for another save of the campaign", entry.uid());
    while (entry.isSaving())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DispatchQueue& CampaignManager::saveQueue()
{
    std::call_once(m_saveQueueMade,
                   [this] { m_saveQueue = std::make_unique<DispatchQueue>(QStringLiteral("CampaignSaves")); });
    return *m_saveQueue;
}

void CampaignManager::closeCampaignBy(const QString& retainer, std::function<void()> complete)
{
    closeCampaignBy(retainer, [complete = std::move(complete)](bool) {
        if (complete)
            complete();
    });
}

void CampaignManager::closeCampaignBy(const QString& retainer, std::function<void(bool kept)> complete)
{
    // Nothing left to keep: released already.
    const auto finish = [&complete] {
        if (complete)
            complete(true);
    };
    if (isOutdated())
        return finish();
    const std::shared_ptr<IndexObject> entry = indexObject();
    if (!entry || !entry->isRetainedBy(retainer)) {
        QV_LOG_INFO("[cid:%1|CAMPAIGNSMANAGER] Campaign already released", entry ? entry->uid() : indexKey());
        return finish();
    }
    auto self = std::static_pointer_cast<CampaignManager>(entry->manager());
    if (!self)
        return finish();
    const auto done = std::make_shared<std::function<void(bool)>>(std::move(complete));
    const auto close = [self, entry, retainer, done](const std::shared_ptr<CampaignSaveInput>& snapshot) {
        const QString name = snapshot->metadata ? snapshot->metadata->DisplayName() : QString();
        self->waitForOtherSaves(*entry);
        const auto notice = self->accountSession().newTaskNotification();
        if (notice) {
            notice->setName(Strings::text(QStringLiteral("UcCampMain_SavingCampaignNotification")).arg(name));
            notice->setKind(1);
            notice->didBegin();
            notice->didProgress(0.0f);
        }
        Error failure;
        const std::shared_ptr<Indexer> index = self->accountSession().indexer();
        bool saved = false;
        t_given = {self.get(), snapshot};
        if (index) {
            saved = index->saveAndReleaseItem(
                self, retainer,
                [notice](float value) {
                    if (notice)
                        notice->didProgress(value);
                },
                &failure);
        } else {
            saved = self->saveWithProgressBlock(nullptr, &failure);
            entry->releasedBy(retainer);
        }
        t_given = {};
        endNotice(self->accountSession(), notice, endText(name, failure, saved), saved);
        // The lists are the window's: they are let go of there, after what the save
        // settled on them, unless the campaign was opened again meanwhile.
        runOnMainThreadAsync([self, entry, retainer] {
            if (!entry->isRetainedBy(retainer) && !self->m_importRecipients && !self->m_isRecipientsLoading)
                self->clearRecipientLists();
        });
        if (*done)
            (*done)(saved);
    };
    const QString askedName = m_metadata ? m_metadata->DisplayName() : QString();
    const auto gaveUp = [self, done, askedName] {
        // The import still writes into the campaign: keep it open rather than release it
        // unsaved.
        endNotice(self->accountSession(), nullptr, endText(askedName, importWaitError(), false), false);
        if (*done)
            (*done)(false);
    };
    snapshotWhenRecipientsAreIn(
        QStringLiteral("CAMPAIGNSMANAGER"),
        [self, close](auto snapshot) { self->saveQueue().async([close, snapshot] { close(snapshot); }); }, gaveUp);
}

void CampaignManager::lendToSendingRoadLater(bool releaseFromScreen,
                                             std::function<void(std::optional<SendingLoan>, Error)> done)
{
    const auto self = shared_from_this();
    const auto lend = [self, releaseFromScreen, done](const std::shared_ptr<CampaignSaveInput>& snapshot) {
        if (const std::shared_ptr<IndexObject> entry = self->indexObject())
            self->waitForOtherSaves(*entry);
        Error error;
        t_given = {self.get(), snapshot};
        std::optional<SendingLoan> loan = self->lendToSendingRoad(releaseFromScreen, &error);
        t_given = {};
        done(std::move(loan), error);
    };
    snapshotWhenRecipientsAreIn(
        QStringLiteral("ROUTING"),
        [self, lend](auto snapshot) { self->saveQueue().async([lend, snapshot] { lend(snapshot); }); },
        [done] { done(std::nullopt, importWaitError()); });
}
