// A campaign that cannot be opened from the index (its file gone or unreadable) is said
// over the window where it was asked for; no campaign screen is shown.
#include "FakeNavigator.h"
#include "LostDatabaseFile.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "storage/BaseMetadataObject.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

namespace {

const QString kAccount = QStringLiteral("acc-opening");

// What is spoilt before the opening. The first two touch the metadata file, the last three the
// database beside it.
enum class Damage
{
    FileGone,
    // The file is still there, but its content is replaced with plain text that is no metadata.
    FileUnreadable,
    // The campaign's files whole, the disk without room: its database cannot be opened.
    FullDisk,
    // The metadata counts recipients, the database lost them.
    DatabaseRemoved,
    DatabaseEmptied,
    DatabaseTablesDropped
};

} // namespace

// Lets the enum be a column of test data and be fetched back by QFETCH.
Q_DECLARE_METATYPE(Damage)

class tst_CampaignOpening : public QObject
{
    Q_OBJECT

private slots:
    // The expected caption is built from the same string tables, so the language matters mainly
    // for the pictures taken.
    void initTestCase() { Strings::setLanguage(QStringLiteral("fr")); }

    void aCampaignThatCannotBeOpenedIsSaidOverTheWindow_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("file gone") << Damage::FileGone;
        QTest::newRow("file unreadable") << Damage::FileUnreadable;
        QTest::newRow("full disk") << Damage::FullDisk;
        QTest::newRow("database removed") << Damage::DatabaseRemoved;
        QTest::newRow("database emptied") << Damage::DatabaseEmptied;
        QTest::newRow("database tables dropped") << Damage::DatabaseTablesDropped;
    }
    void aCampaignThatCannotBeOpenedIsSaidOverTheWindow()
    {
        QFETCH(Damage, damage);
        // Local to the row, and declared before the disk and the index, so it is destroyed after
        // both.
        TemporaryHome home;
        QVERIFY(SettingsManager::paths().has_value());
        const QString folder = FileSystem::pathForKind(DataKind::Campaigns, kAccount);
        // Filled in for the full disk row only. The small disk of 8 MiB takes the place of the
        // campaigns folder before the index is made, so that the campaign's files land on it;
        // where it cannot be mounted, the row is skipped.
        std::optional<SmallFileSystem> disk;
        if (damage == Damage::FullDisk) {
            disk.emplace(8 * 1024 * 1024, folder);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->reason()));
        }
        CampaignIndexer index(folder, CampaignManager::itemClass());
        const auto entry = index.createItem();
        QVERIFY(entry);
        const QString metadata = FilePath::join(FileSystem::objectFolder(DataKind::Campaigns, kAccount, entry->uid()),
                                                BaseMetadataObject::metadataFileName());
        QVERIFY(QFile::exists(metadata));
        // The database lies in the same folder as the metadata file.
        const QString database = QFileInfo(metadata).dir().filePath(QStringLiteral("Campaign.db"));
        const bool lostDatabase = damage == Damage::DatabaseRemoved || damage == Damage::DatabaseEmptied ||
                                  damage == Damage::DatabaseTablesDropped;
        if (lostDatabase) {
            const auto stored = CampaignMetadata::withPath(metadata, kAccount);
            QVERIFY(stored);
            // Makes the metadata promise three recipients that the database can no longer give. It
            // is saved before the database is spoilt, and the same 3 is looked for at the end.
            stored->setCount(3);
            QVERIFY(stored->saveToMetadataFile(metadata));
            const auto loss = damage == Damage::DatabaseRemoved   ? lostdatabasefile::Loss::Removed
                              : damage == Damage::DatabaseEmptied ? lostdatabasefile::Loss::Emptied
                                                                  : lostdatabasefile::Loss::TablesDropped;
            QVERIFY(lostdatabasefile::lose(database, loss));
        } else if (damage == Damage::FullDisk) {
            // The database must exist before the disk is filled, so that the row is about opening
            // it and not about creating it.
            QVERIFY(QFile::exists(database));
            QVERIFY(disk->fill());
        } else if (damage == Damage::FileGone) {
            QVERIFY(QFile::remove(metadata));
        } else {
            QFile file(metadata);
            // Truncating first leaves nothing of the former metadata behind the new text.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write("this is no campaign") > 0);
        }

        QWidget window;
        window.resize(1024, 768);
        window.show();
        // The hooks hold a reference to the local window, which is why they are cleared at the end
        // of the test.
        PopinManager::instance().setMainWindowHooks({[&window] { return &window; }, [] {}, [] {}});
        FakeNavigator navigator;
        navigator.content = &window;
        auto context = std::make_shared<AccountContext>();
        context->accountID = kAccount;
        CampaignsViewController::openCampaign(navigator, context, entry);
        // The opening reports its failure later, so the popin is waited for; exactly one must
        // come.
        QTRY_COMPARE_WITH_TIMEOUT(navigator.popins.size(), 1, 20000);
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(navigator.popins.last());
        QVERIFY(told);
        // The cause the program knows, and what to do.
        const char* cause = damage == Damage::FullDisk ? "StorageFailure_DiskFull" : "StorageFailure_FileDamaged";
        QCOMPARE(
            told->caption(),
            Strings::text(QStringLiteral("UcCampManage_OpenFailed")).arg(Strings::text(QString::fromLatin1(cause))));
        // An empty stack means that no campaign screen was pushed.
        QVERIFY(navigator.stack.isEmpty());
        // The busy overlay is gone: the window is usable again.
        QTRY_VERIFY_WITH_TIMEOUT(window.findChildren<QWidget*>().isEmpty(), 20000);
        // The navigator only hands over the popin, so the test displays it itself to check that it
        // shows and to take the pictures.
        PopinManager::instance().display(told, &window);
        QTRY_VERIFY_WITH_TIMEOUT(told->isDisplayed(), 20000);
        if (damage == Damage::FileGone)
            QVERIFY(!grabScreen(&window, QStringLiteral("campaign_open_refused_fr")).isEmpty());
        if (damage == Damage::FullDisk)
            QVERIFY(!grabScreen(&window, QStringLiteral("campaign_open_full_disk_fr")).isEmpty());
        // A failed read rewrites no count, and makes no empty database in place of the lost one.
        if (lostDatabase) {
            // Read again from the file: a count of 0 here would mean that the failed opening had
            // written back what it found in the database.
            QCOMPARE(CampaignMetadata::withPath(metadata, kAccount)->Count(), 3);
            // Only the removed database must still be absent; the emptied one and the one without
            // tables keep their file, so true is expected for them.
            QCOMPARE(QFile::exists(database), damage != Damage::DatabaseRemoved);
        }
        // Closed while the window it lies over still exists.
        told->close();
        PopinManager::instance().setMainWindowHooks({});
    }
};

QTEST_MAIN(tst_CampaignOpening)
#include "tst_CampaignOpening.moc"
