/*
 * Puts imported fields and rows into a list's contacts or a campaign's recipients, and holds the
 * helpers the readers share. Both targets go through the same templates and differ in the field
 * entity, the tables and the repository call they pass on. A new field travels as a QVariantMap
 * from newFieldDescription to createFields, where it becomes an entity. Fields must be stored
 * before rows are written, since the row layout names its columns by field identifier;
 * writeWithNewFields keeps that order and takes the fields away again when the write fails.
 */
#include "ImportTarget.h"

#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"
#include "storage/FieldColumns.h"
#include "storage/MainRepository.h"

namespace {

// A key the description lacks does not fail: QVariantMap::value gives an invalid QVariant, which
// reads as empty text or 0. Without "Type", for example, the field gets type 0.
template <typename Field> void describe(Field& field, const QVariantMap& description)
{
    field.setID(description.value(QStringLiteral("ID")).toString());
    field.setKind(description.value(QStringLiteral("Kind")).toLongLong());
    field.setType(description.value(QStringLiteral("Type")).toLongLong());
    field.setIndex(description.value(QStringLiteral("Index")).toLongLong());
    field.setCaption(description.value(QStringLiteral("Caption")).toString());
}

// Names the one field by its caption, so storeFields uses it only when a single field was asked
// for.
Error fieldError(const QVariantMap& description)
{
    return importsupport::importError(3, QStringLiteral("the field \"%1\" could not be created")
                                             .arg(description.value(QStringLiteral("Caption")).toString()));
}

} // namespace

namespace importsupport {

// Codes used in this file: 3 when fields could not be created or rows not counted, 4 when the
// fields do not fit.
Error importError(int code, const QString& description)
{
    return Error::withDescription(QStringLiteral("Import"), code, description);
}

// Each call draws a new identifier, so two calls with one caption describe two different fields.
// Keep the returned map and hand the same one to createFields and, on undoing, to removeFields.
QVariantMap newFieldDescription(const QString& caption, int index)
{
    return {{QStringLiteral("ID"), UUIDShort::UUIDShortString()},
            {QStringLiteral("Kind"), 0},
            {QStringLiteral("Type"), 0},
            {QStringLiteral("Index"), index},
            {QStringLiteral("Caption"), caption}};
}

// Encodes the whole table once, so that a lookup by a row's bytes needs no conversion for each
// row.
QHash<QByteArray, QByteArray> utf8Corrections(const EmailCorrections& corrections)
{
    QHash<QByteArray, QByteArray> encoded;
    encoded.reserve(corrections.size());
    for (auto it = corrections.cbegin(); it != corrections.cend(); ++it)
        encoded.insert(it.key().toUtf8(), it.value().toUtf8());
    return encoded;
}

// The position in the selection is the position in the source record, so skipped columns must keep
// their entry. Skip, Email, Field a, Field a, Email, Field b gives addressField 1, columns (a, b)
// and fieldOfColumn (2, 5).
addressrows::FileLayout layoutOfSelection(const ColumnSelection& selection)
{
    addressrows::FileLayout layout;
    // Stays -1 when no column was chosen as the address; the loop also reads it as "no address
    // yet".
    layout.addressField = -1;
    layout.emptyForMissing = true;
    for (qsizetype p = 0; p < selection.size(); ++p) {
        const ColumnChoice& choice = selection.at(p);
        // A second e-mail choice fails this test and the next one, so it is left out just as a
        // skipped column is.
        if (choice.kind == ColumnChoice::Kind::Email && layout.addressField < 0) {
            layout.addressField = int(p);
        } else if (choice.kind == ColumnChoice::Kind::Field && !layout.columns.contains(choice.fieldID)) {
            // Both lists grow together: entry i of fieldOfColumn is the source position that fills
            // entry i of columns.
            layout.columns.append(choice.fieldID);
            layout.fieldOfColumn.append(int(p));
        }
    }
    return layout;
}

// The writer keeps a reference to the target, so it must not be called after the target is gone.
addressrows::RowWriter rowWriterOf(ImportTarget& target)
{
    return [&target](const QStringList& columns, const BulkRowPusher& rows, qint64 expected, Error* error) {
        return target.writeRows(columns, rows, expected, error);
    };
}

bool writeWithNewFields(ImportTarget& target, const QList<QVariantMap>& descriptions,
                        const std::function<bool()>& write, Error* error)
{
    // Nothing has to be undone here, because createFields makes all the fields or none.
    if (!target.createFields(descriptions, error))
        return false;
    if (write())
        return true;
    // The undo has an Error of its own, so that `error` still tells why the write failed. A failed
    // undo is only logged; the answer is false either way.
    Error undo;
    if (!target.removeFields(descriptions, &undo))
        QV_LOG_ERROR("[Import] The %1 fields of a refused import stay: %2", descriptions.size(), undo);
    return false;
}

} // namespace importsupport

