// The interface driver's reading of shown texts: what it calls cut, a key or a
// placeholder is what a person would read wrong, and a text shown whole is left alone.
#include "ui/kit/ShownTexts.h"
#include "ui/kit/StyledLabel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A label of the application's that elides its text itself and shows it whole in its
// tool tip.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The height comes from the hint of the unwrapped text, one line for a plain one, so the width
// alone decides whether the text fits. A caller that turns on word wrap afterwards still has the
// height of one line until it resizes the label.
QLabel* label(QWidget* parent, const QString& text, int width)
{
    auto* shown = new QLabel(text, parent);
    shown->setGeometry(10, 10, width, shown->sizeHint().height());
    return shown;
}

// Unlike label(), the height is the caller's to give, since a drawn caption can wrap in it: 120 by
// 80 is expected to hold longText on several lines, 60 by 16 is not.
StyledLabel* caption(QWidget* parent, const QString& text, int width, int height)
{
    auto* shown = new StyledLabel(parent);
    shown->setAttributedStringValue(AttributedString(text, TextAttributes{}));
    shown->setGeometry(10, 10, width, height);
    return shown;
}

// The model's one row is left without items, so the header titles are what there is to read. The
// model is a child of the view and goes with it.
QTableView* table(QWidget* parent, const QString& title, int columnWidth)
{
    auto* view = new QTableView(parent);
    auto* model = new QStandardItemModel(1, 2, view);
    model->setHorizontalHeaderLabels({title, QStringLiteral("Name")});
    view->setModel(model);
    view->setGeometry(0, 0, 600, 200);
    // A header has no sections until the view has its model, so the width can be set only after
    // setModel().
    view->horizontalHeader()->resizeSection(0, columnWidth);
    return view;
}

// A grid of one row: a cell of that text in a column of that width, then `more`
// columns of 150 points.
QTableView* grid(QWidget* parent, const QString& text, int columnWidth, int more = 0)
{
    auto* view = new QTableView(parent);
    auto* model = new QStandardItemModel(1, 1 + more, view);
    QStringList titles{QStringLiteral("State")};
    for (int column = 1; column <= more; ++column)
        titles << QStringLiteral("Field %1").arg(column);
    model->setHorizontalHeaderLabels(titles);
    model->setItem(0, 0, new QStandardItem(text));
    view->setModel(model);
    // A QTableView wraps words by default, which would let a long text go on to another line. With
    // wrapping off, too narrow a column shortens the cell's text, and the wrapped case turns it
    // back on for itself.
    view->setWordWrap(false);
    view->setGeometry(0, 0, 600, 200);
    // With four more columns and a first one of 100, the columns take 100 + 4 * 150 = 700 pixels
    // in a view of 600, so the last is partly out of sight. With none more and a width of 200
    // there is nothing to scroll to.
    view->horizontalHeader()->resizeSection(0, columnWidth);
    for (int column = 1; column <= more; ++column)
        view->horizontalHeader()->resizeSection(column, 150);
    return view;
}

// A widget of the application's that paints itself as it is told.
class PaintedView : public QWidget
{
    Q_OBJECT

public:
    // The function is kept and runs at each paint, long after the maker that passed it has
    // returned. What it captures by reference has to outlive the window, as longText does; a local
    // of the maker would not.
    PaintedView(QWidget* parent, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

// The geometry is in the parent's coordinates, while the function is handed rect(), which starts
// at (0, 0). A view placed at (10, 10, 120, 24) therefore draws in (0, 0, 120, 24).
PaintedView* painted(QWidget* parent, QRect geometry, std::function<void(QPainter&, const QRect&)> paint)
{
    auto* view = new PaintedView(parent, std::move(paint));
    view->setGeometry(geometry);
    return view;
}

// A pencil's picture, opaque in the whole of its square.
QPixmap pencil()
{
    QPixmap picture(14, 14);
    // A new pixmap's content is undefined until it is filled. An opaque colour makes the picture
    // hide whatever it is drawn over.
    picture.fill(QColor(60, 60, 60));
    return picture;
}

// Draws a cell's text in the room left of a button it keeps at the cell's right end,
// clipped to that room, as a delegate of the application's does.
class RoomKeepingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the text itself instead of calling the base class, which would shorten it with an
    // ellipsis. A text too long simply stops at the edge of the room, with no mark in the string
    // that anything is lost.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Ten pixels are kept on the left and eighty on the right, so a column of 200 leaves about
        // 110 for the text.
        const QRect room = option.rect.adjusted(10, 0, -80, 0);
        // The view goes on painting other cells with the same painter. Without save() and
        // restore() this cell's clip would stay on and hide them.
        painter->save();
        painter->setClipRect(room);
        painter->drawText(room, Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
        painter->restore();
    }
};

} // namespace

