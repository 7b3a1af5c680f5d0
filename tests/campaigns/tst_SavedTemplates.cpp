/*
 * Saves template metadata under the account's templates folder and checks how the manager lists,
 * counts, renames and deletes it. The tests write their templates through the fixture's save
 * helper, then look at them again through the manager or by decoding the file, so results come
 * from the disk and not from the object that was saved. A template's place is the path set on its
 * metadata, which has to be set before saving.
 */
#include "CampaignTestSupport.h"
#include "campaigns/templates/TemplateManager.h"

#include <QDir>

using namespace campaigntest;

namespace {

class SavedTemplates : public CampaignFixture
{
protected:
    static QString templatesFolder() { return FileSystem::pathForKind(DataKind::Templates, kAccount); }

    // The id is a path below the templates folder and may have several parts, as in tpl-b/inner.
    // The returned object keeps its path, so a test can change it and save again to the same
    // place.
    std::shared_ptr<TemplateMetadata> save(const QString& id, const QString& name)
    {
        auto metadata = TemplateMetadata::withoutFileSavingForAccountID(kAccount);
        metadata->setPath(templatesFolder() + u'/' + id);
        metadata->setDisplayName(name);
        EXPECT_TRUE(metadata->saveToMetadata());
        return metadata;
    }
    static QStringList names(const QList<std::shared_ptr<TemplateMetadata>>& list)
    {
        QStringList result;
        for (const auto& metadata : list)
            result.append(metadata->DisplayName());
        // Sorted so that the tests do not depend on the order in which folders are found.
        result.sort();
        return result;
    }
};

} // namespace

TEST_F(SavedTemplates, NewMetadataHasTheDefaultsOfANewTemplate)
{
    // One second of room, so that a creation date without its fraction still passes: 10:00:05.000
    // is earlier than a start taken at 10:00:05.400.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const auto metadata = TemplateMetadata::withoutFileSavingForAccountID(kAccount);
    EXPECT_EQ(metadata->getOrderedKeys().size(), 12);
    EXPECT_EQ(metadata->CreationAuthor_ID(), kAccount);
    EXPECT_EQ(metadata->ModificationAuthor_ID(), kAccount);
    EXPECT_GE(metadata->CreationDate(), before);
    EXPECT_EQ(metadata->MinimumVersionRequired(), 1);
    EXPECT_EQ(metadata->SynchronizationKind(), 0);
    EXPECT_TRUE(metadata->Users().isEmpty());
    // Nothing has a place on disk until setPath is called.
    EXPECT_TRUE(metadata->path().isEmpty());
}

TEST_F(SavedTemplates, AccountWithoutTemplatesListsNothing)
{
    EXPECT_TRUE(TemplateManager::getAllTemplateMetadataForAccountID(kAccount).isEmpty());
    EXPECT_EQ(TemplateManager::templatesCountForAccountID(kAccount), 0);
}

TEST_F(SavedTemplates, ListsNestedFilesAndCountsDamagedOnes)
{
    save(QStringLiteral("tpl-a"), QStringLiteral("Autumn"));
    save(QStringLiteral("tpl-b/inner"), QStringLiteral("Nested"));
    // Opening a QFile for writing does not create missing folders.
    QDir().mkpath(templatesFolder() + QStringLiteral("/tpl-c"));
    QFile damaged(templatesFolder() + QStringLiteral("/tpl-c/.metadata"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not base64 msgpack !!");
    damaged.close();

    const auto list = TemplateManager::getAllTemplateMetadataForAccountID(kAccount);
    EXPECT_EQ(names(list), QStringList({QStringLiteral("Autumn"), QStringLiteral("Nested")}));
    // The count includes the damaged file while the listing leaves it out: three files, two names.
    EXPECT_EQ(TemplateManager::templatesCountForAccountID(kAccount), 3);
}

TEST_F(SavedTemplates, SynchronizationKindIsStoredByName)
{
    const auto shared = save(QStringLiteral("tpl-s"), QStringLiteral("Shared"));
    shared->setSynchronizationKind(1);
    ASSERT_TRUE(shared->saveToMetadata());
    const auto odd = save(QStringLiteral("tpl-o"), QStringLiteral("Odd"));
    // A number without a name of its own. It is written as LOCAL, whereas 1 is written as SHARED.
    odd->setSynchronizationKind(5);
    ASSERT_TRUE(odd->saveToMetadata());

    // The file is an array without keys, so the position comes from the key order, which serves
    // for both templates.
    const int index = int(shared->getOrderedKeys().indexOf(QStringLiteral("SynchronizationKind")));
    const auto file = decodeMetadataFile(shared->path() + QStringLiteral("/.metadata"));
    EXPECT_EQ(str(file.get().via.array.ptr[index]), "SHARED");
    const auto oddFile = decodeMetadataFile(odd->path() + QStringLiteral("/.metadata"));
    EXPECT_EQ(str(oddFile.get().via.array.ptr[index]), "LOCAL");

    // withPath is given the .metadata file, while setPath was given its folder. The identifier
    // comes back as the folder's name.
    const auto reread = TemplateMetadata::withPath(shared->path() + QStringLiteral("/.metadata"), kAccount);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->SynchronizationKind(), 1);
    EXPECT_EQ(reread->getID(), QStringLiteral("tpl-s"));
}

TEST_F(SavedTemplates, RenameAndDelete)
{
    save(QStringLiteral("tpl-r"), QStringLiteral("Draft"));
    auto listed = TemplateManager::getAllTemplateMetadataForAccountID(kAccount);
    ASSERT_EQ(listed.size(), 1);
    ASSERT_TRUE(TemplateManager::renameTemplate(*listed.first(), QStringLiteral("Final")));
    // Listed again so that the new name is the one on disk.
    listed = TemplateManager::getAllTemplateMetadataForAccountID(kAccount);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->DisplayName(), QStringLiteral("Final"));

    TemplateManager::deleteTemplate(*listed.first());
    EXPECT_FALSE(QFileInfo::exists(templatesFolder() + QStringLiteral("/tpl-r")));
    EXPECT_TRUE(TemplateManager::getAllTemplateMetadataForAccountID(kAccount).isEmpty());
    // Already gone: only logged.
    TemplateManager::deleteTemplate(*listed.first());
}

TEST_F(SavedTemplates, DeleteRefusesAFolderOutsideTheTemplates)
{
    // The folder really exists, so finding it afterwards shows that the deletion was refused.
    const QString outside = m_home.path() + QStringLiteral("/keep-me");
    ASSERT_TRUE(QDir().mkpath(outside));
    TemplateMetadata metadata(kAccount);
    metadata.setPath(outside);
    TemplateManager::deleteTemplate(metadata);
    metadata.setPath(templatesFolder() + QStringLiteral("/../../keep-me-too"));
    TemplateManager::deleteTemplate(metadata);
    EXPECT_TRUE(QFileInfo::exists(outside));
}
