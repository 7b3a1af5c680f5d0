// The report exports on a full disk: the CSV files of the report tabs and the recipients
// grid answer false and an earlier export at the same place stays whole.
#include "SmallFileSystem.h"
#include "TemporaryHome.h"
#include "ui/reports/ReportCsvFile.h"
#include "ui/reports/ReportRecipientsExport.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Writes an export, fills a small mounted disk, and checks that a further export then fails and
// leaves the file already there unchanged. A data table runs this through two writers: the plain
// CSV one with text of a given size, and the recipients one with a made grid. The order matters:
// the earlier file has to be written before the disk is filled, and the filler removed before the
// last write.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Positions in shown point into the rows, here each row once and in order.
ReportRecipientsExport::Snapshot grid(int rows)
{
    auto made = std::make_shared<ReportRecipientsExport::Rows>();
    ReportRecipientsExport::Snapshot snapshot;
    for (int i = 0; i < rows; ++i) {
        ReportRecipientTableViewEntity row;
        row.email = QStringLiteral("person%1@shop.example").arg(i);
        row.countSendEmail = i;
        row.openCount = i % 7;
        made->append(row);
        snapshot.shown.push_back(i);
    }
    snapshot.rows = made;
    snapshot.columns = ReportRecipientsExport::columnsOfKeys({0, 1, 2});
    return snapshot;
}

} // namespace

class tst_ReportExportFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void aFullDiskFailsAndKeepsTheEarlierExport_data()
    {
        // The size counts only when rows is 0, which picks the plain CSV writer; otherwise the
        // grid writer runs.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("rows");
        // The sizes people met: small report files and grids of a few and many rows.
        QTest::newRow("46 B report") << 46 << 0;
        QTest::newRow("2833 B report") << 2833 << 0;
        QTest::newRow("3 recipients") << 0 << 3;
        QTest::newRow("500 recipients") << 0 << 500;
    }
    void aFullDiskFailsAndKeepsTheEarlierExport()
    {
        QFETCH(int, size);
        QFETCH(int, rows);
        TemporaryHome home;
        SmallFileSystem disk(256 * 1024);
        // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        const QString path = disk.path() + QStringLiteral("/report.csv");
        const QString earlier = QStringLiteral("an earlier export;kept\n");
        QVERIFY(ReportCsvFile::write(path, earlier, "TEST"));
        QVERIFY(disk.fill());

        if (rows == 0)
            QVERIFY(!ReportCsvFile::write(path, QString(size, u'x'), "TEST"));
        else
            QVERIFY(!ReportRecipientsExport::exportDataToFileName(grid(rows), ReportRecipientsExport::Count, path));
        QCOMPARE(contentOf(path), earlier.toUtf8());
        // Hidden files are listed too, so a half-written temporary file left behind would show.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("report.csv")}));

        // With room, the same export goes through.
        QVERIFY(QFile::remove(disk.path() + QStringLiteral("/filler")));
        if (rows == 0)
            QVERIFY(ReportCsvFile::write(path, QString(size, u'x'), "TEST"));
        else
            QVERIFY(ReportRecipientsExport::exportDataToFileName(grid(rows), ReportRecipientsExport::Count, path));
        // Proves that the earlier text was replaced, not just that the call answered true.
        QVERIFY(contentOf(path) != earlier.toUtf8());
    }
};

QTEST_MAIN(tst_ReportExportFullDisk)
#include "tst_ReportExportFullDisk.moc"
