#pragma once

#include "core/Error.h"
#include "core/TaskNotification.h"

#include <QList>
#include <QStringList>

#include <memory>

class CampaignRecipientEntity;
class CampaignRecipientFieldEntity;
class CampaignRepository;
class ListMetadata;

// Copies a contact list into a campaign's recipients, whole or through one of the
// list's saved filters:
//  - unmapped: every contact field of the list becomes a new recipient field;
//  - mapped: each source column (the address, then the list's fields in order) goes to
//    the recipient field the user chose for it, or nowhere (a null element).
// The recipient fields are written into the campaign's database at once; the records
// are handed back for the caller to append to the campaign's recipients, which the
// campaign's save stores. A filter's criteria are checked against every column of the
// list, whatever the mapping.
//
// Each operation blocks the calling thread. A field that cannot be written fails the
// operation: the fields it already made are removed, no record is given and the task
// notice ends as failed (kind 3).
class ImportRecipientsImportList
{
public:
    using Records = QList<std::shared_ptr<CampaignRecipientEntity>>;
    using Mapping = QList<std::shared_ptr<CampaignRecipientFieldEntity>>;

    ImportRecipientsImportList(std::shared_ptr<ListMetadata> list, std::shared_ptr<CampaignRepository> campaign,
                               TaskNotificationFactory notices = {});

    // The address caption, then each field's caption: the mapping's columns.
    QStringList getRecipientFieldCaptionsFromList() const;

    Records getRecipientsFormList(Error* error = nullptr);
    Records getRecipientsFormListWithFilterID(const QString& filterID, Error* error = nullptr);
    // `mapping` has one element per source column (null: not imported); an element
    // whose ID is the address caption is the campaign's address.
    Records getRecipientsFormListWithRecipientFields(const Mapping& mapping, Error* error = nullptr);
    Records getRecipientsFormListWithFilterID(const QString& filterID, const Mapping& mapping, Error* error = nullptr);

    // The whole list, unmapped, written straight into the campaign's Recipient table
    // after the recipients it holds (no record kept in memory). Answers the number of
    // recipients written, or -1.
    qint64 copyWholeListIntoCampaign(Error* error = nullptr);

    // Whether the field is one of the campaign's own (by ID; a field whose ID is its
    // caption is passed over).
    static bool currentRecipientsFieldsContainsRecipientFieldID(
        const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields, const QString& fieldID);

private:
    struct Run;
    Records recipients(const QString* filterID, const Mapping* mapping, Error* error);

    std::shared_ptr<ListMetadata> m_list;
    std::shared_ptr<CampaignRepository> m_campaign;
    TaskNotificationFactory m_notices;
};
