/*
 * Keeps the user's answers about hand-changed addresses in the account's metadata and passes
 * corrections to a replaceable recorder. A grid first calls stepForChangedAddress; if that says to
 * ask, the user's reply comes back through answer, which may remember it and record the
 * correction. The recorder built by inRepository inserts rows on a background thread and reports
 * refusals on the main thread. Without metadata, no answer is remembered and the question stays
 * open.
 */
#include "AddressCorrectionMemory.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

AddressCorrectionMemory::AddressCorrectionMemory(std::shared_ptr<MainMetadata> metadata, Recorder record)
    : m_metadata(std::move(metadata))
    , m_record(std::move(record))
{
}

std::shared_ptr<AddressCorrectionMemory> AddressCorrectionMemory::inRepository(
    std::shared_ptr<MainMetadata> metadata, std::shared_ptr<MainRepository> repository, Refused refused)
{
    return std::make_shared<AddressCorrectionMemory>(
        std::move(metadata),
        [repository, refused = std::move(refused)](const QString& email, const QString& correction) {
            if (!repository || email.isEmpty() || correction.isEmpty())
                return;
            auto row = std::make_shared<MainEmailCorrectionEntity>();
            row->setID(UUIDShort::UUIDShortString());
            row->setEmail(email);
            row->setCorrection(correction);
            // Each correction is a row of its own: the writes need no order between them.
            runInBackground([repository, row, refused]() mutable {
                const bool stored = repository->insertEmailCorrection(*row);
                if (!stored)
                    QV_LOG_ERROR("The correction of %1 could not be stored", row->Email());
                // The repository is let go of on the GUI thread, as it was taken.
                runOnMainThreadAsync([repository = std::move(repository), row, refused, stored] {
                    if (!stored && refused)
                        refused(row->Email(), row->Correction(), repository->databasePath());
                });
            });
        });
}

std::optional<bool> AddressCorrectionMemory::addCorrectionOnChanged() const
{
    return m_metadata ? m_metadata->AddEmailCorrectionOnChanged() : std::nullopt;
}

std::optional<bool> AddressCorrectionMemory::includeOnChanged() const
{
    return m_metadata ? m_metadata->IncludeEmailOnChanged() : std::nullopt;
}

void AddressCorrectionMemory::remember(bool addCorrection, std::optional<bool> include)
{
    if (!m_metadata)
        return;
    m_metadata->setAddEmailCorrectionOnChanged(addCorrection);
    // When the include question was not asked, the answer stored earlier stays as it is.
    if (include)
        m_metadata->setIncludeEmailOnChanged(*include);
    m_metadata->saveToMetadata();
}

void AddressCorrectionMemory::record(const QString& email, const QString& correction) const
{
    // Calling an empty std::function would throw, so without a recorder the correction is dropped.
    if (m_record)
        m_record(email, correction);
}

AddressCorrectionMemory::ChangedAddressStep AddressCorrectionMemory::stepForChangedAddress(bool exclusionGrid) const
{
    const std::optional<bool> add = addCorrectionOnChanged();
    const std::optional<bool> include = includeOnChanged();
    // The default step has ask set to true. With add remembered as true and include unset, an
    // exclusion grid still asks, while another grid gets {false, true, false}.
    if (!add || (exclusionGrid && !include))
        return {};
    return {false, *add, exclusionGrid && *include};
}

void AddressCorrectionMemory::answer(bool exclusionGrid, const QString& from, const QString& to, bool record,
                                     bool include, bool doNotAskAgain)
{
    // The answers are remembered even when record is false: a remembered "no" also ends the
    // question.
    if (doNotAskAgain)
        remember(record, exclusionGrid ? std::optional<bool>(include) : std::nullopt);
    // The parameter hides the method of the same name, hence this->.
    if (record)
        this->record(from, to);
}

void AddressCorrectionMemory::stopOfferingCorrection()
{
    if (!m_metadata)
        return;
    m_metadata->setDoNotAskedCorrectRecipients(true);
    m_metadata->saveToMetadata();
}
