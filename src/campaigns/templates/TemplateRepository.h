#pragma once

#include "TemplateEntities.h"
#include "TemplateTemplateContentEntity.h"
#include "storage/BaseRepository.h"
#include "storage/RepositoryTables.h"

#include <memory>

// The database of one template, "Template.db": in a saved template's folder
// <root>/Data/<account>/Templates/<template id>, or in the work folder of a template
// being edited or downloaded. Tables: TemplateContent (the content row with its
// design settings; callers use the first one), Image and VersionInfo. Its schema
// comes from the migration bundle DB_Template, applied when the file is opened.
//
// Same conventions as the campaign database: per-table operations over the repository
// base, filters and orders written by the caller, every statement on the file's serial
// queue.
class TemplateRepository : public BaseRepository
{
public:
    static QString databaseName() { return QStringLiteral("Template"); }
    static QString databaseFileName() { return QStringLiteral("Template.db"); }

    // A saved template's database, its folder created when missing. An identifier that
    // is not a single folder name, or an empty account, opens nothing.
    TemplateRepository(const QString& templateID, const QString& accountID, const QString& migrationsBundle = {});
    // The database of a folder; ID is the folder's name.
    static std::unique_ptr<TemplateRepository> withPath(const QString& folder, const QString& accountID,
                                                        const QString& migrationsBundle = {});
    // The database of a work folder (created with its parents when missing) under the
    // given identifier rather than the folder's name.
    static std::unique_ptr<TemplateRepository> initTemporaryWithID(const QString& identifier, const QString& workFolder,
                                                                   const QString& accountID,
                                                                   const QString& migrationsBundle = {});

    QString ID() const override;

    QV_REPOSITORY_TABLE(TemplateContent, TemplateTemplateContentEntity)
    QV_REPOSITORY_TABLE(Image, TemplateImageEntity)
    QV_REPOSITORY_TABLE(VersionInfo, TemplateVersionInfoEntity)

    using TemplateContentList = QList<std::shared_ptr<TemplateTemplateContentEntity>>;
    bool insertTemplateContents(const TemplateContentList& rows) { return insertBulkBaseObject(rows); }
    // One row, replacing a stored row with its ID; a row without ID gets a new one.
    bool insertOrReplaceTemplateContents(TemplateTemplateContentEntity& row) { return insertOrReplaceBaseObject(row); }
    bool updateTemplateContents(const TemplateContentList& rows) { return updateBulkBaseObject(rows); }
    bool deleteTemplateContents(const TemplateContentList& rows) { return deleteBulkBaseObject(rows); }
    bool updateImages(const QList<std::shared_ptr<TemplateImageEntity>>& rows) { return updateBulkBaseObject(rows); }

    // Every Image row as column name to value, in query order. The callback runs on
    // the database queue and must not call this repository.
    void enumerateImages(const DictionaryBlock& block);
    // Maps with ID, Filename and TemplateContent_ID, inserted in one transaction with
    // their three update flags set. A refused row rolls them all back: false, logged.
    bool insertImages(const QList<QVariantMap>& images);
    // Maps with ID; the rows with those identifiers go, in one transaction, or none
    // (false) when one is refused.
    bool deleteImages(const QList<QVariantMap>& images);

private:
    struct InFolder
    {
        QString path;
    };
    TemplateRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle);

    QString m_temporaryID;
};
