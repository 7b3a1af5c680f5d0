/*
 * Checks the SQLite file that holds a template's images and content: how it is opened and
 * migrated, and how rows are written, replaced and deleted. Tests get a temporary repository from
 * open(), or construct one from a template identifier to check its path. Several then look at the
 * same file through SqliteReader or plain sqlite3 calls, so that the check covers what reached the
 * file and not only what the repository answers.
 */
#include "CampaignTestSupport.h"
#include "campaigns/templates/TemplateRepository.h"

#include <QDir>

using namespace campaigntest;

namespace {

class TemplateDatabase : public CampaignFixture
{
protected:
    // No test creates this nested folder beforehand, so opening the database has to do it.
    QString workFolder() const { return m_home.path() + QStringLiteral("/Temp/Templates/acc1/work-1/nested"); }
    std::unique_ptr<TemplateRepository> open()
    {
        return TemplateRepository::initTemporaryWithID(QStringLiteral("temporary-id"), workFolder(), kAccount);
    }
    // Gives just three columns; the update flags are left for the insert to fill in.
    static QVariantMap image(const char* id, const char* filename = "obj-a.png")
    {
        return {{QStringLiteral("ID"), QString::fromLatin1(id)},
                {QStringLiteral("Filename"), QString::fromLatin1(filename)},
                {QStringLiteral("TemplateContent_ID"), QStringLiteral("content")}};
    }
};

} // namespace

