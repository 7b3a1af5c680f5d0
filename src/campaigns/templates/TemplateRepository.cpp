#include "TemplateRepository.h"

#include "core/FileSystem.h"

namespace {

// An empty identifier would otherwise name the account's Templates folder itself.
QString templateFolder(const QString& templateID, const QString& accountID)
{
    if (templateID.isEmpty())
        return QString();
    return FileSystem::objectFolder(DataKind::Templates, accountID, templateID);
}

} // namespace

TemplateRepository::TemplateRepository(const QString& templateID, const QString& accountID,
                                       const QString& migrationsBundle)
    : TemplateRepository(InFolder{templateFolder(templateID, accountID)}, accountID, migrationsBundle)
{
}

TemplateRepository::TemplateRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(folder.path, accountID, databaseName(), migrationsBundle)
{
}

std::unique_ptr<TemplateRepository> TemplateRepository::withPath(const QString& folder, const QString& accountID,
                                                                 const QString& migrationsBundle)
{
    return std::unique_ptr<TemplateRepository>(new TemplateRepository(InFolder{folder}, accountID, migrationsBundle));
}

std::unique_ptr<TemplateRepository> TemplateRepository::initTemporaryWithID(const QString& identifier,
                                                                            const QString& workFolder,
                                                                            const QString& accountID,
                                                                            const QString& migrationsBundle)
{
    std::unique_ptr<TemplateRepository> repository = withPath(workFolder, accountID, migrationsBundle);
    repository->m_temporaryID = identifier;
    return repository;
}

QString TemplateRepository::ID() const
{
    return m_temporaryID.isNull() ? BaseRepository::ID() : m_temporaryID;
}

void TemplateRepository::enumerateImages(const DictionaryBlock& block)
{
    enumerateBaseObjectWithTableName(TemplateImageEntity::entitySchema().tableName(), block);
}

bool TemplateRepository::insertImages(const QList<QVariantMap>& images)
{
    return executeBulkWithData(
        images, QStringLiteral("INSERT INTO Image (ID, Updated, UpdatedModified, UpdatedOriginal, Filename, "
                               "TemplateContent_ID) VALUES (:ID, 1, 1, 1, :Filename, :TemplateContent_ID)"));
}

bool TemplateRepository::deleteImages(const QList<QVariantMap>& images)
{
    return executeBulkWithData(images, QStringLiteral("DELETE FROM Image WHERE ID = :ID"));
}
