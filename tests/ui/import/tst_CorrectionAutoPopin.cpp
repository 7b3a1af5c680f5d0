// The automatic address correction: proposals from the domain check list, the grid's
// ticks and sorting, and what applying changes.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "lists/ListContactEntity.h"
#include "ui/import/CorrectionAutoContactsPopinController.h"
#include "ui/import/CorrectionAutoContactsTableModel.h"
#include "ui/import/ListContactCorrectionSource.h"
#include "ui/kit/Button.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// A campaign recipient: correctable in the states 6 and 7.
class Recipient : public CorrectionSource
{
public:
    Recipient(QString localPart, QString domain, int state)
        : m_localPart(std::move(localPart))
        , m_domain(std::move(domain))
        , m_state(state)
    {
    }
    QString email() const override { return m_localPart + u'@' + m_domain; }
    QString localPart() const override { return m_localPart; }
    QString domain() const override { return m_domain; }
    // The numbers differ from those of list contacts, which the cases below expect to be
    // correctable in 2 and 3. Each source type decides for itself, so the proposals need not know
    // the kind.
    bool isCorrectable() const override { return m_state == 6 || m_state == 7; }
    // Changes the object itself and sets the state to 0, after which isCorrectable() is false and
    // the same recipient would not be proposed again.
    void correct(const QString& localPart, const QString& domain) override
    {
        m_localPart = localPart;
        m_domain = domain;
        m_state = 0;
    }
    int state() const { return m_state; }

private:
    QString m_localPart;
    QString m_domain;
    int m_state;
};

// Builds a contact from the three values the correction reads. The address is not stored: it
// follows from the local part and the domain, so it changes when either is corrected.
std::shared_ptr<ListContactEntity> contact(const QString& localPart, const QString& domain, int state)
{
    auto made = std::make_shared<ListContactEntity>();
    made->setObject(localPart, ListContactEntity::kLocalPart());
    made->setObject(domain, ListContactEntity::kDomain());
    made->setObject(state, ListContactEntity::kState());
    return made;
}

// The check list's domains.
std::optional<CheckListDomain> lookup(const QString& domain)
{
    // Each entry holds whether the domain is valid and what to replace it with. A proposal needs
    // an invalid domain and a real replacement: gmial.com gives gmail.com,
    // valid-with-correction.com gives nothing because it is valid, and marked.example gives
    // nothing because its text is the marker for no correction.
    static const CheckListDomains domains{
        {QStringLiteral("gmial.com"), {false, QStringLiteral("gmail.com")}},
        {QStringLiteral("hotmial.fr"), {false, QStringLiteral("hotmail.fr")}},
        {QStringLiteral("yaho.fr"), {false, QStringLiteral("yahoo.fr")}},
        {QStringLiteral("gmail.com"), {true, {}}},
        {QStringLiteral("valid-with-correction.com"), {true, QStringLiteral("other.com")}},
        {QStringLiteral("nowhere.example"), {false, {}}},
        {QStringLiteral("marked.example"), {false, checklistfile::NoCorrection}},
    };
    const auto found = domains.constFind(domain);
    // A domain that is not listed gives no entry at all, which is a different answer from a listed
    // domain without a correction. Both must lead to no proposal.
    return found == domains.constEnd() ? std::nullopt : std::optional<CheckListDomain>(*found);
}

// Keeps one list per call instead of joining them, so a test can tell a single call with two
// sources from two calls, and no call from a call with nothing.
class Screen : public CorrectionAutoContactsPopinControllerDelegate
{
public:
    void correctionIsApply(const CorrectionSources& corrected) override { applied.append(corrected); }
    QList<CorrectionSources> applied;
};

} // namespace

// Every test starts with a new window and a new delegate. Most show the popin through
// PopinManager, act on its model or buttons, and then read the sources or the delegate; the
// proposal rules are checked directly on CorrectionAutoContacts. Each popin is closed before its
// test ends, so none is still displayed when cleanup() takes the window away.
class tst_CorrectionAutoPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyCorrectableAddressesWithACorrectionAreProposed();
    void theApplyTitleCountsTheTickedRows();
    void sortingUsesTheSourceOrTheCorrection();
    void applyCorrectsTheSharedContactsInPlace();
    void quitChangesNothing();

