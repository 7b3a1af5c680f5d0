// The CSV export of the global report's campaigns: the file against a golden one (a
// ";" and a quote in names, a name a spreadsheet would run, the users who created and
// sent each campaign), the rates of a row, the progress told, and a place that cannot
// be written.
#include "core/Strings.h"
#include "ui/reports/GlobalHomeExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using Row = GlobalReportManager::CampaignRow;

namespace {

Row row(const QString& id, const QString& name, qint64 recipients, std::array<qint64, 6> counts,
        const QString& createUser = {}, const QString& sentUser = {})
{
    Row r;
    r.campaignID = id;
    r.campaignName = name;
    r.sentDate = QDateTime(QDate(2026, 10, 14), QTime(16, 5), QTimeZone::utc());
    r.recipient = recipients;
    r.open = counts[0];
    r.openDistinct = counts[1];
    r.click = counts[2];
    r.clickDistinct = counts[3];
    r.unsubscribe = counts[4];
    r.bounce = counts[5];
    r.abuse = 99; // complaints are not exported
    r.createUser = createUser;
    r.sentUser = sentUser;
    return r;
}

QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_REPORTS_GOLDEN_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QList<Row> Rows{
    row(QStringLiteral("aB3dE5gH7jK9mN1pQ3sT5v"), QStringLiteral("Autumn; sale"), 200, {57, 40, 12, 9, 1, 3},
        QStringLiteral("Ann Lee"), QStringLiteral("Bob Ray")),
    row(QStringLiteral("zY8xW6vU4tS2rQ0pO8nM6l"), QStringLiteral("Say \"hi\""), 0, {0, 0, 0, 0, 0, 0}),
    row(QStringLiteral("cD4eF6gH8iJ0kL2mN4oP6q"), QStringLiteral("=HYPERLINK(\"x\")"), 3, {2, 2, 1, 1, 0, 0},
        QStringLiteral("Ann Lee"), QString())};

} // namespace

class tst_GlobalHomeExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void fileEqualsGolden()
    {
        const QString text = GlobalHomeExport::contentToSave(Rows, QTimeZone::utc());
        QCOMPARE(text.toUtf8(), golden(QStringLiteral("global_campaigns.csv")));
    }

    void rowFields()
    {
        const QStringList lines = GlobalHomeExport::contentToSave(Rows, QTimeZone::utc()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), Rows.size() + 2); // the header, the rows, the last line end
        QVERIFY(!lines.at(0).startsWith(QLatin1Char('\'')));
        // 57 opens of 200 recipients: 28.5 %, as the table shows it.
        QVERIFY(lines.at(1).startsWith(QStringLiteral("'aB3dE5gH7jK9mN1pQ3sT5v';\"Autumn; sale\";200;57;28.5%;")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(";Ann Lee;Bob Ray")));
        // No recipient: every rate is 0 %.
        QCOMPARE(lines.at(2).count(QStringLiteral(";0%")), 6);
        QVERIFY(lines.at(2).startsWith(QStringLiteral("'zY8xW6vU4tS2rQ0pO8nM6l';\"Say \"\"hi\"\"\";0;")));
    }

    void progressFromNoneToAll()
    {
        QList<std::pair<qsizetype, qsizetype>> told;
        GlobalHomeExport::contentToSave(Rows, QTimeZone::utc(), [&told](qsizetype done, qsizetype total) {
            told.append({done, total});
        });
        QVERIFY(told.size() >= 2);
        QCOMPARE(told.first(), std::make_pair(qsizetype(0), qsizetype(3)));
        QCOMPARE(told.last(), std::make_pair(qsizetype(3), qsizetype(3)));
        // No rows: the header alone.
        QCOMPARE(GlobalHomeExport::contentToSave({}, QTimeZone::utc()).count(QLatin1Char('\n')), 1);
    }

    void writtenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("campaigns.csv"));
        QVERIFY(GlobalHomeExport::exportDataToFileName(Rows, QTimeZone::utc(), path));
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes, golden(QStringLiteral("global_campaigns.csv")));
        written.close();

        // A place under a file cannot be written: refused, the file beside it untouched.
        QVERIFY(!GlobalHomeExport::exportDataToFileName(Rows, QTimeZone::utc(), path + QStringLiteral("/x.csv")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
    }
};

QTEST_MAIN(tst_GlobalHomeExport)
#include "tst_GlobalHomeExport.moc"
