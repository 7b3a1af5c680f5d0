#include "ImportTarget.h"

#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/UUIDShort.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"
#include "storage/MainRepository.h"

namespace {

template <typename Field> void describe(Field& field, const QVariantMap& description)
{
    field.setID(description.value(QStringLiteral("ID")).toString());
    field.setKind(description.value(QStringLiteral("Kind")).toLongLong());
    field.setType(description.value(QStringLiteral("Type")).toLongLong());
    field.setIndex(description.value(QStringLiteral("Index")).toLongLong());
    field.setCaption(description.value(QStringLiteral("Caption")).toString());
}

Error fieldError(const QVariantMap& description)
{
    return importsupport::importError(3, QStringLiteral("the field \"%1\" could not be created")
                                             .arg(description.value(QStringLiteral("Caption")).toString()));
}

} // namespace

namespace importsupport {

Error importError(int code, const QString& description)
{
    return Error::withDescription(QStringLiteral("Import"), code, description);
}

QVariantMap newFieldDescription(const QString& caption, int index)
{
    return {{QStringLiteral("ID"), UUIDShort::UUIDShortString()},
            {QStringLiteral("Kind"), 0},
            {QStringLiteral("Type"), 0},
            {QStringLiteral("Index"), index},
            {QStringLiteral("Caption"), caption}};
}

QHash<QByteArray, QByteArray> utf8Corrections(const EmailCorrections& corrections)
{
    QHash<QByteArray, QByteArray> encoded;
    encoded.reserve(corrections.size());
    for (auto it = corrections.cbegin(); it != corrections.cend(); ++it)
        encoded.insert(it.key().toUtf8(), it.value().toUtf8());
    return encoded;
}

addressrows::FileLayout layoutOfSelection(const ColumnSelection& selection)
{
    addressrows::FileLayout layout;
    layout.addressField = -1;
    layout.emptyForMissing = true;
    for (qsizetype p = 0; p < selection.size(); ++p) {
        const ColumnChoice& choice = selection.at(p);
        if (choice.kind == ColumnChoice::Kind::Email && layout.addressField < 0) {
            layout.addressField = int(p);
        } else if (choice.kind == ColumnChoice::Kind::Field && !layout.columns.contains(choice.fieldID)) {
            layout.columns.append(choice.fieldID);
            layout.fieldOfColumn.append(int(p));
        }
    }
    return layout;
}

addressrows::RowWriter rowWriterOf(ImportTarget& target)
{
    return [&target](const QStringList& columns, const BulkRowPusher& rows, qint64 expected, Error* error) {
        return target.writeRows(columns, rows, expected, error);
    };
}

} // namespace importsupport

namespace {

template <typename Field, typename Repository>
bool storeField(Repository& repository, const QVariantMap& description, Error* error)
{
    Field field;
    describe(field, description);
    bool stored = false;
    if constexpr (std::is_same_v<Repository, ListRepository>)
        stored = repository.insertContactField(field);
    else
        stored = repository.insertRecipientField(field);
    if (!stored && error)
        *error = fieldError(description);
    return stored;
}

template <typename Fields> QString idOfCaption(const Fields& fields, const QString& caption)
{
    for (const auto& field : fields) {
        if (field->Caption() == caption)
            return field->ID().toString();
    }
    return {};
}

qint64 counted(BaseRepository& repository, qint64 stored, const char* what, Error* error)
{
    if (stored < 0 && error)
        *error =
            repository.openError()
                ? repository.openError()
                : importsupport::importError(3, QStringLiteral("the %1 could not be counted").arg(QLatin1String(what)));
    return stored;
}

} // namespace

template <> bool ListContactsTarget::createField(const QVariantMap& description, Error* error)
{
    return storeField<ListContactFieldEntity>(m_repository, description, error);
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

template <> bool CampaignRecipientsTarget::createField(const QVariantMap& description, Error* error)
{
    return storeField<CampaignRecipientFieldEntity>(m_repository, description, error);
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
        corrections.insert(row.value(QStringLiteral("Email")).toString(),
                           row.value(QStringLiteral("Correction")).toString());
    });
    return corrections;
}
