#pragma once

#include <QList>
#include <QString>

#include <memory>

class BaseEntity;
class CampaignExcludeRecipientEntity;
class CampaignMetadata;
class CampaignRecipientEntity;
struct Error;

// What one save of an open campaign writes. A save asked on the window's thread while the
// person may go on editing (the autosave) writes copies taken there at once, a snapshot:
// its worker then reads nothing the window changes. Another save (a close, the person's
// own save) reads the campaign's own objects on its thread, as nobody edits them then.
struct CampaignSaveInput
{
    using Recipients = QList<std::shared_ptr<CampaignRecipientEntity>>;
    using ExcludedRecipients = QList<std::shared_ptr<CampaignExcludeRecipientEntity>>;

    // The rows written with the recipients, each with the error that wraps its failure.
    struct Row
    {
        std::shared_ptr<const BaseEntity> row;
        Error (*wrap)(const Error&) = nullptr;
    };

    bool snapshot = false;
    // Its count and modification date are set by the save.
    std::shared_ptr<CampaignMetadata> metadata;
    QString folder;
    // The recipients offered to the save (it writes the new and changed ones) and the
    // campaign's own objects they stand for, in the same order: those are marked written
    // once the save committed, unless they changed meanwhile.
    Recipients recipients;
    Recipients recipientsOwn;
    Recipients removedRecipients;
    ExcludedRecipients excluded;
    ExcludedRecipients excludedOwn;
    ExcludedRecipients removedExcluded;
    QList<Row> rows;
};