TEST_F(TemplateDatabase, TemporaryOpeningCreatesTheFolderAndAMigratedFile)
{
    const auto repository = open();
    EXPECT_TRUE(repository->openError().isNull()) << repository->openError().description().toStdString();
    EXPECT_EQ(repository->ID(), QStringLiteral("temporary-id"));
    EXPECT_TRUE(QFileInfo::exists(workFolder() + QStringLiteral("/Template.db")));
    EXPECT_EQ(repository->countImage(QString()), 0);
    // A new file already carries one migration record, although it has no images or content yet.
    EXPECT_EQ(repository->countVersionInfo(QString()), 1);
    EXPECT_FALSE(repository->getFirstTemplateContent(QString()));

    int calls = 0;
    repository->enumerateImages([&calls](const QVariantMap&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(TemplateDatabase, SavedTemplateDatabaseLiesInTheAccountTemplatesFolder)
{
    TemplateRepository repository(QStringLiteral("tpl-1"), kAccount);
    EXPECT_EQ(repository.databasePath(),
              FileSystem::pathForKind(DataKind::Templates, kAccount) + QStringLiteral("/tpl-1/Template.db"));
    EXPECT_EQ(repository.ID(), QStringLiteral("tpl-1"));
    // An identifier with a parent step still yields an object, but one with an open error.
    // Construction alone therefore proves nothing, and callers have to ask openError().
    TemplateRepository unsafe(QStringLiteral("../escape"), kAccount);
    EXPECT_FALSE(unsafe.openError().isNull());
}

TEST_F(TemplateDatabase, ImageMapsAreInsertedWithTheirFlagsAndDeletedByIdentifier)
{
    const auto repository = open();
    EXPECT_TRUE(repository->insertImages({}));
    QVariantMap first = image("img-1");
    // Stored as 1 all the same: insertImages sets the three flags itself, whether the map says
    // false, as here, or leaves them out, as for img-2.
    first.insert(QStringLiteral("Updated"), false);
    EXPECT_TRUE(repository->insertImages({first, image("img-2", "obj-b.png")}));

    SqliteReader reader(repository->databasePath());
    EXPECT_EQ(reader.rows(QStringLiteral("SELECT ID, Updated, UpdatedModified, UpdatedOriginal, Filename, "
                                         "TemplateContent_ID FROM Image ORDER BY ID")),
              QStringList(
                  {QStringLiteral("img-1|1|1|1|obj-a.png|content"), QStringLiteral("img-2|1|1|1|obj-b.png|content")}));

    QList<QVariantMap> rows;
    repository->enumerateImages([&rows](const QVariantMap& row) { rows.append(row); });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("Filename")).toString(), QStringLiteral("obj-a.png"));

    // An empty list and an unknown identifier both count as success, and the two rows stay. A true
    // answer thus does not mean that a row was deleted.
    EXPECT_TRUE(repository->deleteImages({}));
    EXPECT_TRUE(repository->deleteImages({{{QStringLiteral("ID"), QStringLiteral("unknown")}}}));
    EXPECT_EQ(repository->countImage(QString()), 2);
    EXPECT_TRUE(repository->deleteImages({{{QStringLiteral("ID"), QStringLiteral("img-1")}}}));
    EXPECT_EQ(repository->countImage(QString()), 1);
}

TEST_F(TemplateDatabase, ARefusedImageWriteAnswersFalseAndChangesNoRow)
{
    // The file refuses through a trigger, as a full or read-only disk would.
    const struct
    {
        const char* name;
        const char* trigger; // empty: the duplicate key alone refuses
        bool insert;
    } cases[] = {
        {"an insert whose second row has a stored key", "", true},
        {"an insert the file refuses", "BEFORE INSERT ON Image BEGIN SELECT RAISE(ABORT, 'disk full'); END", true},
        {"a delete the file refuses", "BEFORE DELETE ON Image BEGIN SELECT RAISE(ABORT, 'disk full'); END", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The trigger and the rows live in the file, so each case needs a new one. The repository
        // and reader of the previous round have been destroyed by then, as they are local to the
        // loop body.
        QDir(workFolder()).removeRecursively();
        const auto repository = open();
        ASSERT_TRUE(repository->insertImages({image("img-1")}));
        // Tests the first character, which is the terminating zero for an empty string; that case
        // gets no trigger.
        if (*entry.trigger) {
            // Added over a second connection, and only after img-1 is stored, since the insert
            // trigger would have refused that row too.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(repository->databasePath()).constData(), &db), SQLITE_OK);
            const QByteArray sql = QByteArray("CREATE TRIGGER refuse ") + entry.trigger;
            ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // img-2 is new but img-1 is already there. In the case without a trigger the first row
        // could go in before the second fails, so finding only the original row afterwards shows
        // that a list is written as a whole or not at all.
        const bool written = entry.insert
                                 ? repository->insertImages({image("img-2", "obj-b.png"), image("img-1", "obj-c.png")})
                                 : repository->deleteImages({{{QStringLiteral("ID"), QStringLiteral("img-1")}}});
        EXPECT_FALSE(written);
        SqliteReader reader(repository->databasePath());
        EXPECT_EQ(reader.rows(QStringLiteral("SELECT ID, Filename FROM Image ORDER BY ID")),
                  QStringList({QStringLiteral("img-1|obj-a.png")}));
    }
}

TEST_F(TemplateDatabase, ContentRowIsReplacedByItsIdentifierOrStoredUnderANewOne)
{
    const auto repository = open();
    TemplateTemplateContentEntity row;
    row.setFontFamilyTexts(QStringLiteral("Georgia"));
    row.setHtmlContentLastUpdate(utc(2026, 3, 5, 14, 30));
    ASSERT_TRUE(repository->insertOrReplaceTemplateContents(row));
    // The same entity with the same identifier is stored a second time, so the row is replaced:
    // the count stays 1 and the font reads Verdana.
    row.setFontFamilyTexts(QStringLiteral("Verdana"));
    ASSERT_TRUE(repository->insertOrReplaceTemplateContents(row));
    EXPECT_EQ(repository->countTemplateContent(QString()), 1);

    const auto stored = repository->getFirstTemplateContent(QString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ID(), row.ID());
    EXPECT_EQ(stored->FontFamilyTexts(), QStringLiteral("Verdana"));
    EXPECT_EQ(stored->HtmlContentLastUpdate(), utc(2026, 3, 5, 14, 30));
    EXPECT_EQ(stored->DeskWidth(), row.DeskWidth());
    EXPECT_TRUE(stored->Updated());

    TemplateTemplateContentEntity anonymous;
    // With a null identifier there is no row to replace. The call makes a 22-character one, writes
    // it back into the entity and adds a second row.
    anonymous.setID(QVariant());
    ASSERT_TRUE(repository->insertOrReplaceTemplateContents(anonymous));
    EXPECT_EQ(anonymous.ID().toString().size(), 22);
    EXPECT_EQ(repository->countTemplateContent(QString()), 2);
}

TEST_F(TemplateDatabase, AnExistingFileWithTheTablesStillOpens)
{
    {
        // The inner block closes the repository before the file is changed by hand and opened
        // again.
        const auto repository = open();
        TemplateImageEntity image;
        image.setFilename(QStringLiteral("obj-x.png"));
        ASSERT_TRUE(repository->insertImage(image));
        EXPECT_EQ(image.ID().toString().size(), 22);
    }
    // A file made elsewhere carries the tables but maybe no migration record.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(workFolder() + QStringLiteral("/Template.db")).constData(), &db),
                  SQLITE_OK);
        // Without its record the file looks as if it had not been migrated, although its tables
        // exist. Opening must accept them as they are and keep the image stored above.
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM VersionInfo", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const auto reopened = open();
    EXPECT_TRUE(reopened->openError().isNull());
    EXPECT_EQ(reopened->countImage(QString()), 1);
}