namespace {

// Builds the entities anew from the descriptions, in their order, so that removing needs no entity
// kept from creating.
template <typename Field> QList<EntityPtr> fieldRows(const QList<QVariantMap>& descriptions)
{
    QList<EntityPtr> rows;
    rows.reserve(descriptions.size());
    for (const QVariantMap& description : descriptions) {
        auto field = std::make_shared<Field>();
        describe(*field, description);
        rows.append(field);
    }
    return rows;
}

// Refused before anything is made when the fields would not fit, the limit in words.
template <typename Field>
bool storeFields(BaseRepository& repository, const QStringList& tables, const QList<QVariantMap>& descriptions,
                 Error* error)
{
    // An import without new fields succeeds here, before the room is even asked for.
    if (descriptions.isEmpty())
        return true;
    // A negative room means it could not be found out, which is not the same as 0, a full table.
    const qint64 room = fieldcolumns::room(repository, tables, error);
    if (room < 0)
        return false;
    // Fields that fill the room exactly still pass: with room for 5, five are stored and six are
    // refused.
    if (descriptions.size() > room) {
        // Numbers as the person's language writes them.
        if (error)
            *error = importsupport::importError(
                4, Strings::text(QStringLiteral("UcImport_TooManyFields"))
                       .arg(InterfaceNumbers::count(descriptions.size()), InterfaceNumbers::count(room),
                            InterfaceNumbers::count(fieldcolumns::columnLimit(repository))));
        return false;
    }
    // Caught apart from `error`, so that the caller gets a message in import terms: the caption
    // for one field, or for several their number followed by this description.
    Error refused;
    if (fieldcolumns::insert(repository, fieldRows<Field>(descriptions), tables, &refused))
        return true;
    if (error)
        *error = descriptions.size() == 1 ? fieldError(descriptions.first())
                                          : importsupport::importError(3, QStringLiteral("the %1 fields could not be "
                                                                                         "created: %2")
                                                                              .arg(descriptions.size())
                                                                              .arg(refused.description()));
    return false;
}

// The comparison is exact, capitals and spaces included: "City" does not find "city". Among equal
// captions the first in the repository's order wins.
template <typename Fields> QString idOfCaption(const Fields& fields, const QString& caption)
{
    for (const auto& field : fields) {
        if (field->Caption() == caption)
            return field->ID().toString();
    }
    return {};
}

// Hands the count back unchanged, so 0 is a valid answer and only a negative one sets `error`. An
// error from opening the repository is preferred to the general message, as it lies nearer to the
// cause.
qint64 counted(BaseRepository& repository, qint64 stored, const char* what, Error* error)
{
    if (stored < 0 && error)
        *error =
            repository.openError()
                ? repository.openError()
                : importsupport::importError(3, QStringLiteral("the %1 could not be counted").arg(QLatin1String(what)));
    return stored;
}

// Creating, removing and asking for room must name the same tables, hence one shared list for each
// target.
const QStringList kContactTables{QStringLiteral("Contact")};
// A recipient field concerns both tables, although writeRows fills Recipient alone.
const QStringList kRecipientTables{QStringLiteral("Recipient"), QStringLiteral("ExcludeRecipient")};

} // namespace

template <> bool ListContactsTarget::createFields(const QList<QVariantMap>& descriptions, Error* error)
{
    return storeFields<ListContactFieldEntity>(m_repository, kContactTables, descriptions, error);
}

// Takes the descriptions createFields was given, since the entities to remove are rebuilt from
// them.
template <> bool ListContactsTarget::removeFields(const QList<QVariantMap>& descriptions, Error* error)
{
    return fieldcolumns::remove(m_repository, fieldRows<ListContactFieldEntity>(descriptions), kContactTables, error);
}

template <> qint64 ListContactsTarget::fieldRoom(Error* error)
{
    return fieldcolumns::room(m_repository, kContactTables, error);
}

template <> QString ListContactsTarget::fieldWithCaption(const QString& caption)
{
    return idOfCaption(m_repository.allContactFields(), caption);
}

template <> qint64 ListContactsTarget::storedRows(Error* error)
{
    return counted(m_repository, m_repository.countContacts(), "contacts", error);
}

template <>
bool ListContactsTarget::writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows,
                                   Error* error)
{
    return m_repository.writeContactRows(columns, rows, expectedRows, error);
}

template <> bool CampaignRecipientsTarget::createFields(const QList<QVariantMap>& descriptions, Error* error)
{
    return storeFields<CampaignRecipientFieldEntity>(m_repository, kRecipientTables, descriptions, error);
}

template <> bool CampaignRecipientsTarget::removeFields(const QList<QVariantMap>& descriptions, Error* error)
{
    return fieldcolumns::remove(m_repository, fieldRows<CampaignRecipientFieldEntity>(descriptions), kRecipientTables,
                                error);
}

template <> qint64 CampaignRecipientsTarget::fieldRoom(Error* error)
{
    return fieldcolumns::room(m_repository, kRecipientTables, error);
}

template <> QString CampaignRecipientsTarget::fieldWithCaption(const QString& caption)
{
    return idOfCaption(m_repository.recipientFields(), caption);
}

template <> qint64 CampaignRecipientsTarget::storedRows(Error* error)
{
    return counted(m_repository, m_repository.countRecipient(QString()), "recipients", error);
}

template <>
bool CampaignRecipientsTarget::writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows,
                                         Error* error)
{
    // Imported rows go to the included recipients; ExcludeRecipient gets none of them.
    return m_repository.writeRecipientRows(CampaignRepository::RecipientTable::Recipient, columns, rows, expectedRows,
                                           error);
}

EmailCorrections emailCorrectionsOf(const std::shared_ptr<MainRepository>& repository)
{
    return repository ? emailCorrectionsOf(*repository) : EmailCorrections();
}

EmailCorrections emailCorrectionsOf(MainRepository& repository)
{
    EmailCorrections corrections;
    repository.enumerateEmailCorrectionUsingBlock([&](const QVariantMap& row) {
        // QHash::insert replaces an equal key, so of two rows with the same "Email" the one
        // enumerated later counts.
        corrections.insert(row.value(QStringLiteral("Email")).toString(),
                           row.value(QStringLiteral("Correction")).toString());
    });
    return corrections;
}
