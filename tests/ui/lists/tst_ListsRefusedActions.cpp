// The lists table on a full disk: a list that cannot be made, renamed or deleted is
// said where the person asked, what they typed stays, and the table shows the list as
// it is stored. Once the disk has room, the same popin goes through.
#include "FakeNavigator.h"
#include "ListsScreenFixture.h"
#include "ScreenGrab.h"
#include "SmallFileSystem.h"

#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListSaveQueue.h"
#include "ui/lists/ListsTableModel.h"
#include "ui/lists/ListsViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/screen/popins/PopinManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

using namespace liststest;

class tst_ListsRefusedActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<SmallFileSystem> m_disk;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FakeNavigator> m_navigator;
    std::shared_ptr<ListsViewController> m_screen;

    // The popin the screen asked for last, shown over the window as the application does.
    template <class Popin> std::shared_ptr<Popin> shownPopin()
    {
        auto popin = std::dynamic_pointer_cast<Popin>(m_navigator->popins.last());
        if (!popin)
            return nullptr;
        PopinManager::instance().display(popin, m_window.get());
        return QTest::qWaitFor([&] { return popin->isDisplayed(); }, 20000) ? popin : nullptr;
    }

    static void typeName(EditNamePopinController& popin, const QString& name)
    {
        popin.subEditionTextField()->setText(name);
        popin.controlTextDidChange();
    }

    // Shows the stored lists and lets the screen's count of their contacts end before
    // the disk is filled: that count opens each list's database, whose side files take
    // room and give it back as it closes, room a person's action would then find.
    bool loadAndSettle()
    {
        QSignalSpy settled(m_screen->model(), &ListsTableModel::countsSettled);
        m_screen->model()->load();
        return settled.wait(20000);
    }

    void makeRoom() { QVERIFY(QFile::remove(QDir(m_disk->path()).filePath(QStringLiteral("filler")))); }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("fr")); }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        // The account's whole data folder (its lists and the copies kept of deleted ones)
        // on a disk of its own.
        const QString lists = FileSystem::pathForKind(DataKind::Lists, kAccount);
        m_disk = std::make_unique<SmallFileSystem>(4 * 1024 * 1024, QFileInfo(lists).absolutePath());
        if (!m_disk->mounted())
            QSKIP(qPrintable(m_disk->reason()));
        QVERIFY(QDir().mkpath(lists));
        m_window = std::make_unique<QWidget>();
        m_window->resize(1024, 768);
        m_window->show();
        QWidget* content = m_window.get();
        PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
        m_navigator = std::make_unique<FakeNavigator>();
        m_screen = std::make_shared<ListsViewController>(*m_navigator, makeContext(),
                                                         std::make_shared<ListSaveQueue>(kAccount));
        m_screen->view()->setParent(m_window.get());
        m_screen->view()->resize(1024, 768);
        m_screen->view()->show();
        m_screen->viewWillAppear();
    }
    void cleanup()
    {
        m_screen.reset();
        m_navigator.reset();
        PopinManager::instance().setMainWindowHooks({});
        m_window.reset();
        m_disk.reset();
        m_home.reset();
    }

    void aRefusedRenameIsSaidInItsPopinWithTheNameKept()
    {
        const auto list = makeList(QStringLiteral("Customers"), 3);
        QVERIFY(list);
        QVERIFY(loadAndSettle());
        QCOMPARE(m_screen->model()->rowCount(), 1);
        QVERIFY(m_disk->fill());

        m_screen->askRename(0);
        const auto popin = shownPopin<EditNamePopinController>();
        QVERIFY(popin);
        typeName(*popin, QStringLiteral("Winter clients"));
        popin->ok();
        QTRY_COMPARE_WITH_TIMEOUT(popin->failure()->message(), Strings::text(QStringLiteral("UcListRename_Failed")),
                                  20000);
        QVERIFY(popin->isDisplayed());
        QCOMPARE(popin->value(), QStringLiteral("Winter clients"));
        QVERIFY(popin->orangeButton()->isEnabled());
        QCOMPARE(m_screen->model()->listAt(0)->DisplayName(), QStringLiteral("Customers"));
        QCOMPARE(ListManager::getListMetadataWithID(list->getID(), kAccount)->DisplayName(),
                 QStringLiteral("Customers"));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_rename_refused_fr")).isEmpty());

        makeRoom();
        popin->ok();
        QTRY_VERIFY_WITH_TIMEOUT(!popin->isDisplayed(), 20000);
        QCOMPARE(ListManager::getListMetadataWithID(list->getID(), kAccount)->DisplayName(),
                 QStringLiteral("Winter clients"));
    }

    void aListThatCannotBeMadeIsSaidInItsPopinWithTheNameKept()
    {
        QVERIFY(m_disk->fill());
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        QSignalSpy opened(m_screen.get(), &ListsViewController::listOpened);
        m_screen->askNewListName();
        const auto popin = shownPopin<EditNamePopinController>();
        QVERIFY(popin);
        typeName(*popin, QStringLiteral("Spring fair"));
        popin->ok();
        // The cause is named, and what to do: here the disk is full.
        QTRY_COMPARE_WITH_TIMEOUT(popin->failure()->message(),
                                  Strings::text(QStringLiteral("UcListCreateList_Failed"))
                                      .arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))),
                                  20000);
        QVERIFY(popin->isDisplayed());
        QCOMPARE(popin->value(), QStringLiteral("Spring fair"));
        QCOMPARE(opened.size(), 0);
        QCOMPARE(m_screen->model()->rowCount(), 0);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_create_refused_fr")).isEmpty());

        makeRoom();
        popin->ok();
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        QVERIFY(!popin->isDisplayed());
        QCOMPARE(ListManager::getListMetadataWithID(opened.first().first().toString(), kAccount)->DisplayName(),
                 QStringLiteral("Spring fair"));
    }

    void aRefusedDeletionKeepsTheListAndSaysSo()
    {
        makeList(QStringLiteral("Keep"), 1);
        const auto list = makeList(QStringLiteral("Customers"), 3);
        QVERIFY(list);
        QVERIFY(loadAndSettle());
        QCOMPARE(m_screen->model()->rowCount(), 2);
        QVERIFY(m_disk->fill());

        const int row = m_screen->model()->rowOfList(list->getID());
        m_screen->askDelete(row);
        const auto question = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last());
        QVERIFY(question);
        m_screen->choseYes(question.get());
        const auto told = std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last());
        QVERIFY(told && told != question);
        // The disk is full: said, with what to do.
        QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcListMain_RemoveListFailed"))
                                      .arg(Strings::text(QStringLiteral("StorageFailure_DiskFull"))));
        QCOMPARE(m_screen->model()->rowCount(), 2);
        QVERIFY(m_screen->model()->rowOfList(list->getID()) >= 0);
        const auto stored = ListManager::getListMetadataWithID(list->getID(), kAccount);
        QVERIFY(stored);
        QVERIFY(!stored->IsInRecycleBin());
        QVERIFY(!list->IsInRecycleBin());
        PopinManager::instance().display(told, m_window.get());
        QTRY_VERIFY_WITH_TIMEOUT(told->isDisplayed(), 20000);
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_delete_refused_fr")).isEmpty());
        told->close();

        makeRoom();
        m_screen->askDelete(m_screen->model()->rowOfList(list->getID()));
        m_screen->choseYes(std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last()).get());
        QCOMPARE(m_screen->model()->rowCount(), 1);
        QCOMPARE(m_screen->model()->rowOfList(list->getID()), -1);
    }

    // The account's folder read-only (refused to root too): the lists it holds cannot be
    // walked, and the screen names the folder in place of "no list yet"; a new list says
    // why it cannot be made. Writable again, the lists are there.
    void aReadOnlyFolderIsNamedNeverShownAsNoList()
    {
        makeList(QStringLiteral("Customers"), 3);
        makeList(QStringLiteral("Suppliers"), 2);
        QVERIFY(m_disk->makeReadOnly());
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        QCOMPARE(m_screen->model()->rowCount(), 0);
        const QString lists = FileSystem::pathForKind(DataKind::Lists, kAccount);
        const QString readOnly =
            Strings::text(QStringLiteral("StorageFailure_FolderReadOnly")).arg(QDir::toNativeSeparators(lists));
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->noContactView()->isVisible(), 20000);
        QCOMPARE(m_screen->noContactView()->text(),
                 Strings::text(QStringLiteral("UcListMain_FolderUnreachable")).arg(readOnly));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("lists_folder_read_only_fr")).isEmpty());

        m_screen->askNewListName();
        const auto popin = shownPopin<EditNamePopinController>();
        QVERIFY(popin);
        typeName(*popin, QStringLiteral("Spring fair"));
        popin->ok();
        QTRY_COMPARE_WITH_TIMEOUT(popin->failure()->message(),
                                  Strings::text(QStringLiteral("UcListCreateList_Failed")).arg(readOnly), 20000);
        QCOMPARE(popin->value(), QStringLiteral("Spring fair"));
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("list_create_read_only_fr")).isEmpty());
        popin->close();

        QVERIFY(m_disk->makeWritable());
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        QTRY_COMPARE_WITH_TIMEOUT(m_screen->model()->rowCount(), 2, 20000);
        QVERIFY(!m_screen->noContactView()->isVisible());
    }
};

QTEST_MAIN(tst_ListsRefusedActions)
#include "tst_ListsRefusedActions.moc"
