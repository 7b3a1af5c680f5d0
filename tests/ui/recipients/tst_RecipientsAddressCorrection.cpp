// An address typed over another in the recipients grids of a campaign: the question
// whether to keep the change as a correction and to give an excluded recipient back,
// its answers (stored, remembered, applied to the campaign and its save), the account's
// remembered answers that skip it, and a cancelled question.
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "lists/AddressCorrectionMemory.h"
#include "storage/MainMetadata.h"
#include "ui/kit/Button.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsAddressCorrection.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <algorithm>

using namespace recipientsfixture;

namespace {

using Recorded = QList<std::pair<QString, QString>>;

// Lets an int column of a test table carry three states: -1 gives no remembered answer, 0 a
// remembered no and 1 a remembered yes. A remembered no is not the same as none, which is why the
// result is an optional.
std::optional<bool> flag(int value)
{
    return value < 0 ? std::nullopt : std::optional<bool>(value != 0);
}

// Types the text into a cell as a person would: the cell's editor, then Return.
void typeInto(QTableView* grid, int row, const QString& text)
{
    const QModelIndex cell = grid->model()->index(row, RecipientRowModel::EmailColumn);
    grid->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    // The view deletes its editor after the commit, so a plain pointer would dangle. The QPointer
    // turns null at that moment, which is what the wait at the end watches for.
    QPointer<QLineEdit> editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // The editor opens with the present address in it; selecting it makes the typed text replace
    // that address instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The text is handed to the grid once the editor is let go of.
    QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), kWaitMs);
}

// The expected content of m_recorded: exactly one pair, or none. Comparing whole lists also
// catches a correction recorded twice.
Recorded recordedIf(bool recorded, const QString& from, const QString& to)
{
    return recorded ? Recorded{{from, to}} : Recorded{};
}

// Looks a recipient up by ID and not by address or row, since an edit changes the address and
// giving a recipient back moves it to the other list.
bool holds(const auto& records, const QString& id)
{
    return std::any_of(records.begin(), records.end(), [&](const auto& record) { return idOf(*record) == id; });
}

} // namespace

// Each test opens a fresh campaign, types into a grid cell through the real editor, then checks
// the popin, the recorded corrections, the remembered answers and the campaign's two recipient
// lists. The popin comes only after the editor has closed, so tests wait for it, or call settle()
// before claiming that none came.
class tst_RecipientsAddressCorrection : public QObject
{
    Q_OBJECT

private:
    // Declared first, so it is destroyed after the members below, which are built from it or used
    // along with it.
    Fixture m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::unique_ptr<RecipientsResultView> m_view;
    std::shared_ptr<MainMetadata> m_metadata;
    // The old and new address of each correction handed to the memory's callback, in order. It
    // stands in for a real correction list.
    Recorded m_recorded;
    // How many times the popin was asked to show. A test that expects no question checks this
    // count, because a missing popin alone would not tell whether one had come and gone.
    int m_asked = 0;

