/*
 * Copies a list's contacts into a campaign in two steps: makeFields settles the campaign's
 * recipient fields and records which list column feeds each, then the contacts are read and
 * converted with that map. The public getters share one path that builds records in memory, while
 * the whole-list copy streams rows into the recipient table. Both keep a list of the fields they
 * inserted so that a failure can remove them. The address has no field ID of its own, so its
 * displayed caption stands for it as a column name throughout.
 */
#include "ImportRecipientsImportList.h"

#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/EmailAddress.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/QV_utils.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "storage/FieldColumns.h"
#include "storage/RowStatement.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString kLocalPart = QStringLiteral("LocalPart");
const QString kDomain = QStringLiteral("Domain");
const QString kState = QStringLiteral("State");

// This text serves as an identifier as well as a label: mapping targets and source names are
// compared with it. Callers must therefore build their mapping with the same interface text as the
// one in use when the copy runs.
QString addressCaption()
{
    return Strings::text(QStringLiteral("UcCampImportMapping_Email"));
}

// Code 1 marks a copy that could not be carried out; the refusals with a text from the interface
// strings use code 2.
Error copyError(const QString& description)
{
    return Error::withDescription(QStringLiteral("ImportRecipientsImportList"), 1, description);
}

const QStringList kCampaignRecipientTables{QStringLiteral("Recipient"), QStringLiteral("ExcludeRecipient")};

// The fields a refused copy made go again, rows and columns: a column left behind
// would take room from every later import.
void removeMadeFields(CampaignRepository& campaign, const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& made)
{
    // A failed removal is only logged, so the caller still receives the error that stopped the
    // copy.
    Error failure;
    if (!fieldcolumns::remove(campaign, QList<EntityPtr>(made.begin(), made.end()), kCampaignRecipientTables, &failure))
        QV_LOG_ERROR("The %1 recipient fields of a refused copy could not be removed: %2", made.size(), failure);
}

} // namespace

// One operation's state: the notice, the fields made (removed again on a failure).
struct ImportRecipientsImportList::Run
{
    std::shared_ptr<TaskNotification> notice;
    // Holds only fields inserted by this operation. Fields the campaign already had are updated
    // without being listed here, so a failure never deletes them.
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> created;
    // Campaign field ID to source column (a list field's ID, or the address caption).
    QHash<QString, QString> fieldMap;
    // Fields whose values are set on each record: the inserted ones and, with a mapping, the
    // existing ones it targets.
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> toFill;
    // The source column of the campaign's address; empty when none was chosen.
    QString addressSource;
    // Stays false when a mapping sends no column to the address; the recipients then get no
    // address at all, which differs from an address column whose cell is empty.
    bool addressChosen = false;
};

ImportRecipientsImportList::ImportRecipientsImportList(std::shared_ptr<ListMetadata> list,
                                                       std::shared_ptr<CampaignRepository> campaign,
                                                       TaskNotificationFactory notices)
    : m_list(std::move(list))
    , m_campaign(std::move(campaign))
    , m_notices(std::move(notices))
{
}

QStringList ImportRecipientsImportList::getRecipientFieldCaptionsFromList() const
{
    // The order is the one makeFields expects of a mapping: position 0 is the address and position
    // n is list field n - 1. Without a list the address caption stands alone.
    QStringList captions{addressCaption()};
    if (!m_list)
        return captions;
    ListRepository repository(m_list->getID(), m_list->accountID());
    for (const auto& field : repository.allContactFields())
        captions.append(field->Caption());
    return captions;
}

bool ImportRecipientsImportList::currentRecipientsFieldsContainsRecipientFieldID(
    const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields, const QString& fieldID)
{
    for (const auto& field : fields) {
        const QString id = field->ID().toString();
        // An ID equal to its own caption does not count as an existing field, so makeFields
        // inserts such a field instead of updating it.
        if (id == fieldID && id != field->Caption())
            return true;
    }
    return false;
}

