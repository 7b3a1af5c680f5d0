// The attachments popin of a send: a file copied in as "att-<ID>-<name>" with its row,
// deleted with its row, the count's singular and plural, an unreadable file refused, a
// refused row that changes nothing.
#include "LinksPageFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignSendEntities.h"
#include "ui/campaign/storage/AttachmentPopinController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using linksfixture::LinksCampaign;

class AttachmentsPopinTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }
    QTemporaryDir m_files;

    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_files.path()).filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }
    QString sendFolder() const { return f().campaign->sendPath(*f().campaign->sendA()); }
    int storedRows() const
    {
        return int(f().campaign->repository()->attachmentsWhereSendID(f().campaign->sendA()->ID().toString()).size());
    }
    static bool add(AttachmentPopinController& popin, const QString& path)
    {
        QSignalSpy added(popin.model(), &AttachmentsModel::added);
        QSignalSpy failed(popin.model(), &AttachmentsModel::failed);
        popin.setFileChooser([path] { return path; });
        popin.addAttachment();
        return QTest::qWaitFor([&] { return added.count() + failed.count() > 0; }, 30000) && added.count() == 1;
    }

    // Deletes the row as its button does; true once the delete is done, false when refused.
    static bool remove(AttachmentPopinController& popin, int row)
    {
        QSignalSpy deleted(popin.model(), &AttachmentsModel::deleted);
        QSignalSpy failed(popin.model(), &AttachmentsModel::failed);
        auto* button = popin.table()->findChild<QPushButton*>(QStringLiteral("attachmentsDelete%1").arg(row));
        if (!button)
            return false;
        button->click();
        return QTest::qWaitFor([&] { return deleted.count() + failed.count() > 0; }, 30000) && deleted.count() == 1;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
    }
    void cleanup() { m_fixture.reset(); }

    void filesAreAddedCountedAndDeleted()
    {
        int adds = 0;
        int deletes = 0;
        auto popin = AttachmentPopinController::make(
            f().campaign, true, [&adds](AttachmentPopinController*) { ++adds; },
            [&deletes](AttachmentPopinController*) { ++deletes; });
        popin->view();
        const QString file = Strings::text(QStringLiteral("UcCampAttachment_File"));
        const QString files = Strings::text(QStringLiteral("UcCampAttachment_Files"));
        // The rows come from the campaign's queue.
        QTRY_COMPARE_WITH_TIMEOUT(popin->countLabel()->text(), QStringLiteral("0 ") + file, 30000);

        const QString terms = this->file(QStringLiteral("terms%20of sale.pdf"), QByteArray(300 * 1024, 't'));
        QVERIFY(add(*popin, terms));
        QCOMPARE(popin->countLabel()->text(), QStringLiteral("1 ") + file);
        QVERIFY(add(*popin, terms));
        QCOMPARE(popin->countLabel()->text(), QStringLiteral("2 ") + files);
        QCOMPARE(adds, 2);
        QCOMPARE(storedRows(), 2);
        // Two copies under their own identifiers, the name kept with its escapes.
        const QStringList copies = QDir(sendFolder()).entryList({QStringLiteral("att-*-terms%20of sale.pdf")});
        QCOMPARE(copies.size(), 2);
        for (const QString& copy : copies)
            QCOMPARE(QFileInfo(QDir(sendFolder()).filePath(copy)).size(), 300 * 1024);
        QCOMPARE(popin->table()->item(0, 0)->text(), QStringLiteral("terms%20of sale.pdf"));
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("attachments_popin")).isEmpty());

        // A copy removed outside the program: its row still goes.
        QVERIFY(QFile::remove(QDir(sendFolder()).filePath(copies.first())));
        QVERIFY(remove(*popin, 0));
        QVERIFY(remove(*popin, 0));
        QCOMPARE(deletes, 2);
        QCOMPARE(storedRows(), 0);
        QVERIFY(QDir(sendFolder()).entryList({QStringLiteral("att-*")}).isEmpty());
        QCOMPARE(popin->countLabel()->text(), QStringLiteral("0 ") + file);
    }

    void anUnreadableFileAddsNothing()
    {
        auto popin = AttachmentPopinController::make(f().campaign, true);
        popin->view();
        const QString locked = file(QStringLiteral("locked.txt"), "secret");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        const bool readable = QFile(locked).open(QIODevice::ReadOnly);
        for (const QString& path : {QDir(m_files.path()).filePath(QStringLiteral("missing.pdf")), locked}) {
            if (path == locked && readable)
                continue; // running as a user who reads everything
            QVERIFY(!add(*popin, path));
            QVERIFY(!popin->errorLabel()->text().isEmpty());
        }
        QCOMPARE(storedRows(), 0);
        QVERIFY(QDir(sendFolder()).entryList({QStringLiteral("att-*")}).isEmpty());
    }

    // A row the campaign's file refuses keeps the attachment as it was, row and copy
    // together, and the popin says so: a delete leaves no row without its file, an
    // add no file without its row.
    void aRefusedRowLeavesTheAttachmentsWholeAndIsTold()
    {
        auto popin = AttachmentPopinController::make(f().campaign, true);
        popin->view();
        QVERIFY(add(*popin, file(QStringLiteral("terms.pdf"), QByteArray(4096, 't'))));
        const QStringList copies = QDir(sendFolder()).entryList({QStringLiteral("att-*")});
        QCOMPARE(copies.size(), 1);
        const QString databasePath = f().campaign->repository()->databasePath();
        {
            RefusedWrites refused(databasePath, QStringLiteral("Attachment"), "DELETE");
            QVERIFY(refused.armed());
            QVERIFY(!remove(*popin, 0));
            QCOMPARE(popin->errorLabel()->text(), Strings::text(QStringLiteral("UcCampAttachment_DeleteFailed")));
            QCOMPARE(storedRows(), 1);
            QCOMPARE(QDir(sendFolder()).entryList({QStringLiteral("att-*")}), copies);
            QCOMPARE(popin->table()->rowCount(), 1);
            QCOMPARE(popin->model()->rows().value(0).value(QStringLiteral("size")).toLongLong(), 4096);
        }
        {
            RefusedWrites refused(databasePath, QStringLiteral("Attachment"), "INSERT");
            QVERIFY(refused.armed());
            QVERIFY(!add(*popin, file(QStringLiteral("price list.pdf"), QByteArray(2048, 'p'))));
            QVERIFY(!popin->errorLabel()->text().isEmpty());
            QCOMPARE(storedRows(), 1);
            QCOMPARE(QDir(sendFolder()).entryList({QStringLiteral("att-*")}), copies);
        }
        // Taken again, the delete goes through, row and copy.
        QVERIFY(remove(*popin, 0));
        QCOMPARE(storedRows(), 0);
        QVERIFY(QDir(sendFolder()).entryList({QStringLiteral("att-*")}).isEmpty());
    }

    // One change at a time: while a file is copied in and its row written, another add
    // and a delete are refused, and the rows shown are those of the campaign once it ends.
    void aChangeUnderWayRefusesAnother()
    {
        auto popin = AttachmentPopinController::make(f().campaign, true);
        popin->view();
        QVERIFY(add(*popin, file(QStringLiteral("terms.pdf"), QByteArray(4096, 't'))));
        QSignalSpy added(popin->model(), &AttachmentsModel::added);
        QVERIFY(popin->model()->addAttachment(file(QStringLiteral("big.bin"), QByteArray(8 * 1024 * 1024, 'b'))));
        QVERIFY(popin->model()->isBusy());
        QVERIFY(!popin->model()->addAttachment(file(QStringLiteral("other.pdf"), QByteArray(16, 'o'))));
        QVERIFY(!popin->model()->deleteAttachment(0));
        QVERIFY(QTest::qWaitFor([&] { return added.count() == 1; }, 30000));
        QVERIFY(!popin->model()->isBusy());
        QCOMPARE(storedRows(), 2);
        QCOMPARE(popin->table()->rowCount(), 2);
        // Opened again, the popin shows what is stored.
        auto again = AttachmentPopinController::make(f().campaign, true);
        again->view();
        QTRY_COMPARE_WITH_TIMEOUT(again->table()->rowCount(), 2, 30000);
    }

    void aCampaignNoLongerADraftAddsNothing()
    {
        f().campaign->metadata()->setState(1);
        auto popin = AttachmentPopinController::make(f().campaign, true);
        popin->view();
        QVERIFY(!popin->model()->addAttachment(file(QStringLiteral("a.txt"), "a")));
        QCOMPARE(storedRows(), 0);
    }
};

QTEST_MAIN(AttachmentsPopinTest)
#include "tst_AttachmentsPopin.moc"