    // A campaign with 2 included and 3 excluded recipients, the result view over it and
    // the account's remembered answers.
    bool open(std::optional<bool> add = std::nullopt, std::optional<bool> include = std::nullopt)
    {
        m_campaign = m_fixture.openCampaign({.included = 2, .excluded = 3, .withCity = true});
        if (!m_campaign)
            return false;
        m_view = m_fixture.resultView(m_campaign);
        m_metadata = MainMetadata::initCurrentMainWithAccountID(kAccount);
        if (!m_view || !m_metadata)
            return false;
        // Written on every open, so that an absent argument clears the account's answer to none
        // and nothing carries over from an earlier row.
        m_metadata->setAddEmailCorrectionOnChanged(add);
        m_metadata->setIncludeEmailOnChanged(include);
        // The memory reads and writes the answers in m_metadata, but its corrections go to
        // m_recorded. Set before any typing, as an edit consults it.
        m_view->addressCorrection()->setMemory(
            std::make_shared<AddressCorrectionMemory>(m_metadata, [this](const QString& from, const QString& to) {
                m_recorded.append({from, to});
            }));
        // The question shows over the result view.
        m_view->addressCorrection()->setShowPopin([this](const std::shared_ptr<PopinContentController>& popin) {
            ++m_asked;
            PopinManager::instance().display(popin);
        });
        // The hook keeps a raw pointer to the view and does not own it, so cleanup() must clear
        // the hooks before it destroys the view.
        RecipientsResultView* view = m_view.get();
        PopinManager::instance().setMainWindowHooks({[view] { return view; }, [] {}, [] {}});
        return true;
    }
    // The answer is given once the editor let go of the cell.
    static void settle() { QCoreApplication::sendPostedEvents(); }

private slots:
    void init()
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_recorded.clear();
        m_asked = 0;
        QVERIFY(m_fixture.setUp());
    }
    void cleanup()
    {
        // First, because the installed hook still points at the view destroyed on the next line.
        // The view then goes before the campaign it shows, and everything goes before the fixture
        // is torn down.
        PopinManager::instance().setMainWindowHooks({});
        m_view.reset();
        m_campaign.reset();
        m_metadata.reset();
        m_fixture.tearDown();
    }

    void typingOverAnExcludedAddressAsks_data()
    {
        // The three columns are the states of the popin's check boxes before confirming. The tag
        // "nothing" is also compared in the test to choose the row that takes the screen grab, so
        // renaming it there alone would drop the grab.
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("include");
        QTest::addColumn<bool>("doNotAsk");
        QTest::newRow("record, give back, remember") << true << true << true;
        QTest::newRow("nothing") << false << false << false;
        QTest::newRow("give back only, remember") << false << true << true;
        QTest::newRow("record only") << true << false << false;
    }
    void typingOverAnExcludedAddressAsks()
    {
        QFETCH(bool, record);
        QFETCH(bool, include);
        QFETCH(bool, doNotAsk);
        QVERIFY(open());
        m_view->showExcluded(true);
        // The record and its ID are taken before the edit: giving the recipient back removes it
        // from this grid, so row 1 may afterwards be another recipient or none.
        const auto edited = m_view->excludedModel()->recipientAt(1);
        const QString id = idOf(*edited);
        typeInto(m_view->excludedGrid(), 1, QStringLiteral("fixed@example.org"));
        // The record holds the new address at once, marked for the next save.
        QCOMPARE(edited->email(), QStringLiteral("fixed@example.org"));
        QVERIFY(edited->update());
        QTRY_VERIFY_WITH_TIMEOUT(m_view->addressCorrection()->popin(), kWaitMs);
        auto* popin = m_view->addressCorrection()->popin();
        // An edit in the excluded grid also offers to give the recipient back; one in the included
        // grid does not, as rememberedAnswers() checks.
        QVERIFY(popin->includeMode());
        QVERIFY(popin->includeButton()->isVisible());
        QCOMPARE(popin->sourceEmail(), QStringLiteral("x1@example.com"));
        QCOMPARE(popin->destinationEmail(), QStringLiteral("fixed@example.org"));
        if (QTest::currentDataTag() == QStringLiteral("nothing"))
            grabScreen(m_view.get(), QStringLiteral("recipients_result_excluded"));

        // All three boxes are set explicitly, so the result does not depend on the state in which
        // the popin opens.
        popin->saveCorrectionButton()->setChecked(record);
        popin->includeButton()->setChecked(include);
        popin->dontAskAgain()->setChecked(doNotAsk);
        QTest::mouseClick(popin->confirmButton(), Qt::LeftButton);

        // The correction follows the "record" box alone; "do not ask again" decides only whether
        // the answers are remembered. The checks come straight after the click, so the answer has
        // to be applied within it.
        QCOMPARE(m_recorded, recordedIf(record, QStringLiteral("x1@example.com"), QStringLiteral("fixed@example.org")));
        // Remembering stores both answers, a no included. In the row "give back only, remember"
        // the account ends with add = false and include = true; without the box both stay unset.
        QVERIFY(m_metadata->AddEmailCorrectionOnChanged() == (doNotAsk ? std::optional(record) : std::nullopt));
        QVERIFY(m_metadata->IncludeEmailOnChanged() == (doNotAsk ? std::optional(include) : std::nullopt));
        QCOMPARE(holds(m_campaign->recipientObjects(), id), include);
        QCOMPARE(holds(m_campaign->recipientExcludeObjects(), id), !include);
        // Two recipients were included at the start, so one given back makes three.
        QCOMPARE(m_view->includedModel()->rowCount(), include ? 3 : 2);

        // The save keeps the new address wherever the recipient now is.
        Error error;
        QVERIFY(m_campaign->saveWithProgress({}, &error));
        QString stored;
        // Reads back from the database, not from the objects in memory. If the recipient is
        // missing from the table searched, "stored" stays empty and the comparison fails, so this
        // also proves that the save put it in the right table.
        const auto find = [&](const auto& recipient) {
            if (idOf(*recipient) == id)
                stored = recipient->email();
        };
        if (include)
            m_campaign->repository()->enumerateRecipientsUsingBlock(find);
        else
            m_campaign->repository()->enumerateExcludeRecipientsUsingBlock(find);
        QCOMPARE(stored, QStringLiteral("fixed@example.org"));
    }

    // Remembered answers (-1: none) skip the question in an exclusion grid only when both
    // are, in the included grid once the first is.
    void rememberedAnswers_data()
    {
        QTest::addColumn<bool>("excludedGrid");
        QTest::addColumn<int>("add");
        QTest::addColumn<int>("include");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("givenBack");
        QTest::newRow("excluded, both yes") << true << 1 << 1 << false << true << true;
        QTest::newRow("excluded, both no") << true << 0 << 0 << false << false << false;
        QTest::newRow("excluded, record, keep out") << true << 1 << 0 << false << true << false;
        // One answer is missing, so the question comes up and even the remembered yes to recording
        // is not applied yet: nothing is recorded while the popin waits.
        QTest::newRow("excluded, include unknown") << true << 1 << -1 << true << false << false;
        QTest::newRow("excluded, none") << true << -1 << -1 << true << false << false;
        QTest::newRow("included, record") << false << 1 << -1 << false << true << false;
        QTest::newRow("included, do not record") << false << 0 << -1 << false << false << false;
        // The remembered "include" has no bearing on a recipient already included, so the question
        // still comes.
        QTest::newRow("included, none") << false << -1 << 1 << true << false << false;
    }
    void rememberedAnswers()
    {
        QFETCH(bool, excludedGrid);
        QFETCH(int, add);
        QFETCH(int, include);
        QFETCH(bool, asks);
        QFETCH(bool, recorded);
        QFETCH(bool, givenBack);
        QVERIFY(open(flag(add), flag(include)));
        m_view->showExcluded(excludedGrid);
        RecipientRowModel* model = excludedGrid ? m_view->excludedModel() : m_view->includedModel();
        // Both are read before typing, since the edit overwrites the address and giving back can
        // take the row away.
        const QString id = idOf(*model->recipientAt(0));
        const QString before = model->recipientAt(0)->email();
        typeInto(excludedGrid ? m_view->excludedGrid() : m_view->includedGrid(), 0, QStringLiteral("new@example.org"));
        // The popin is left unanswered here, which is why the rows that ask expect nothing
        // recorded and nobody given back.
        if (asks) {
            QTRY_VERIFY_WITH_TIMEOUT(m_view->addressCorrection()->popin(), kWaitMs);
            QCOMPARE(m_view->addressCorrection()->popin()->includeMode(), excludedGrid);
        } else {
            // Delivers the events queued when the editor closed. Checked earlier, a count of 0
            // would prove nothing, as the question might still be on its way.
            settle();
            QCOMPARE(m_asked, 0);
        }
        QCOMPARE(m_recorded, recordedIf(recorded, before, QStringLiteral("new@example.org")));
        // Checked for the excluded grid only: a recipient of the included grid is in this list
        // from the start, whatever the answer.
        if (excludedGrid)
            QCOMPARE(holds(m_campaign->recipientObjects(), id), givenBack);
    }

    // Cancel puts the previous address back; a retyped address or a first address asks nothing.
    void cancelledAndUnaskedEdits()
    {
        QVERIFY(open());
        m_view->showExcluded(true);
        RecipientRowModel* model = m_view->excludedModel();
        const auto edited = model->recipientAt(2);
        const QString city = edited->objectForKeyedSubscript(m_fixture.cityFieldID).toString();
        typeInto(m_view->excludedGrid(), 2, QStringLiteral("typo@example.org"));
        QTRY_VERIFY_WITH_TIMEOUT(m_view->addressCorrection()->popin(), kWaitMs);
        QTest::mouseClick(m_view->addressCorrection()->popin()->cancelButton(), Qt::LeftButton);
        // Both the record and the text shown by the model must go back, and the recipient's other
        // values and its exclusion must be untouched.
        QCOMPARE(edited->email(), QStringLiteral("x2@example.com"));
        QCOMPARE(model->data(model->index(2, RecipientRowModel::EmailColumn), Qt::DisplayRole).toString(),
                 QStringLiteral("x2@example.com"));
        QCOMPARE(edited->objectForKeyedSubscript(m_fixture.cityFieldID).toString(), city);
        QVERIFY(holds(m_campaign->recipientExcludeObjects(), idOf(*edited)));
        QVERIFY(m_recorded.isEmpty());

        // The same address again: nothing changes, nothing is asked.
        m_view->excludedModel()->recipientAt(0)->setUpdate(false);
        typeInto(m_view->excludedGrid(), 0, QStringLiteral("x0@example.com"));
        settle();
        // The flag was cleared just before typing, so finding it still clear shows that this edit
        // did not mark the record for saving.
        QVERIFY(!m_view->excludedModel()->recipientAt(0)->update());
        // An address typed where there was none is no correction.
        const auto empty = model->recipientAt(1);
        // Emptying both halves leaves the row without an address, so the next text typed is a
        // first address and there is nothing to correct from.
        empty->setObject(QString(), QStringLiteral("LocalPart"));
        empty->setObject(QString(), QStringLiteral("Domain"));
        typeInto(m_view->excludedGrid(), 1, QStringLiteral("first@example.org"));
        settle();
        QCOMPARE(empty->email(), QStringLiteral("first@example.org"));
        QVERIFY(empty->update());
        // Only the cancelled question was ever shown.
        QCOMPARE(m_asked, 1);
    }

    // A correction given up shows the address again as it was read, its "@" at one end
    // included: the person still sees what is wrong with it.
    void aCancelledCorrectionShowsTheAddressAsItWasRead_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("no domain") << QStringLiteral("missing-domain337@");
        QTest::newRow("no local part") << QStringLiteral("@nolocal437.example");
        QTest::newRow("no at") << QStringLiteral("no-at-sign.example");
        QTest::newRow("an address") << QStringLiteral("x2@example.com");
    }
    void aCancelledCorrectionShowsTheAddressAsItWasRead()
    {
        QFETCH(QString, read);
        QVERIFY(open());
        m_view->showExcluded(true);
        RecipientRowModel* model = m_view->excludedModel();
        const auto edited = model->recipientAt(2);
        // Stored as a list's import stores it: an "@" at either end splits nothing.
        const bool splits = !read.startsWith(u'@') && !read.endsWith(u'@') && read.contains(u'@');
        edited->setObject(splits ? read.section(u'@', 0, 0) : read, QStringLiteral("LocalPart"));
        edited->setObject(splits ? read.section(u'@', 1) : QString(), QStringLiteral("Domain"));
        const QModelIndex cell = model->index(2, RecipientRowModel::EmailColumn);
        // Checked before the edit too, so that a failure after the cancel can be blamed on the
        // cancel and not on how the row was first shown.
        QCOMPARE(model->data(cell, Qt::DisplayRole).toString(), read);
        typeInto(m_view->excludedGrid(), 2, QStringLiteral("corrected@example.org"));
        QTRY_VERIFY_WITH_TIMEOUT(m_view->addressCorrection()->popin(), kWaitMs);
        QTest::mouseClick(m_view->addressCorrection()->popin()->cancelButton(), Qt::LeftButton);
        QCOMPARE(model->data(cell, Qt::DisplayRole).toString(), read);
        QCOMPARE(edited->email(), read);
        // Of the four rows only "missing-domain337@" starts with "m", so a single grab is taken.
        if (read.startsWith(u'm'))
            QVERIFY(!grabScreen(m_view.get(), QStringLiteral("recipients_excluded_as_read")).isEmpty());
    }

    // Text that is not an address is kept whole as the local part.
    void typedTextSplits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("localPart");
        QTest::addColumn<QString>("domain");
        QTest::newRow("address") << QStringLiteral("ann@example.org") << QStringLiteral("ann")
                                 << QStringLiteral("example.org");
        QTest::newRow("no at") << QStringLiteral("ann.example.org") << QStringLiteral("ann.example.org") << QString();
        // With two "@" there is no single place to split, so the whole text stays in the local
        // part and the domain is empty.
        QTest::newRow("two ats") << QStringLiteral("a@b@example.org") << QStringLiteral("a@b@example.org") << QString();
    }
    void typedTextSplits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, localPart);
        QFETCH(QString, domain);
        // A remembered no to recording is enough to skip the question in the included grid, so the
        // two halves can be checked as soon as the editor has closed.
        QVERIFY(open(false));
        typeInto(m_view->includedGrid(), 1, typed);
        const auto recipient = m_view->includedModel()->recipientAt(1);
        QCOMPARE(recipient->objectForKeyedSubscript(QStringLiteral("LocalPart")).toString(), localPart);
        QCOMPARE(recipient->objectForKeyedSubscript(QStringLiteral("Domain")).toString(), domain);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
QTEST_MAIN(tst_RecipientsAddressCorrection)
#include "tst_RecipientsAddressCorrection.moc"