ImportRecipientsImportList::Records ImportRecipientsImportList::getRecipientsFormList(Error* error)
{
    // The four getters differ only in these two pointers: a null filter ID takes every contact,
    // and a null mapping makes one new campaign field per list field.
    return recipients(nullptr, nullptr, error);
}

ImportRecipientsImportList::Records ImportRecipientsImportList::getRecipientsFormListWithFilterID(
    const QString& filterID, Error* error)
{
    return recipients(&filterID, nullptr, error);
}

ImportRecipientsImportList::Records ImportRecipientsImportList::getRecipientsFormListWithRecipientFields(
    const Mapping& mapping, Error* error)
{
    return recipients(nullptr, &mapping, error);
}

ImportRecipientsImportList::Records ImportRecipientsImportList::getRecipientsFormListWithFilterID(
    const QString& filterID, const Mapping& mapping, Error* error)
{
    return recipients(&filterID, &mapping, error);
}

namespace {

// Makes the campaign's fields of an operation; false (the fields made removed again)
// when one could not be written.
bool makeFields(CampaignRepository& campaign, const QList<std::shared_ptr<ListContactFieldEntity>>& listFields,
                const ImportRecipientsImportList::Mapping* mapping,
                QList<std::shared_ptr<CampaignRecipientFieldEntity>>& created, QHash<QString, QString>& fieldMap,
                QList<std::shared_ptr<CampaignRecipientFieldEntity>>& toFill, QString& addressSource,
                bool& addressChosen, Error& failure)
{
    if (!mapping) {
        // Refused before any is made when the campaign has no room for them all.
        const qint64 room = fieldcolumns::room(campaign, kCampaignRecipientTables, &failure);
        // A negative room means it could not be determined, and the error is already in failure.
        if (room < 0)
            return false;
        // The check is all or nothing: 12 list fields with room for 10 are refused before the
        // first insertion, so there is nothing to remove.
        if (listFields.size() > room) {
            failure = Error::withDescription(QStringLiteral("ImportRecipientsImportList"), 2,
                                             Strings::text(QStringLiteral("UcImport_TooManyFields"))
                                                 .arg(InterfaceNumbers::count(listFields.size()),
                                                      InterfaceNumbers::count(room),
                                                      InterfaceNumbers::count(fieldcolumns::columnLimit(campaign))));
            return false;
        }
        // The campaign's columns follow the list's in the order the list shows them (that of
        // its database), after the columns the campaign has. The list's own indexes do not
        // tell that order: its column manager numbers the fields it adds from 0.
        qint64 next = 2;
        // New indexes start after the highest one in use, and never below 2. Fields at 2, 3 and 7
        // give 8; a campaign without fields gives 2, and a field without index counts as 0 and
        // changes nothing.
        for (const auto& field : campaign.recipientFields())
            next = std::max(next, field->Index().value_or(0) + 1);
        for (const auto& listField : listFields) {
            auto field = std::make_shared<CampaignRecipientFieldEntity>();
            field->setType(listField->Type());
            field->setCaption(listField->Caption());
            field->setKind(listField->Kind());
            field->setIndex(next++);
            if (!campaign.insertRecipientField(*field)) {
                failure = copyError(QStringLiteral("the recipient field %1 could not be made").arg(field->Caption()));
                return false;
            }
            // Recorded only once the insertion succeeded, so that a later failure removes the rows
            // really written and no other.
            created.append(field);
            fieldMap.insert(field->ID().toString(), listField->ID().toString());
            toFill.append(field);
        }
        // Without a mapping the list's own address is always the campaign's address.
        addressChosen = true;
        addressSource = addressCaption();
        return true;
    }
    // One element is needed for the address besides the list's fields: a list of 3 fields needs at
    // least 4. Elements beyond that are ignored by the loop below.
    if (mapping->size() < listFields.size() + 1) {
        failure = copyError(
            QStringLiteral("the mapping has %1 columns, the list %2").arg(mapping->size()).arg(listFields.size() + 1));
        return false;
    }
    // Read before the loop, so it describes the campaign as it was before this operation inserted
    // anything.
    const QList<std::shared_ptr<CampaignRecipientFieldEntity>> current = campaign.recipientFields();
    for (qsizetype column = 0; column <= listFields.size(); ++column) {
        const std::shared_ptr<CampaignRecipientFieldEntity>& target = mapping->at(column);
        if (!target)
            continue;
        // The address comes from its caption, since it is no list field; the other columns are
        // named by their field's ID, which is also their key in a contact's dictionary.
        const QString source = column == 0 ? addressCaption() : listFields.at(column - 1)->ID().toString();
        const QString targetID = target->ID().toString();
        // The address is held in the recipient's own local part and domain, so no field is written
        // or filled for it. If several columns target it, the last one is kept.
        if (targetID == addressCaption()) {
            addressSource = source;
            addressChosen = true;
            fieldMap.insert(targetID, source);
            continue;
        }
        // The campaign field takes the type and kind of the column that fills it, even when the
        // field already existed. Column 0 has no list field to take them from, so the target keeps
        // its own.
        if (column > 0) {
            target->setType(listFields.at(column - 1)->Type());
            target->setKind(listFields.at(column - 1)->Kind());
        }
        if (ImportRecipientsImportList::currentRecipientsFieldsContainsRecipientFieldID(current, targetID)) {
            if (!campaign.updateRecipientField(*target)) {
                failure = copyError(QStringLiteral("the recipient field %1 could not be changed").arg(targetID));
                return false;
            }
        } else {
            if (!campaign.insertRecipientField(*target)) {
                failure = copyError(QStringLiteral("the recipient field %1 could not be made").arg(targetID));
                return false;
            }
            created.append(target);
        }
        // Reached only after the field was written, whether updated or inserted, so each field to
        // fill has a source in the map.
        fieldMap.insert(targetID, source);
        toFill.append(target);
    }
    return true;
}

} // namespace

