// The export of a recipients grid to CSV from the result view, on a real campaign: the
// selection's order, values that need quoting or guarding read back intact, a column
// without a name titled as the grid titles it and read back whole by the project's own
// reader, the empty grid, and a place that cannot be written.
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "import/ImportTarget.h"
#include "lists/CsvText.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsExport.h"
#include "ui/recipients/RecipientsResultView.h"

#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

using namespace recipientsfixture;

namespace {

// Parses the file with the project's own record reader. A record is taken only when addLine()
// reports it complete, so a quoted value holding a line break can span several lines. A file that
// cannot be opened gives an empty list, which then fails the callers' check on the number of
// records.
QList<QStringList> readBack(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> records;
    csvtext::RecordReader reader(QLatin1Char(','));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (reader.addLine(line))
            records.append(reader.fields());
    return records;
}

} // namespace

// Each test opens a campaign and its view with open(), exports through the view's menu with
// exportAndWait(), then looks at the file and at the paths collected in m_opened.
class tst_RecipientsExport : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;
    QTemporaryDir m_dir;
    std::shared_ptr<CampaignManager> m_campaign;
    std::unique_ptr<RecipientsResultView> m_view;
    // Paths the view asked to open after an export. It stays empty when an export fails.
    QStringList m_opened;

    // Opens the campaign and its view and puts hooks in place of the file chooser and of the
    // opening of the written file, so no dialog waits for a person. False when either could not be
    // made.
    bool open(const Stored& stored, const QString& path)
    {
        m_campaign = m_fixture.openCampaign(stored);
        m_view = m_campaign ? m_fixture.resultView(m_campaign) : nullptr;
        if (!m_view)
            return false;
        RecipientsResultView::ExportHooks hooks;
        // Answers at once with the test's path. The path is captured by value because the hook is
        // kept by the view after this method has returned.
        hooks.chooseFile = [path](const QString&, const std::function<void(const QString&)>& chosen) { chosen(path); };
        hooks.openFile = [this](const QString& opened) { m_opened.append(opened); };
        m_view->setExportHooks(hooks);
        return true;
    }
    // Runs one export and waits for its end. The return value only says that the end was signalled
    // in time; whether the export succeeded goes to ok, which is left as it was on a timeout.
    bool exportAndWait(int key, bool* ok = nullptr)
    {
        // The spy must exist before the export starts, or the signal could be missed. wait()
        // counts only a signal that arrives while it runs, so the export has to report its end
        // through the event loop.
        QSignalSpy finished(m_view.get(), &RecipientsResultView::exportFinished);
        m_view->exportMenuChosen(key);
        if (!finished.wait(kWaitMs))
            return false;
        if (ok)
            *ok = finished.first().first().toBool();
        return true;
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        m_opened.clear();
    }
    void cleanup()
    {
        // Torn down in the reverse order of opening: the view was made from the campaign, and the
        // campaign from the fixture.
        m_view.reset();
        m_campaign.reset();
        m_fixture.tearDown();
    }

    void theSelectionKeepsItsOrderAndHardValuesReadBackIntact()
    {
        const QString path = m_dir.filePath(QStringLiteral("selected.csv"));
        // Four included recipients, none bound, none excluded, with the city field.
        QVERIFY(open({4, 0, 0, true}, path));
        const QString city = m_fixture.cityFieldID;
        // A separator inside a value, quotes inside a value, and a value that a spreadsheet would
        // take for a formula.
        const QStringList hard{QStringLiteral("Paris, France"), QStringLiteral("the \"big\" one"),
                               QStringLiteral("=SUM(A1:A2)")};
        for (int i = 0; i < hard.size(); ++i)
            m_campaign->recipientObjects().at(i)->setObject(hard.at(i), city);
        // The values were set on the recipients directly, behind the view's back, so the view has
        // to read them again.
        m_view->reload();
        QTableView* grid = m_view->includedGrid();
        RecipientRowModel* model = m_view->includedModel();
        // Rows are selected one by one, without clearing, in an order that is not the grid's. Row
        // 3 stays out, so the file must hold the header and 3 records.
        for (int row : {2, 0, 1})
            grid->selectionModel()->select(model->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        bool ok = false;
        QVERIFY(exportAndWait(RecipientsResultView::ExportSelected, &ok));
        QVERIFY(ok);
        QCOMPARE(m_opened, QStringList{path});
        const QList<QStringList> records = readBack(path);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(0), (QStringList{QStringLiteral("Email"), QStringLiteral("city")}));
        for (int line = 1; line <= 3; ++line) {
            const int row = QList<int>{2, 0, 1}.at(line - 1);
            QCOMPARE(records.at(line).at(0), model->recipientAt(row)->email());
            QCOMPARE(records.at(line).at(1), hard.at(row));
        }
        // The formula is written guarded, so that a spreadsheet shows it as text.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Checked on the raw bytes, because the reader above already gave the formula back without
        // its leading apostrophe.
        const QByteArray written = file.readAll();
        QVERIFY(written.contains("'=SUM(A1:A2)"));
        // Line breaks stand between records only; the last one is not followed by any.
        QVERIFY(!written.endsWith('\n'));
    }

    // A file's column that had no name made a field without a caption: the grid titles
    // it, the export writes that title, and the file goes back into a campaign through
    // the project's own reader with the same columns and values.
    void aColumnWithoutNameIsExportedTitledAndReadsBackWhole()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        // A failed check returns from the test at once, so the language, shared by the whole
        // process, is put back by a guard and not by a last statement.
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const QString path = m_dir.filePath(QStringLiteral("unnamed.csv"));
        // The nameless field sits between two named ones, so a column dropped or shifted by the
        // export would show in the titles and in the values.
        QVERIFY(open({.included = 3, .withCity = true, .moreFields = {QString(), QStringLiteral("zip")}}, path));
        // The title is the translated text for a new column followed by its number, here 1 for the
        // first column without a name.
        const QString untitled = Strings::text(QStringLiteral("UcCampImportMapping_NewColumn")) + QStringLiteral("1");
        const QStringList titles{QStringLiteral("city"), untitled, QStringLiteral("zip")};
        RecipientRowModel* model = m_view->includedModel();
        QStringList shown;
        // The field columns lie between the fixed columns on the left and the buttons column,
        // which is left out.
        for (int column = RecipientRowModel::FirstFieldColumn; column < model->buttonsColumn(); ++column)
            shown << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(shown, titles);
        m_view->resize(1024, 768);
        QVERIFY(!grabScreen(m_view.get(), QStringLiteral("recipients_unnamed_column_fr")).isEmpty());

        QVERIFY(exportAndWait(RecipientsResultView::ExportAll));
        const QList<QStringList> records = readBack(path);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.first(), QStringList{QStringLiteral("Email")} + titles);
        // The address and three fields. A record of another length would mean that a value had
        // slipped into a neighbouring column.
        for (const QStringList& record : records)
            QCOMPARE(record.size(), 4);

        // A second, empty campaign of the same account receives the file, so everything read from
        // it below comes from the import.
        const auto metadata = CampaignMetadata::createWithAccountID(kAccount);
        QVERIFY(metadata);
        CampaignRepository again(metadata->getID(), kAccount);
        CampaignRecipientsTarget target(again);
        CSVImport reader;
        reader.setSourceFile(path);
        Error error;
        QVERIFY2(reader.importRows(target, nullptr, &error), qPrintable(error.description()));
        QStringList captions;
        QStringList ids;
        for (const auto& field : again.recipientFields()) {
            captions << field->Caption();
            ids << field->ID().toString();
        }
        // The title given to the nameless column has become a real caption here.
        QCOMPARE(captions, titles);
        QStringList read;
        // Starting after row 0 covers the whole table. Values are looked up by the identifiers of
        // this campaign's own fields, and each recipient becomes one line such as
        // "address|city|untitled|zip" for a comparison in order.
        QVERIFY(again.enumerateRecipientsAfterRowID(0, [&](const std::shared_ptr<CampaignRecipientEntity>& recipient) {
            QStringList line{recipient->email()};
            for (const QString& id : std::as_const(ids))
                line << recipient->objectForKeyedSubscript(id).toString();
            read << line.join(QLatin1Char('|'));
        }));
        QStringList written;
        // The same lines built from the campaign that was exported, with its own field
        // identifiers.
        for (const auto& recipient : m_campaign->recipientObjects()) {
            QStringList line{recipient->email()};
            for (const auto& field : m_campaign->recipientFields())
                line << recipient->objectForKeyedSubscript(field->ID().toString()).toString();
            written << line.join(QLatin1Char('|'));
        }
        QCOMPARE(read, written);
    }

    void anEmptyGridWritesTheHeaderOnly()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.csv"));
        QVERIFY(open({1, 0, 0, true}, path));
        // The campaign has one included recipient and no excluded one, so switching to the
        // excluded grid is what makes the export empty.
        m_view->showExcluded(true);
        QVERIFY(exportAndWait(RecipientsResultView::ExportAll));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Email,city"));
        // Nothing selected: nothing to export, nothing asked.
        QSignalSpy finished(m_view.get(), &RecipientsResultView::exportFinished);
        m_view->exportMenuChosen(RecipientsResultView::ExportSelected);
        // Gives a signal sent through the event loop the chance to arrive before its absence is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
    }

    void aPlaceThatCannotBeWrittenOpensNothing()
    {
        // Neither parent folder exists, so the file cannot be created there.
        const QString path = m_dir.filePath(QStringLiteral("missing/folder/recipients.csv"));
        QVERIFY(open({3, 0, 0, false}, path));
        // Starts as true so that the false checked below can only come from the signal.
        bool ok = true;
        QVERIFY(exportAndWait(RecipientsResultView::ExportAll, &ok));
        QVERIFY(!ok);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(tst_RecipientsExport)
#include "tst_RecipientsExport.moc"