private:
    // The delegate is set before the popin is displayed, so it is in place for any action. The
    // returned pointer lets a test go on asking the popin about its state after it has closed.
    std::shared_ptr<CorrectionAutoContactsPopinController> show(const CorrectionSources& sources)
    {
        auto popin = PopinContentController::create<CorrectionAutoContactsPopinController>(sources, &lookup);
        popin->setDelegate(m_screen);
        PopinManager::instance().display(popin);
        return popin;
    }
    // Reads the displayed texts from top to bottom in the model's present order, so a sort shows
    // up as a different list.
    static QStringList column(const CorrectionAutoContactsTableModel& model, int column)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
        return texts;
    }

    std::unique_ptr<QWidget> m_window;
    // Replaced in init(), so the calls recorded by one test are not seen by the next.
    std::shared_ptr<Screen> m_screen;
};

void tst_CorrectionAutoPopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_screen = std::make_shared<Screen>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 600);
    m_window->show();
    // The first hook hands out the content widget that covers the window; the other two have
    // nothing to do here.
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_CorrectionAutoPopin::cleanup()
{
    // The hooks go first because one of them holds a plain pointer to the content widget, which is
    // deleted together with the window on the next line.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_CorrectionAutoPopin::onlyCorrectableAddressesWithACorrectionAreProposed()
{
    // Each case is run on its own, so one source cannot hide the result of another. The state and
    // the domain are varied separately: a correctable state with a poor domain entry gives no row,
    // and neither does a good entry with the wrong state.
    const struct
    {
        const char* what;
        std::shared_ptr<CorrectionSource> source;
        QString proposal; // empty: no row
    } cases[] = {
        {"list contact, bad domain", std::make_shared<ListContactCorrectionSource>(contact("Ann", "gmial.com", 3)),
         QStringLiteral("Ann@gmail.com")},
        {"list contact, bad syntax", std::make_shared<ListContactCorrectionSource>(contact("bob", "yaho.fr", 2)),
         QStringLiteral("bob@yahoo.fr")},
        {"list contact in a recipient's state",
         std::make_shared<ListContactCorrectionSource>(contact("c", "gmial.com", 6)),
         {}},
        {"list contact, duplicate", std::make_shared<ListContactCorrectionSource>(contact("d", "gmial.com", 1)), {}},
        {"recipient, bad domain", std::make_shared<Recipient>("eve", "hotmial.fr", 7),
         QStringLiteral("eve@hotmail.fr")},
        {"recipient in a list contact's state", std::make_shared<Recipient>("f", "gmial.com", 3), {}},
        {"valid domain", std::make_shared<ListContactCorrectionSource>(contact("g", "gmail.com", 3)), {}},
        {"valid domain with a correction",
         std::make_shared<ListContactCorrectionSource>(contact("h", "valid-with-correction.com", 3)),
         {}},
        {"no correction", std::make_shared<ListContactCorrectionSource>(contact("i", "nowhere.example", 3)), {}},
        {"the null marker", std::make_shared<ListContactCorrectionSource>(contact("j", "marked.example", 3)), {}},
        {"unknown domain", std::make_shared<ListContactCorrectionSource>(contact("k", "unknown.example", 3)), {}},
    };
    for (const auto& entry : cases) {
        const CorrectionAutoContactsEntities rows = CorrectionAutoContacts::proposals({entry.source}, &lookup);
        // The loop runs inside one test function, so the case name is passed along to tell which
        // entry failed.
        QVERIFY2(rows.size() == (entry.proposal.isEmpty() ? 0 : 1), entry.what);
        if (!rows.isEmpty()) {
            QVERIFY2(rows.first().contactCorrection == entry.proposal, entry.what);
            // A proposal starts out ticked: applying without touching the grid corrects
            // everything.
            QVERIFY2(rows.first().selection, entry.what);
            // The row holds the same source object that was passed in, not a copy, which is what
            // lets applying change the caller's contacts.
            QVERIFY2(rows.first().contactSource == entry.source, entry.what);
        }
    }

    // With nothing to propose the popin says so and cannot apply.
    auto popin = show({std::make_shared<ListContactCorrectionSource>(contact("g", "gmail.com", 3))});
    QVERIFY(popin->noCorrectionTextField()->isVisible());
    QVERIFY(!popin->applyButton()->isEnabled());
    popin->actionQuit();
}

void tst_CorrectionAutoPopin::theApplyTitleCountsTheTickedRows()
{
    auto popin = show(ListContactCorrectionSource::of(
        {contact("zoe", "gmial.com", 3), contact("ann", "yaho.fr", 3), contact("max", "hotmial.fr", 2)}));
    CorrectionAutoContactsTableModel* model = popin->tableModel();
    // All three contacts have a correctable state and a misspelt domain, so each gets a row,
    // already ticked.
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!popin->noCorrectionTextField()->isVisible());
    QCOMPARE(popin->applyButton()->title(), QStringLiteral("Apply 3 corrections"));
    QVERIFY(popin->applyButton()->isEnabled());
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("correction_auto_grid")).isEmpty());

    // Goes through setData with the check state role, the way a view edits a tick box, so the
    // button must follow the model without further calls.
    const auto tick = [&](int row, bool ticked) {
        model->setData(model->index(row, CorrectionAutoContactsTableModel::SelectionColumn),
                       ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    };
    tick(0, false);
    tick(1, false);
    // With one row left the title takes the singular form.
    QCOMPARE(popin->applyButton()->title(), QStringLiteral("Apply 1 correction"));
    // Ticking row 1 and unticking it again must bring the count back to 1, so a running count may
    // not drift.
    tick(1, true);
    tick(1, false);
    QCOMPARE(model->selectedCount(), 1);
    tick(2, false);
    // With nothing ticked the number disappears from the title and the button is disabled.
    QCOMPARE(popin->applyButton()->title(), QStringLiteral("Apply"));
    QVERIFY(!popin->applyButton()->isEnabled());
    // The apply button ends 10 points from the right edge, quit 10 points to its left.
    QCOMPARE(popin->applyButton()->geometry().right() + 1, CorrectionAutoContactsPopinController::ViewWidth - 10);
    // QRect::right() is x plus width minus 1, hence the added 1; the 10 is the gap. If quit covers
    // x from 200 to 299, apply has to start at 310.
    QCOMPARE(popin->quitButton()->geometry().right() + 1 + 10, popin->applyButton()->x());

    // The header's box starts unticked: its first click ticks every row, the next
    // unticks them.
    QVERIFY(!popin->headerCheckBox()->isChecked());
    QTest::mouseClick(popin->headerCheckBox(), Qt::LeftButton);
    QCOMPARE(model->selectedCount(), 3);
    QCOMPARE(popin->applyButton()->title(), QStringLiteral("Apply 3 corrections"));
    QTest::mouseClick(popin->headerCheckBox(), Qt::LeftButton);
    QCOMPARE(model->selectedCount(), 0);
    QVERIFY(!popin->applyButton()->isEnabled());
    popin->actionQuit();
}

