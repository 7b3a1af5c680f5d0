#pragma once

#include "core/Error.h"
#include "lists/AddressRowsImport.h"
#include "storage/BulkRowWriter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class CampaignRepository;
class ListRepository;
class MainRepository;

// Where the readers put what they read: a list's contacts or a campaign's recipients.
// The readers stream their rows through the table's bulk path, so nothing is held.
class ImportTarget
{
public:
    virtual ~ImportTarget() = default;
    // Stores a new field as a reader describes it: "ID", "Kind", "Type", "Index",
    // "Caption" (the field's column is added to the rows' table).
    bool createField(const QVariantMap& description, Error* error) { return createFields({description}, error); }
    // The same for several fields, every one or none, in one transaction. Fields that
    // would not fit (more than fieldRoom) are refused before any is made, the limit
    // told in words in the person's language.
    virtual bool createFields(const QList<QVariantMap>& descriptions, Error* error) = 0;
    // Takes away fields createFields made, rows and columns: an import refused after
    // them leaves the target as it was.
    virtual bool removeFields(const QList<QVariantMap>& descriptions, Error* error) = 0;
    // How many more fields the rows' tables can take; -1 (and `error`) when unknown.
    virtual qint64 fieldRoom(Error* error) = 0;
    // The identifier of the first stored field with exactly this caption; empty when none.
    virtual QString fieldWithCaption(const QString& caption) = 0;
    // How many rows the table holds; -1 (and `error`) when they cannot be counted.
    virtual qint64 storedRows(Error* error) = 0;
    // One transaction: every row or none.
    virtual bool writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows,
                           Error* error) = 0;
};

// A target over one repository: a list's contacts (ListRepository) or a campaign's
// included recipients (CampaignRepository).
template <typename Repository> class RepositoryTarget : public ImportTarget
{
public:
    explicit RepositoryTarget(Repository& repository)
        : m_repository(repository)
    {
    }
    bool createFields(const QList<QVariantMap>& descriptions, Error* error) override;
    bool removeFields(const QList<QVariantMap>& descriptions, Error* error) override;
    qint64 fieldRoom(Error* error) override;
    QString fieldWithCaption(const QString& caption) override;
    qint64 storedRows(Error* error) override;
    bool writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows, Error* error) override;

private:
    Repository& m_repository;
};
using ListContactsTarget = RepositoryTarget<ListRepository>;
using CampaignRecipientsTarget = RepositoryTarget<CampaignRepository>;
// Defined for these two repositories only (ImportTarget.cpp).
template <> bool ListContactsTarget::createFields(const QList<QVariantMap>& descriptions, Error* error);
template <> bool ListContactsTarget::removeFields(const QList<QVariantMap>& descriptions, Error* error);
template <> qint64 ListContactsTarget::fieldRoom(Error* error);
template <> QString ListContactsTarget::fieldWithCaption(const QString& caption);
template <> qint64 ListContactsTarget::storedRows(Error* error);
template <>
bool ListContactsTarget::writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows,
                                   Error* error);
template <> bool CampaignRecipientsTarget::createFields(const QList<QVariantMap>& descriptions, Error* error);
template <> bool CampaignRecipientsTarget::removeFields(const QList<QVariantMap>& descriptions, Error* error);
template <> qint64 CampaignRecipientsTarget::fieldRoom(Error* error);
template <> QString CampaignRecipientsTarget::fieldWithCaption(const QString& caption);
template <> qint64 CampaignRecipientsTarget::storedRows(Error* error);
template <>
bool CampaignRecipientsTarget::writeRows(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows,
                                         Error* error);

// What the user chose for one imported column in the mapping: nothing, the address,
// or a field (by its identifier).
struct ColumnChoice
{
    enum class Kind
    {
        Skip,
        Email,
        Field
    };
    Kind kind = Kind::Skip;
    QString fieldID;

    static ColumnChoice skip() { return {}; }
    static ColumnChoice email() { return {Kind::Email, {}}; }
    static ColumnChoice field(const QString& id) { return {Kind::Field, id}; }
};
using ColumnSelection = QList<ColumnChoice>;

// The account's remembered address corrections: the stored "Email" as it is, to its
// "Correction". Readers look an address up lower-cased, so a key stored with capitals
// never applies.
using EmailCorrections = QHash<QString, QString>;
EmailCorrections emailCorrectionsOf(MainRepository& repository);
// The same; none without a repository.
EmailCorrections emailCorrectionsOf(const std::shared_ptr<MainRepository>& repository);

namespace importsupport {

// The error of a failed import, domain "Import".
Error importError(int code, const QString& description);
// The description of a new field handed to ImportTarget::createField.
QVariantMap newFieldDescription(const QString& caption, int index);
// The corrections as the row writer looks them up, in UTF-8.
QHash<QByteArray, QByteArray> utf8Corrections(const EmailCorrections& corrections);
// Where the mapped columns go: the first e-mail choice is the address, each field is
// filled from the first column chosen for it; a record lacking a column gives its field
// the empty text.
addressrows::FileLayout layoutOfSelection(const ColumnSelection& selection);
// The target's writer, as the row import calls it.
addressrows::RowWriter rowWriterOf(ImportTarget& target);
// An import that makes fields: the fields are made first, all or none, then `write`
// runs; when it fails, the fields go again, so that a refused import changes nothing.
bool writeWithNewFields(ImportTarget& target, const QList<QVariantMap>& descriptions,
                        const std::function<bool()>& write, Error* error);

} // namespace importsupport