// Two tables of cases: the first builds real windows and reads them through shownTextFaults(), the
// second hands bare strings to unfinishedTextReason(). A new rule about geometry or painting
// belongs in the first, one about wording in the second.
class ShownTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case builds its widgets in a window of its own, shows it and reads its faults. An empty
    // `why` demands no fault. Any other demands exactly one, so a widget reported twice, or a
    // second widget reported beside it, fails the case too.
    void theFaultsOfAWindowAreWhatAPersonReadsWrong()
    {
        // The makers and the paint functions capture this by reference, so it has to live as long
        // as the table. Its width matters as well: the cases count on it fitting 400 pixels on one
        // line and running past the 190 that a box of 200 leaves it.
        const QString longText = QStringLiteral("Header and footer of the message");
        const struct
        {
            const char* name;
            std::function<void(QWidget*)> make;
            QString why; // the start of the one fault expected; none when empty
        } cases[] = {
            {"a label with room", [&](QWidget* w) { label(w, longText, 400); }, {}},
            {"a label too narrow", [&](QWidget* w) { label(w, longText, 60); }, QStringLiteral("cut")},
            {"a hidden label too narrow", [&](QWidget* w) { label(w, longText, 60)->hide(); }, {}},
            {"a label that elides itself, its text whole in its tool tip",
             [&](QWidget* w) {
                 // The class adds nothing to QLabel but itself. The next case puts the same text
                 // and the same tool tip in a plain QLabel and expects a fault, so the tool tip
                 // excuses a label of the application's own class and not Qt's.
                 auto* shown = new ElidingLabel(longText, w);
                 shown->setToolTip(longText);
                 shown->setGeometry(10, 10, 60, 20);
             },
             {}},
            {"a plain label too narrow, its tool tip saying it all",
             [&](QWidget* w) { label(w, longText, 60)->setToolTip(longText); }, QStringLiteral("cut")},
            {"a rich label too narrow",
             [&](QWidget* w) { label(w, QStringLiteral("<b>") + longText + QStringLiteral("</b>"), 60); },
             QStringLiteral("cut")},
            {"a wrapped label too short",
             [&](QWidget* w) {
                 // label() sized this for a single line. Wrapped at 80 pixels the doubled text
                 // needs several, and those below the first have no room.
                 QLabel* shown = label(w, longText + QLatin1Char(' ') + longText, 80);
                 shown->setWordWrap(true);
             },
             QStringLiteral("cut")},
            {"a wrapped label with room",
             [&](QWidget* w) {
                 QLabel* shown = label(w, longText, 80);
                 shown->setWordWrap(true);
                 // Gives the label the height its wrapped lines need at that width. Left at the
                 // height label() set, it would be the case above again.
                 shown->resize(80, shown->heightForWidth(80));
             },
             {}},
            {"a button at its size", [&](QWidget* w) { new QPushButton(longText, w); }, {}},
            {"a button too narrow", [&](QWidget* w) { (new QPushButton(longText, w))->setGeometry(0, 0, 70, 30); },
             QStringLiteral("cut")},
            {"a check box too narrow", [&](QWidget* w) { (new QCheckBox(longText, w))->setGeometry(0, 0, 70, 30); },
             QStringLiteral("cut")},
            {"a column title with room", [&](QWidget* w) { table(w, QStringLiteral("Received"), 200); }, {}},
            {"a column title too narrow", [&](QWidget* w) { table(w, QStringLiteral("Received"), 30); },
             QStringLiteral("cut")},
            {"a cell with room", [&](QWidget* w) { grid(w, QStringLiteral("Sending"), 200); }, {}},
            {"a cell too narrow", [&](QWidget* w) { grid(w, QStringLiteral("Envoi en cours"), 60); },
             QStringLiteral("cut in its cell")},
            {"a cell too narrow, its whole text in its tool tip",
             [&](QWidget* w) {
                 // Same text and width as the case before; the tool tip alone turns the fault into
                 // none. It is set on the item, so it belongs to that cell and not to the whole
                 // view.
                 QTableView* view = grid(w, QStringLiteral("Envoi en cours"), 60);
                 static_cast<QStandardItemModel*>(view->model())
                     ->item(0, 0)
                     ->setToolTip(QStringLiteral("Envoi en cours"));
             },
             {}},
            {"a wrapped cell too short",
             [&](QWidget* w) {
                 // Wrapping breaks the text into lines, but nothing here resizes the row to its
                 // contents, so the row keeps its default height and the later lines do not fit.
                 QTableView* view = grid(w, longText + QLatin1Char(' ') + longText, 60);
                 view->setWordWrap(true);
             },
             QStringLiteral("cut in its cell")},
            {"columns a sideways scroll away", [&](QWidget* w) { grid(w, QStringLiteral("Sent"), 100, 4); },
             QStringLiteral("out of sight")},
            {"columns a sideways scroll away in a view that scrolls so on purpose",
             [&](QWidget* w) { grid(w, QStringLiteral("Sent"), 100, 4)->setProperty("scrollsSideways", true); },
             {}},
            {"Qt's own file dialog, its dates elided by itself",
             [&](QWidget* w) {
                 auto* dialog = new QFileDialog(w);
                 // Makes Qt build the dialog from its own widgets. The platform's dialog would
                 // have no widgets to read.
                 dialog->setOption(QFileDialog::DontUseNativeDialog);
                 // A dialog is a window of its own by default, even with a parent. As a plain
                 // child widget it is shown inside the test window and is part of what is read.
                 dialog->setWindowFlags(Qt::Widget);
                 dialog->setGeometry(0, 0, 300, 200);
                 // A date in a column of 40 would be a cut cell in a grid of the application's.
                 // Here the view sits inside Qt's dialog, and that is what has to excuse it.
                 QTableView* inside = grid(dialog, QStringLiteral("29 Dec 2026 10:28:35"), 40);
                 // grid() made the view 600 wide. This brings it within the dialog's 300 by 200,
                 // so that the narrow column is the one thing left to report.
                 inside->setGeometry(0, 0, 200, 100);
             },
             {}},
            {"a drawn caption with room", [&](QWidget* w) { caption(w, longText, 400, 20); }, {}},
            {"a drawn caption wrapped in its height", [&](QWidget* w) { caption(w, longText, 120, 80); }, {}},
            {"a drawn caption too narrow for one line", [&](QWidget* w) { caption(w, longText, 60, 16); },
             QStringLiteral("cut")},
            {"a text a widget shortens itself, no tool tip holding it",
             [&](QWidget* w) {
                 // What is drawn fits its rectangle, ellipsis included, so nothing overflows. The
                 // longer reason expected here tells a shortened text from one that runs past the
                 // edge.
                 painted(w, {10, 10, 120, 24}, [&](QPainter& p, const QRect& r) {
                     p.drawText(r, Qt::AlignVCenter, p.fontMetrics().elidedText(longText, Qt::ElideRight, r.width()));
                 });
             },
             QStringLiteral("cut: shortened")},
            {"a text a widget shortens itself, its tool tip holding it",
             [&](QWidget* w) {
                 painted(w, {10, 10, 120, 24}, [&](QPainter& p, const QRect& r) {
                     p.drawText(r, Qt::AlignVCenter, p.fontMetrics().elidedText(longText, Qt::ElideRight, r.width()));
                 })->setToolTip(longText);
             },
             {}},
            {"a text a widget draws past its right edge",
             [&](QWidget* w) {
                 // Without Qt::TextWordWrap the text stays on one line and runs on past the 120
                 // pixels of the view.
                 painted(w, {10, 10, 120, 24},
                         [&](QPainter& p, const QRect& r) { p.drawText(r, Qt::AlignVCenter, longText); });
             },
             QStringLiteral("cut")},
            {"a text a widget draws whole",
             [&](QWidget* w) {
                 painted(w, {10, 10, 400, 24},
                         [&](QPainter& p, const QRect& r) { p.drawText(r, Qt::AlignVCenter, longText); });
             },
             {}},
            {"a pencil drawn over the end of a caption",
             [&](QWidget* w) {
                 painted(w, {10, 10, 400, 24}, [&](QPainter& p, const QRect& r) {
                     p.drawText(r, Qt::AlignVCenter, QStringLiteral("En savoir plus"));
                     // The caption starts at x = 0, so its advance is where it ends. Were that 90,
                     // the picture, 14 wide and drawn after the text, would cover 80 to 94 and
                     // hide the last 10 pixels of the caption.
                     const int end = p.fontMetrics().horizontalAdvance(QStringLiteral("En savoir plus"));
                     p.drawPixmap(end - 10, 5, pencil());
                 });
             },
             QStringLiteral("cut: drawn over")},
            {"a pencil drawn after the end of a caption",
             [&](QWidget* w) {
                 painted(w, {10, 10, 400, 24}, [&](QPainter& p, const QRect& r) {
                     p.drawText(r, Qt::AlignVCenter, QStringLiteral("En savoir plus"));
                     const int end = p.fontMetrics().horizontalAdvance(QStringLiteral("En savoir plus"));
                     // With the same advance of 90 the picture spans 94 to 108: it is beside the
                     // caption and hides nothing.
                     p.drawPixmap(end + 4, 5, pencil());
                 });
             },
             {}},
            {"a label whose first line its popin's title bar covers",
             [&](QWidget* w) {
                 auto* popin = new QWidget(w);
                 popin->setGeometry(w->rect());
                 QLabel* warning = label(popin, longText, 400);
                 warning->move(10, 30);
                 // Made after the label, so it lies above it: later siblings are stacked on top.
                 // It needs its filled background, because a plain QWidget paints nothing and
                 // would hide nothing.
                 auto* bar = new QWidget(popin);
                 bar->setAutoFillBackground(true);
                 // The label starts at y = 30, so the bar reaches halfway down it. With a label 16
                 // high the bar is 38 high and covers y 30 to 37 of the label's 30 to 45.
                 bar->setGeometry(0, 0, 640, 30 + warning->height() / 2);
             },
             QStringLiteral("cut: drawn over")},
            {"a label partly under a popin laid over its screen",
             [&](QWidget* w) {
                 auto* screen = new QWidget(w);
                 screen->setGeometry(w->rect());
                 label(screen, longText, 400);
                 // The popin covers x 60 to 259 of a label that runs from 10 to 409. It is a
                 // sibling of the label's screen, where the title bar of the case above was a
                 // sibling of the label itself; that bar's cover is a fault and this one is not.
                 auto* popin = new QWidget(w);
                 popin->setAutoFillBackground(true);
                 popin->setGeometry(60, 0, 200, 100);
             },
             {}},
            {"a label wholly under a popin",
             [&](QWidget* w) {
                 label(w, longText, 400);
                 auto* popin = new QWidget(w);
                 popin->setAutoFillBackground(true);
                 // As large as the window, so no part of the label is seen. A text hidden whole is
                 // not read wrong, while one half covered is.
                 popin->setGeometry(0, 0, 640, 240);
             },
             {}},
            {"a cell drawn in less room than its column",
             [&](QWidget* w) {
                 // The column is 200 wide but the delegate draws in about 110 of it, so the
                 // column's width does not tell that the text is cut; what is drawn does.
                 QTableView* view = grid(w, QStringLiteral("Désinscription (en un clic)"), 200);
                 // The view does not take ownership of a delegate, so the view is passed as its
                 // parent to have it deleted along with it.
                 view->setItemDelegate(new RoomKeepingDelegate(view));
             },
             QStringLiteral("cut")},
            {"a cell drawn in less room than its column, with room",
             [&](QWidget* w) {
                 QTableView* view = grid(w, QStringLiteral("Clic"), 200);
                 view->setItemDelegate(new RoomKeepingDelegate(view));
             },
             {}},
            {"rows past the bottom of a grid, a scroll away",
             [&](QWidget* w) {
                 QTableView* view = grid(w, QStringLiteral("Sent"), 200);
                 // Rows 1 to 39 join the row grid() made, far more than a view 200 high can show.
                 // Unlike columns out of sight to the side, rows below are no fault.
                 auto* model = static_cast<QStandardItemModel*>(view->model());
                 for (int row = 1; row < 40; ++row)
                     model->appendRow(new QStandardItem(QStringLiteral("Sent %1").arg(row)));
             },
             {}},
            {"a label whole in itself, its box narrower than it",
             [&](QWidget* w) {
                 // The label has its full 400 pixels and holds its text, but a parent clips its
                 // children: starting at x = 10 in a box of 200, it shows its first 190 pixels.
                 auto* box = new QWidget(w);
                 box->setGeometry(0, 0, 200, 100);
                 label(box, longText, 400);
             },
             QStringLiteral("cut by its box")},
            {"a wrapped label whole in itself, its box cutting its lines",
             [&](QWidget* w) {
                 auto* box = new QWidget(w);
                 box->setGeometry(0, 0, 150, 100);
                 QLabel* shown = label(box, longText + QLatin1Char(' ') + longText, 260);
                 shown->setWordWrap(true);
                 // With the height its lines need, the label is whole in itself. The cut comes
                 // from the box alone, which shows 140 of the label's 260 pixels.
                 shown->resize(260, shown->heightForWidth(260));
             },
             QStringLiteral("cut by its box")},
            {"a label in a box with room",
             [&](QWidget* w) {
                 auto* box = new QWidget(w);
                 box->setGeometry(0, 0, 500, 100);
                 label(box, longText, 400);
             },
             {}},
            {"a label in a scroll area, the rest of it a scroll away",
             [&](QWidget* w) {
                 auto* area = new QScrollArea(w);
                 area->setGeometry(0, 0, 200, 100);
                 auto* inside = new QWidget;
                 inside->resize(500, 60);
                 label(inside, longText, 400);
                 // The area takes ownership of the widget, which is why it was made without a
                 // parent. As widgetResizable is off by default, the widget stays 500 wide and the
                 // area scrolls.
                 area->setWidget(inside);
             },
             {}},
            {"a label in a scroll area that cannot scroll sideways",
             [&](QWidget* w) {
                 auto* area = new QScrollArea(w);
                 area->setGeometry(0, 0, 200, 100);
                 // The same layout as the case before, but with no bar to bring the rest of the
                 // label into view, so the area is expected to count as a box that cuts.
                 area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                 auto* inside = new QWidget;
                 inside->resize(500, 60);
                 label(inside, longText, 400);
                 area->setWidget(inside);
             },
             QStringLiteral("cut by its box")},
            {"a label in a scroll area that scrolls sideways with another, its bar kept off",
             [&](QWidget* w) {
                 auto* area = new QScrollArea(w);
                 area->setGeometry(0, 0, 200, 100);
                 area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                 // The same dynamic property as on the grid above. It is looked up by its name as
                 // a string, so a misspelling still compiles and simply leaves the area unexcused.
                 area->setProperty("scrollsSideways", true);
                 auto* inside = new QWidget;
                 inside->resize(500, 60);
                 label(inside, longText, 400);
                 area->setWidget(inside);
             },
             {}},
            {"a label its box hides wholly",
             [&](QWidget* w) {
                 auto* box = new QWidget(w);
                 box->setGeometry(0, 0, 200, 100);
                 // At y = 140 the label is below a box 100 high, so the box clips all of it and no
                 // cut text is left to be seen.
                 label(box, longText, 400)->move(10, 140);
             },
             {}},
            {"a key shown as it is", [&](QWidget* w) { label(w, QStringLiteral("UcCampHtml_FullScreen"), 400); },
             QStringLiteral("a strings-table key")},
            {"a placeholder path", [&](QWidget* w) { label(w, QStringLiteral("/FileLocation"), 400); },
             QStringLiteral("a placeholder path")},
            {"a count left unfilled", [&](QWidget* w) { label(w, QStringLiteral("%1 contacts"), 400); },
             QStringLiteral("an unfilled placeholder")},
        };
        for (const auto& test : cases) {
            // A new window for each case, deleted with its widgets at the end of the turn. Widgets
            // left from an earlier case would upset the count of faults.
            auto window = std::make_unique<QWidget>();
            // Comes before the maker runs, because some makers read w->rect(). Others spell out
            // the same 640 by 240 to cover the window.
            window->resize(640, 240);
            test.make(window.get());
            // Children made before show() appear with their window, except one hidden explicitly.
            // Children added to a window already visible would stay hidden until shown one by one.
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            const QList<ShownTextFault> faults = shownTextFaults(window.get());
            QStringList read;
            for (const ShownTextFault& fault : faults)
                read << fault.widget + QStringLiteral(": ") + fault.why;
            // Made before the checks, so that a failure names its case and lists the faults found.
            // A failed check leaves the function, and the cases after it do not run.
            const QString said = QStringLiteral("%1: %2").arg(QLatin1String(test.name), read.join(u';'));
            if (test.why.isEmpty()) {
                QVERIFY2(faults.isEmpty(), qPrintable(said));
            } else {
                QVERIFY2(faults.size() == 1, qPrintable(said));
                // The size is checked first, because first() needs a list that is not empty.
                // Comparing the start lets "cut" accept any cut, while "cut: drawn over" asks for
                // that kind.
                QVERIFY2(faults.first().why.startsWith(test.why), qPrintable(said));
            }
        }
    }

    // Here the whole reason has to match, and an empty one means the text is left alone. The near
    // misses mark the limits: an underscore is not enough for a key, a path within a sentence is
    // no placeholder, and a percent sign needs its number. Spaces around a key do not hide it.
    void aPersonsWordsAreNotTakenForKeysOrPlaceholders()
    {
        const struct
        {
            QString text;
            QString why;
        } cases[] = {
            {QStringLiteral("Full screen"), {}},
            {QStringLiteral("Spring_2026"), {}},
            {QStringLiteral("Import from /home/ana/contacts.csv"), {}},
            {QStringLiteral("100 %"), {}},
            // A campaign's generated identifier, which the support toolbox shows.
            {QStringLiteral("I2Y_wNcBS4y7EWO3K4ZjCw"), {}},
            {QStringLiteral("LpFIoqoFRVWXRDv1kk_IEA"), {}},
            {QStringLiteral("UcCampHtml_FullScreen"), QStringLiteral("a strings-table key")},
            {QStringLiteral(" DynGridActions_Default "), QStringLiteral("a strings-table key")},
            // A key of the table whose shape reads like a person's word.
            {QStringLiteral("Menu_Close"), QStringLiteral("a strings-table key")},
            {QStringLiteral("/FileLocation"), QStringLiteral("a placeholder path")},
            {QStringLiteral("Sent on %2"), QStringLiteral("an unfilled placeholder")},
        };
        for (const auto& test : cases)
            QCOMPARE(unfinishedTextReason(test.text), test.why);
    }
};

// Makes the main function that runs the test object. The classes with Q_OBJECT are defined in this
// source, so the moc file has to be included after them for their meta-objects to be built.
QTEST_MAIN(ShownTextsTest)
#include "tst_ShownTexts.moc"
