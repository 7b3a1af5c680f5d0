// The storage popin of a send: file states and the warning, the cloud total against
// the account's allowance, storage choices for all rows, the replacement and the
// relinking of missing images, choices kept across a replacement, and one write in one
// transaction whichever way the popin closes.
#include "LinksPageFixture.h"
#include "ScreenGrab.h"

#include "account/Account.h"
#include "account/License.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/UUIDShort.h"
#include "ui/campaign/storage/StoragePopinController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using linksfixture::LinksCampaign;

// Works on a real campaign: tests add image rows and files, popin() reads them into the model, and
// stored() reads the repository directly. Comparing model and repository tells a choice still
// pending in the popin from one that has been written.
class StoragePopinTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }
    // Not the fixture's own store but a manager around a changed copy of its record, made in
    // init() so that the account has a small cloud allowance.
    std::shared_ptr<StoreManager> m_store;
    // Belongs to the test object and not to the fixture, so pictures made here stay from one test
    // to the next until the whole class ends.
    QTemporaryDir m_picked;

    QString sendID() const { return f().campaign->sendA()->ID().toString(); }
    QString imageFolder(qint64 space = 1) const { return f().campaign->imageFolderWithSendID(sendID(), 2, space); }
    // An Object row with its file in the three image spaces (`size` bytes) unless `size` < 0.
    QString addImage(const QString& name, qint64 size, qint64 sourceType = 1, qint64 storage = 0)
    {
        const QString id = UUIDShort::UUIDShortString();
        const QString uri =
            sourceType == 2 ? QStringLiteral("https://cdn.example/") + name : QStringLiteral("file:///old/") + name;
        f().campaign->repository()->insertObjects({{{QStringLiteral("ID"), id},
                                                    {QStringLiteral("SourceType"), sourceType},
                                                    {QStringLiteral("StorageType"), storage},
                                                    {QStringLiteral("URI"), uri},
                                                    {QStringLiteral("Send_ID"), sendID()}}});
        if (size >= 0) {
            for (const qint64 space : {1, 2, 3}) {
                QDir().mkpath(imageFolder(space));
                QFile file(QDir(imageFolder(space)).filePath(QStringLiteral("obj-%1-%2").arg(id, name)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(size, 'x'));
            }
        }
        return id;
    }
    QVariantMap stored(const QString& id) const
    {
        // Reads the database and not the popin's model. An id without a row gives an empty map,
        // whose values read as empty strings and zeros.
        QVariantMap found;
        f().campaign->repository()->enumerateObjectsWhereSendID(sendID(), [&](const QVariantMap& row) {
            if (row.value(QStringLiteral("ID")).toString() == id)
                found = row;
        });
        return found;
    }
    QString picture(const QString& name)
    {
        // A real PNG, if a tiny one, because a replacement is refused when the file cannot be read
        // as a picture.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = QDir(m_picked.path()).filePath(name);
        image.save(path, "PNG");
        return path;
    }
    std::shared_ptr<StoragePopinController> popin(int* saves = nullptr)
    {
        // The callback keeps the caller's pointer, so the counter must live as long as the
        // controller does. Tests declare it before the popin.
        auto made = StoragePopinController::make(f().campaign, m_store, true, [saves](StoragePopinController*) {
            if (saves)
                ++*saves;
        });
        made->view();
        // The rows are read on the campaign's queue.
        if (!QTest::qWaitFor([&made] { return !made->model()->isBusy(); }, 30000))
            qWarning("The storage popin did not read its rows");
        // A timeout just warns, because QVERIFY returns without a value and cannot stand in a
        // function that returns one. The caller's own checks run next.
        return made;
    }
    int rowOf(StoragePopinModel& model, const QString& id) const
    {
        // Tests look the row up again at each use instead of keeping an index, since a replacement
        // makes the model read its rows again. An unknown id gives -1.
        for (int index = 0; index < model.rows().size(); ++index) {
            if (model.rows()[index].value(QStringLiteral("ID")).toString() == id)
                return index;
        }
        return -1;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        // The record is copied, given a licence if it has none, and wrapped in a new manager. The
        // limit of 2 KiB is 2048 bytes, so files of one or two kilobytes are enough to reach or
        // pass it.
        Store record = f().store->store();
        License license = record.license.value_or(License());
        license.account = std::make_shared<Account>();
        license.account->cloudImgLimit = 2; // KiB
        record.license = license;
        m_store = std::make_shared<StoreManager>(record);
    }
    void cleanup() { m_fixture.reset(); }

    void oneMissingFileGivesTheSingularWarningAndTheCloudTotal()
    {
        addImage(QStringLiteral("a.png"), 1024);
        addImage(QStringLiteral("b.png"), 1024);
        addImage(QStringLiteral("c.png"), -1);
        auto shown = popin();
        StoragePopinModel& model = *shown->model();
        QCOMPARE(model.rows().size(), 3);
        QCOMPARE(model.missingCount(), 1);
        // One missing file has a text of its own, whose %@ takes the number. Two or more are
        // covered by the over-allowance test.
        QCOMPARE(model.warningText(), Strings::text(QStringLiteral("UcCampStorage_DocHasLinks"))
                                          .replace(QStringLiteral("%@"), QStringLiteral("1")));
        // 2048 bytes against 2 KiB: within the allowance.
        QCOMPARE(model.cloudSize(), quint64(2048));
        // The limit is stored in KiB and compared in bytes: 2 × 1024 = 2048. The total equals it
        // exactly, which still counts as within the allowance.
        QCOMPARE(model.cloudAllowance(), quint64(2048));
        QVERIFY(!model.isOverAllowance());
        QVERIFY(!shown->sizeLabel()->property("overAllowance").toBool());
        // Row 2 is c.png, which has no file to measure, so its size cell shows a dash. It adds
        // nothing to the total either.
        QCOMPARE(shown->table()->item(2, 1)->text(), QStringLiteral("-"));
    }

    // A picture written into the message as data has no file name: the list says what it
    // is instead of the tail of its data; every name reads whole under the pointer.
    void aPictureWrittenInTheMessageIsNamedByItsKind()
    {
        // The adjacent literals join into one data URI. The expected name is built from the type
        // between "data:" and the semicolon, here image/png. shownName() is static, so no popin is
        // needed.
        const QVariantMap written{
            {QStringLiteral("URI"),
             QStringLiteral(
                 "data:image/"
                 "png;base64,"
                 "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==")},
            {QStringLiteral("StorageType"), 0}};
        QCOMPARE(StoragePopinModel::shownName(written),
                 Strings::text(QStringLiteral("UcCampStorage_WrittenImage")).arg(QStringLiteral("image/png")));
        addImage(QStringLiteral("a-picture-with-a-rather-long-name-that-a-narrow-cell-cuts.png"), 1024);
        auto shown = popin();
        // The cell's text must be the full name, not a shortened one, so that the tooltip can
        // equal it. Any cutting is left to the drawing of a narrow cell.
        QCOMPARE(shown->table()->item(0, 0)->toolTip(), shown->table()->item(0, 0)->text());
    }

    void overTheAllowanceTakesTheErrorStyle()
    {
        // One byte more than the 2048 allowed. The two missing files weigh nothing, so this file
        // alone passes the limit, and they bring the warning to its plural form, which starts with
        // "2 ".
        addImage(QStringLiteral("a.png"), 2049);
        addImage(QStringLiteral("b.png"), -1);
        addImage(QStringLiteral("c.png"), -1);
        auto shown = popin();
        StoragePopinModel& model = *shown->model();
        QVERIFY(model.isOverAllowance());
        // The state is put on the label as a dynamic property, the usual way for a style sheet to
        // choose a look.
        QVERIFY(shown->sizeLabel()->property("overAllowance").toBool());
        QVERIFY(model.sizeText().endsWith(Strings::text(QStringLiteral("UcCampStorage_ObjectsInCloudError"))));
        QVERIFY(model.warningText().startsWith(QStringLiteral("2 ")));
        QVERIFY(!grabScreen(shown->view(), QStringLiteral("storage_popin_missing")).isEmpty());
    }

    void allToTheCloudOrAllEmbeddedSetEveryRowAndAreWrittenOnceOnClose()
    {
        const QString local = addImage(QStringLiteral("a.png"), 10);
        // An image from the web, stored with kind 2. It is offered three storage kinds where the
        // local one has two.
        const QString web = addImage(QStringLiteral("w.png"), 10, 2, 2);
        int saves = 0;
        auto shown = popin(&saves);
        StoragePopinModel& model = *shown->model();
        QCOMPARE(StoragePopinModel::offeredKinds(model.rows()[rowOf(model, local)]).size(), 2);
        QCOMPARE(StoragePopinModel::offeredKinds(model.rows()[rowOf(model, web)]).size(), 3);
        model.setAllStorage(StoragePopinModel::Embedded);
        for (const QVariantMap& row : model.rows())
            QCOMPARE(row.value(QStringLiteral("StorageType")).toInt(), 1);
        // Nothing is written before the popin closes.
        QCOMPARE(stored(web).value(QStringLiteral("StorageType")).toInt(), 2);
        // The last choice wins. The local row was stored as 0 already, so it is the web row, going
        // from 2 to 0, that proves the write.
        model.setAllStorage(StoragePopinModel::Cloud);
        // 10 + 10 = 20: an image counts once, though addImage() put a copy in three folders.
        QCOMPARE(model.cloudSize(), quint64(20));
        // Closed by its button, as a person does: the write leaves the GUI thread.
        QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
        // The popin was closed by its button just before, and this reports the closing a second
        // time. The counter must still be 1.
        shown->didClose();
        QCOMPARE(saves, 1);
        QTRY_COMPARE_WITH_TIMEOUT(stored(web).value(QStringLiteral("StorageType")).toInt(), 0, 30000);
        // Needs no wait of its own: both rows go in the same write, so once the web row has
        // changed this one is done too.
        QCOMPARE(stored(local).value(QStringLiteral("StorageType")).toInt(), 0);
    }

    void aReplacementKeepsTheChoicesNotSavedYet()
    {
        const QString chosen = addImage(QStringLiteral("a.png"), 10);
        // Stored as embedded, so that the 0 found after the replacement shows that the kind was
        // reset.
        const QString replaced = addImage(QStringLiteral("old.png"), 10, 1, 1);
        auto shown = popin();
        StoragePopinModel& model = *shown->model();
        // This choice lives just in the model for now. The replacement below writes to the
        // database and reads the rows again, which would lose it if the model did not carry it
        // over.
        model.setStorage(rowOf(model, chosen), StoragePopinModel::Embedded);
        QStringList edits;
        connect(&model, &StoragePopinModel::imageEdited, this,
                [&edits](const QString& id, const QString&, const QString& previous) { edits << id << previous; });
        // True means that the replacement was accepted, not that it is finished: the work goes on
        // while the model is busy.
        QVERIFY(model.replaceImage(rowOf(model, replaced), picture(QStringLiteral("new.png"))));
        // The popin takes no other replacement until this one is back.
        QVERIFY(!model.replaceImage(rowOf(model, chosen), picture(QStringLiteral("other.png"))));
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        // Exactly one id and its former URI: the replacement turned down while busy must not be
        // announced.
        QCOMPARE(edits, (QStringList{replaced, QStringLiteral("file:///old/old.png")}));
        QCOMPARE(model.rows()[rowOf(model, chosen)].value(QStringLiteral("StorageType")).toInt(), 1);
        // The replaced row is a local cloud image under its new name; the old files went.
        const QVariantMap row = stored(replaced);
        QCOMPARE(row.value(QStringLiteral("SourceType")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("StorageType")).toInt(), 0);
        QVERIFY(row.value(QStringLiteral("URI")).toString().endsWith(QStringLiteral("/new.png")));
        // The new file takes the same id with the new name in every space, and the file under the
        // old name must be gone from each.
        for (const qint64 space : {1, 2, 3}) {
            QVERIFY(
                QFileInfo::exists(QDir(imageFolder(space)).filePath(QStringLiteral("obj-%1-new.png").arg(replaced))));
            QVERIFY(
                !QFileInfo::exists(QDir(imageFolder(space)).filePath(QStringLiteral("obj-%1-old.png").arg(replaced))));
        }
        // The pending choice reaches the database on closing, so the stored kind goes from 0 to 1
        // after this call.
        shown->didClose();
        QTRY_COMPARE_WITH_TIMEOUT(stored(chosen).value(QStringLiteral("StorageType")).toInt(), 1, 30000);
    }

    void aFileThatIsNoPictureIsRefused()
    {
        const QString id = addImage(QStringLiteral("a.png"), -1);
        auto shown = popin();
        const QString path = QDir(m_picked.path()).filePath(QStringLiteral("a.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is text, so the refusal has to come from reading
        // the file and not from its extension.
        file.write("not a picture");
        file.close();
        QStringList refusals;
        connect(shown->model(), &StoragePopinModel::imageRefused, this,
                [&refusals](const QString& reason) { refusals << reason; });
        // Stands in for the file dialog, which would otherwise hold up the test. It gives back the
        // text file whatever the argument says.
        shown->setFileChooser([&path](bool) { return QStringList{path}; });
        QTest::mouseClick(shown->table()->findChild<QPushButton*>(QStringLiteral("storageEdit0")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!refusals.isEmpty(), 30000);
        // The refusal may arrive before the model has finished, so the label is looked at once the
        // rows have been read again.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->model()->isBusy(), 30000);
        const QString refusal = Strings::text(QStringLiteral("UcCampStorage_NotAnImage")).arg("a.png");
        QCOMPARE(refusals, QStringList{refusal});
        // Said over the list, which the rows read again do not take away.
        QCOMPARE(shown->warningLabel()->text(), refusal);
        QVERIFY(!grabScreen(shown->view(), QStringLiteral("storage_popin_refused_picture")).isEmpty());
        // A refused file leaves no trace: the row keeps its URI, and no copy appears in the image
        // folder.
        QCOMPARE(stored(id).value(QStringLiteral("URI")).toString(), QStringLiteral("file:///old/a.png"));
        QVERIFY(!QFileInfo::exists(QDir(imageFolder()).filePath(QStringLiteral("obj-%1-a.png").arg(id))));
    }

    void missingImagesAreRelinkedByName()
    {
        // Two images without files, both stored as embedded, and below them one whose file exists
        // and which the relinking must leave alone.
        const QString first = addImage(QStringLiteral("one.png"), -1, 1, 1);
        const QString second = addImage(QStringLiteral("two.png"), -1, 1, 1);
        const QString present = addImage(QStringLiteral("three.png"), 10);
        auto shown = popin();
        bool multiple = false;
        // Three pictures are given for two missing images. one.png and two.png match by name;
        // other.png matches no row and must not upset the others.
        shown->setFileChooser([&](bool several) {
            multiple = several;
            return QStringList{picture(QStringLiteral("one.png")), picture(QStringLiteral("two.png")),
                               picture(QStringLiteral("other.png"))};
        });
        // The row's edit button, as a person clicks it: the files are copied and the rows
        // written off the GUI thread.
        auto* edit = shown->table()->findChild<QPushButton*>(QStringLiteral("storageEdit0"));
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The chooser runs within the click, so this can be checked at once. With several images
        // missing, it is asked for more than one file.
        QVERIFY(multiple);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->model()->isBusy(), 30000);
        QCOMPARE(shown->model()->missingCount(), 0);
        // One click on the first row's button repairs both rows. Each goes from embedded to kind
        // 0, and its URI now points into the folder the pictures were picked from.
        for (const QString& id : {first, second}) {
            const QVariantMap row = stored(id);
            QCOMPARE(row.value(QStringLiteral("SourceType")).toInt(), 1);
            QCOMPARE(row.value(QStringLiteral("StorageType")).toInt(), 0);
            QVERIFY(
                row.value(QStringLiteral("URI")).toString().startsWith(QStringLiteral("file://") + m_picked.path()));
        }
        QCOMPARE(stored(present).value(QStringLiteral("URI")).toString(), QStringLiteral("file:///old/three.png"));
    }
};

QTEST_MAIN(StoragePopinTest)
#include "tst_StoragePopin.moc"