void tst_CorrectionAutoPopin::sortingUsesTheSourceOrTheCorrection()
{
    // Sources and corrections in different orders; capitals sort before small letters.
    auto popin = show(ListContactCorrectionSource::of(
        {contact("b", "yaho.fr", 3), contact("a", "hotmial.fr", 3), contact("C", "gmial.com", 3)}));
    CorrectionAutoContactsTableModel* model = popin->tableModel();
    QHeaderView* header = popin->tableView()->horizontalHeader();
    // Clicks the middle of a header section: one that starts at 30 and is 200 wide is clicked at x
    // 130, well away from the edges, where a drag would resize it. The event goes to the viewport
    // because that is the widget which receives a header's mouse input.
    const auto click = [&](int column) {
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // The first click on a column sorts descending, the next ascending.
    click(CorrectionAutoContactsTableModel::CorrectionColumn);
    // The comparison is by character code: b is 98, a is 97 and C is 67, so descending order puts
    // C last. A sort that ignored case would have put it first.
    QCOMPARE(column(*model, CorrectionAutoContactsTableModel::CorrectionColumn),
             (QStringList{"b@yahoo.fr", "a@hotmail.fr", "C@gmail.com"}));
    click(CorrectionAutoContactsTableModel::CorrectionColumn);
    QCOMPARE(column(*model, CorrectionAutoContactsTableModel::CorrectionColumn),
             (QStringList{"C@gmail.com", "a@hotmail.fr", "b@yahoo.fr"}));
    // The tick column sorts by source address, as the source column does.
    model->order(CorrectionAutoContactsTableModel::SelectionColumn, true);
    // The source column gives the address in small letters, so the contact stored as C appears as
    // c and sorts last. The correction column above kept the capital, which is why the same three
    // contacts come out in another order there.
    QCOMPARE(column(*model, CorrectionAutoContactsTableModel::SourceColumn),
             (QStringList{"a@hotmial.fr", "b@yaho.fr", "c@gmial.com"}));
    // The second argument is true for ascending and false for descending, so this is the list
    // above reversed.
    model->order(CorrectionAutoContactsTableModel::SourceColumn, false);
    QCOMPARE(column(*model, CorrectionAutoContactsTableModel::SourceColumn),
             (QStringList{"c@gmial.com", "b@yaho.fr", "a@hotmial.fr"}));
    popin->actionQuit();
}

void tst_CorrectionAutoPopin::applyCorrectsTheSharedContactsInPlace()
{
    // The test keeps its own pointers to the contacts it hands over, so the checks at the end read
    // the very objects the popin worked on.
    const auto ann = contact("Ann", "gmial.com", 3);
    const auto bob = contact("bob", "yaho.fr", 2);
    const auto eve = contact("eve", "hotmial.fr", 3);
    const auto kept = contact("kept", "gmail.com", 3);
    // The valid domain of the last contact gives it no row, so rows 0, 1 and 2 are ann, bob and
    // eve.
    auto popin = show(ListContactCorrectionSource::of({ann, bob, eve, kept}));
    CorrectionAutoContactsTableModel* model = popin->tableModel();
    // An edited proposal is kept as typed; one that is no address is left out.
    QVERIFY(model->setData(model->index(1, CorrectionAutoContactsTableModel::CorrectionColumn),
                           QStringLiteral("bobby@yahoo.fr"), Qt::EditRole));
    // The model accepts the text and returns true although it is no address; the row is dropped
    // only when the corrections are applied.
    QVERIFY(model->setData(model->index(2, CorrectionAutoContactsTableModel::CorrectionColumn),
                           QStringLiteral("not an address"), Qt::EditRole));
    QCOMPARE(model->tableContent().at(1).contactCorrection, QStringLiteral("bobby@yahoo.fr"));
    popin->actionApply();
    QVERIFY(!popin->isDisplayed());
    // The delegate is told once for the whole batch, and by the time actionApply() returns.
    QCOMPARE(m_screen->applied.size(), 1);
    const CorrectionSources corrected = m_screen->applied.first();
    // Four contacts went in and two come out: kept had no proposal and eve's text was no address.
    // The sources follow the order of the rows.
    QCOMPARE(corrected.size(), 2);
    // The static cast is valid because every source shown here was made by
    // ListContactCorrectionSource::of.
    QCOMPARE(static_cast<ListContactCorrectionSource*>(corrected.at(0).get())->contact(), ann);
    QCOMPARE(static_cast<ListContactCorrectionSource*>(corrected.at(1).get())->contact(), bob);
    // The local part as stored, the domain as the check list gives it, and included.
    QCOMPARE(ann->objectForKey(ListContactEntity::kLocalPart()).toString(), QStringLiteral("Ann"));
    // Only the domain was wrong, so the local part keeps its capital while gmial.com becomes
    // gmail.com and the state goes from 3 to 0.
    QCOMPARE(ann->objectForKey(ListContactEntity::kDomain()).toString(), QStringLiteral("gmail.com"));
    QCOMPARE(ann->objectForKey(ListContactEntity::kState()).toInt(), 0);
    QVERIFY(ann->update);
    // The typed address is split again: bobby replaces bob as the local part, and yahoo.fr
    // replaces yaho.fr as the domain.
    QCOMPARE(bob->email(), QStringLiteral("bobby@yahoo.fr"));
    QCOMPARE(bob->objectForKey(ListContactEntity::kState()).toInt(), 0);
    // A contact left out keeps both its address and its state, so it can still be proposed another
    // time.
    QCOMPARE(eve->email(), QStringLiteral("eve@hotmial.fr"));
    QCOMPARE(eve->objectForKey(ListContactEntity::kState()).toInt(), 3);
    QCOMPARE(kept->objectForKey(ListContactEntity::kState()).toInt(), 3);
}

void tst_CorrectionAutoPopin::quitChangesNothing()
{
    const auto recipient = std::make_shared<Recipient>("eve", "hotmial.fr", 7);
    auto popin = show({recipient});
    QCOMPARE(popin->tableModel()->rowCount(), 1);
    // Clicks the real button instead of calling actionQuit(), so the connection between the two is
    // covered as well.
    QTest::mouseClick(popin->quitButton(), Qt::LeftButton);
    QVERIFY(!popin->isDisplayed());
    QCOMPARE(recipient->email(), QStringLiteral("eve@hotmial.fr"));
    QCOMPARE(recipient->state(), 7);
    QVERIFY(m_screen->applied.isEmpty());
}

QTEST_MAIN(tst_CorrectionAutoPopin)
#include "tst_CorrectionAutoPopin.moc"