ImportRecipientsImportList::Records ImportRecipientsImportList::recipients(const QString* filterID,
                                                                           const Mapping* mapping, Error* error)
{
    Run run;
    run.notice = newTaskNotification(m_notices);
    run.notice->setName(Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")));
    run.notice->didBegin();
    // Captures the run by reference: it removes whatever had been inserted when it is called,
    // which is nothing for the checks that precede makeFields.
    const auto fail = [&](const Error& failure) {
        QV_LOG_ERROR("The list could not be copied into the campaign: %1", failure);
        removeMadeFields(*m_campaign, run.created);
        run.notice->setKind(3);
        run.notice->didEndSuccessfully(false);
        if (error)
            *error = failure;
        return Records();
    };
    if (!m_list || !m_campaign)
        return fail(copyError(QStringLiteral("no list or no campaign")));

    ListRepository list(m_list->getID(), m_list->accountID());
    // Without a queue the list's database is not open, and the reason is taken from the
    // repository.
    if (!list.databaseQueue())
        return fail(list.openError());
    const QList<std::shared_ptr<ListContactFieldEntity>> listFields = list.allContactFields();
    // A filter that tests a column the list no longer has selects no recipient it can
    // vouch for: the send is refused before anything is made, never widened or narrowed.
    const ContactFilter::Criteria criteria =
        filterID ? list.filterCriteriaWithFilterID(*filterID) : ContactFilter::Criteria();
    if (!ContactFilter::unknownTargets(criteria, listFields).isEmpty())
        return fail(Error::withDescription(QStringLiteral("ImportRecipientsImportList"), 2,
                                           Strings::text(QStringLiteral("UcListContacts_FilterUnknownField"))));
    Error failure;
    // Comes after the list and filter checks because it is the first step that writes to the
    // campaign; from here on a failure has fields to remove.
    if (!makeFields(*m_campaign, listFields, mapping, run.created, run.fieldMap, run.toFill, run.addressSource,
                    run.addressChosen, failure))
        return fail(failure);

    const QString address = addressCaption();
    // The sources of the fields to fill, looked up once.
    QList<std::pair<QString, QString>> fills;
    for (const auto& field : std::as_const(run.toFill)) {
        const QString id = field->ID().toString();
        fills.append({id, run.fieldMap.value(id)});
    }
    // Turns one contact, as a dictionary keyed by column name, into a campaign recipient. Both the
    // unfiltered and the filtered reading use it, so the two give the same record for the same
    // contact.
    const auto record = [&](const QVariantMap& contact) {
        auto recipient = std::make_shared<CampaignRecipientEntity>();
        // A contact without a state gets 0.
        recipient->setObject(contact.value(kState, 0), kState);
        const QString localPart = contact.value(kLocalPart).toString();
        const QString domain = contact.value(kDomain).toString();
        // The list's address is already split into two parts, so they are copied as they stand
        // without a format check.
        if (!mapping || run.addressSource == address) {
            recipient->setObject(domain, kDomain);
            recipient->setObject(localPart, kLocalPart);
        } else if (!run.addressChosen) {
            // The domain is an empty text while the local part is null, so a recipient without a
            // chosen address can be told from one whose address column was empty.
            recipient->setObject(QString(), kDomain);
            recipient->setObject(QVariant(), kLocalPart);
        } else {
            // A column without value reads as an empty address.
            const QString value = contact.value(run.addressSource).toString();
            if (QV_utils::isEmailFormat(value)) {
                recipient->setObject(QV_utils::getLocalPart(value), kLocalPart);
                recipient->setObject(QV_utils::getDomainPart(value), kDomain);
            } else {
                // Text that is no address is not dropped: "n/a" is kept whole as the local part
                // with an empty domain.
                recipient->setObject(value, kLocalPart);
                recipient->setObject(QString(), kDomain);
            }
        }
        for (const auto& [fieldID, source] : std::as_const(fills)) {
            // The address can also feed an ordinary campaign field. A contact has no column under
            // that caption, so the value is joined from the two parts; when the result is empty
            // the field is left unset.
            if (source == address) {
                const QString joined = EmailAddress::emailAddressStringFromLocalpart(localPart, domain);
                if (!joined.isEmpty())
                    recipient->setObject(joined, fieldID);
            } else {
                recipient->setObject(contact.value(source), fieldID);
            }
        }
        return recipient;
    };

    Records records;
    // Without a filter each contact is converted as it is read, so the list's rows are not first
    // gathered in memory.
    if (!filterID) {
        list.enumerateContactUsingDictionaryBlock([&](const QVariantMap& contact) { records.append(record(contact)); });
    } else {
        // Every criterion is checked against the list's own columns, mapped or not.
        if (!criteria.isEmpty()) {
            // The filter works on contact entities, so all of them are read before any is
            // selected. A filter ID that yields no criteria never gets here and gives no
            // recipient, rather than the whole list.
            QList<std::shared_ptr<ListContactEntity>> contacts;
            list.enumerateContactUsingDictionaryBlock(
                [&](const QVariantMap& row) { contacts.append(std::make_shared<ListContactEntity>(row)); });
            if (!contacts.isEmpty()) {
                // The selection points into the contacts read: their rows are not copied.
                const auto selected = ContactFilter::filterContacts(criteria, contacts, listFields);
                // No result from the filter leaves the records empty, and the operation still ends
                // as a success.
                if (selected) {
                    // The contacts list must outlive this loop, because the selected pointers
                    // refer to the entities it owns.
                    for (const ListContactEntity* contact : *selected)
                        records.append(record(contact->toDictionary()));
                }
            }
        }
    }
    // Only the reading and the fields are finished here; the records are not stored yet.
    run.notice->didEndSuccessfully(true);
    return records;
}

qint64 ImportRecipientsImportList::copyWholeListIntoCampaign(Error* error)
{
    const std::shared_ptr<TaskNotification> notice = newTaskNotification(m_notices);
    notice->setName(Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")));
    notice->didBegin();
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> created;
    // Same cleanup as in the record-building path, answering -1. The recipient fields are inserted
    // before the rows are written, so they have to be removed separately when the writing fails.
    const auto fail = [&](const Error& failure) -> qint64 {
        QV_LOG_ERROR("The list could not be copied into the campaign: %1", failure);
        removeMadeFields(*m_campaign, created);
        notice->setKind(3);
        notice->didEndSuccessfully(false);
        if (error)
            *error = failure;
        return -1;
    };
    if (!m_list || !m_campaign)
        return fail(copyError(QStringLiteral("no list or no campaign")));
    ListRepository list(m_list->getID(), m_list->accountID());
    if (!list.databaseQueue())
        return fail(list.openError());
    const QList<std::shared_ptr<ListContactFieldEntity>> listFields = list.allContactFields();
    QHash<QString, QString> fieldMap;
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> toFill;
    QString addressSource;
    bool addressChosen = false;
    Error failure;
    // The null mapping makes a new field for every list field, and the address columns below are
    // fixed, so the two address results are not needed afterwards.
    if (!makeFields(*m_campaign, listFields, nullptr, created, fieldMap, toFill, addressSource, addressChosen, failure))
        return fail(failure);

    // Recipient columns and the list's columns they come from, in the same order.
    QStringList columns{QStringLiteral("Index"), kState, kLocalPart, kDomain};
    // Runs parallel to the columns. The first entry is an empty placeholder because the index is
    // computed here and not read from the list.
    QStringList sources{QString(), kState, kLocalPart, kDomain};
    for (const auto& field : std::as_const(toFill)) {
        columns.append(field->ID().toString());
        // Both lists grow together: a field's values land in the right column only as long as
        // their positions agree.
        sources.append(fieldMap.value(field->ID().toString()));
    }
    const qint64 before = m_campaign->countRecipient(QString());
    qint64 written = 0;
    const qint64 expected = list.countContacts();
    // Numbering continues after the recipients already there: 120 of them give 121, and none gives
    // 1. A negative count is treated as 0.
    const qint64 first = qMax<qint64>(before, 0) + 1;
    // Dropping the placeholder shifts positions by one: column i read from the list goes to column
    // i + 1 of the recipient row.
    const QStringList read = sources.mid(1);
    const BulkRowPusher pusher = [&](BulkRow& row, const BulkRowEmitter& store) {
        bool ok = true;
        const bool complete = list.enumerateContactColumns(read, [&](const RowStatement& contact) {
            // The row callback returns nothing and so cannot stop the reading; once a row failed
            // to store, the remaining ones are passed over.
            if (!ok)
                return;
            // With first at 121, the rows get 121, 122, 123 and so on, since the count is raised
            // after each row.
            row.setInteger(0, first + written);
            // Values pass as UTF-8 text straight from the list's statement to the row, without a
            // dictionary or a record per contact.
            for (int i = 0; i < int(read.size()); ++i)
                row.setUtf8(i + 1, contact.utf8Column(i));
            ok = store();
            ++written;
        });
        // Both conditions are needed: a row can fail to store, or the list can stop being readable
        // part way, and either makes the write fail.
        return ok && complete;
    };
    // The pusher refers to local variables of this method, including the row count, so it may only
    // run during this call.
    if (!m_campaign->writeRecipientRows(CampaignRepository::RecipientTable::Recipient, columns, pusher, expected,
                                        &failure))
        return fail(failure);
    notice->didEndSuccessfully(true);
    // Counts the rows added by this copy, not the campaign's total; an empty list gives 0, which
    // is a success and distinct from -1.
    return written;
}
