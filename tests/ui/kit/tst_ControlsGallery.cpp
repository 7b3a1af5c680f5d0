// The kit's text buttons, choice controls and drawn views in one panel, grabbed to PNG so
// that a person can look at them.
#include "graphics/ColorSystem.h"
#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/ColouredButtonCells.h"
#include "ui/kit/CustomButtonView.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ImageButtonCells.h"
#include "ui/kit/MaskingView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/ScrollButtonCell.h"
#include "ui/kit/Separators.h"
#include "ui/kit/TextLinkButtonCell.h"

#include "KitPixels.h"
#include "ScreenGrab.h"

#include <QLabel>
#include <QTest>

using namespace KitPixels;

namespace {

// Makes a button with the given cell type. The parent owns the button and the button owns the
// cell, so the pointer handed out through cellOut is only borrowed and must not be deleted.
template <class Cell>
PointingHandCursorButton* button(QWidget* parent, const QString& title, int titleStyle, Cell** cellOut = nullptr)
{
    auto* result = new PointingHandCursorButton(parent);
    auto cell = std::make_unique<Cell>();
    // The raw pointer has to be taken before setCell(), because the move leaves the local
    // unique_ptr empty.
    if (cellOut)
        *cellOut = cell.get();
    result->setCell(std::move(cell));
    // With an empty title no styled text is set and titleStyle is not used, which is why the
    // icon-only cells below can pass 0.
    if (!title.isEmpty())
        result->setAttributedTitle(FontManager::styledText(title, titleStyle));
    return result;
}

// One row of buttons, one per state, with captions.
template <class Cell>
void stateRow(QWidget* panel, int y, const QString& title, int style, const QString& name, bool withFocus,
              PointingHandCursorButton** focused)
{
    // The position in this list is the state: the tests on i below rely on 1 being hover, 2
    // pressed, 3 focused and 4 disabled. Reordering the names alone would put wrong captions under
    // the buttons.
    const QStringList states = {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("pressed"),
                                QStringLiteral("focused"), QStringLiteral("disabled")};
    for (int i = 0; i < states.size(); ++i) {
        // A skipped focus cell leaves a gap, since x depends on i, so the disabled buttons of all
        // rows still line up. In that case *focused is not written.
        if (i == 3 && !withFocus)
            continue;
        Cell* cell = nullptr;
        PointingHandCursorButton* b = button<Cell>(panel, title, style, &cell);
        // Buttons start at 10, 140, 270, 400 and 530, with 12 points between neighbours.
        b->setGeometry(10 + i * 130, y, 118, 30);
        // Hover is set straight on the cell, so the picture does not depend on where the mouse
        // pointer is.
        if (i == 1)
            cell->setMouseInside(true);
        if (i == 2)
            b->setDown(true);
        // This only makes the button able to take focus. The focus itself is given in
        // grabControls() once the window is active.
        if (i == 3) {
            b->setFocusPolicy(Qt::StrongFocus);
            *focused = b;
        }
        if (i == 4)
            b->setEnabled(false);
        // The caption starts 2 points below the 30-point button and ends at y + 46, which fits the
        // spacing of 50 between rows.
        caption(name + QStringLiteral(" ") + states[i], panel, QRect(b->x(), y + 32, 118, 14));
    }
}

} // namespace

// The test passes when focus arrives and a PNG of the right size is written. Whether the controls
// look right is left to the person who opens the picture.
class TestControlsGallery : public QObject
{
    Q_OBJECT

private slots:
    void grabControls();
};

// Everything is placed by fixed coordinates on one panel, with no layout. A new control needs a
// free spot inside 820 by 600, and its caption needs one too.
void TestControlsGallery::grabControls()
{
    // The panel lives on the stack and is the parent of the widgets created on it, so they are
    // destroyed with it and nothing here is deleted by hand.
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, QColor(238, 238, 238));
    panel.setPalette(palette);
    panel.resize(820, 600);

    // Filled in by the orange row, the only one called with withFocus set. The other rows pass
    // unused, which stays null.
    PointingHandCursorButton* focusedOrange = nullptr;
    PointingHandCursorButton* unused = nullptr;
    stateRow<WhiteButtonCell>(&panel, 10, QStringLiteral("Annuler"), 240, QStringLiteral("white"), false, &unused);
    stateRow<OrangeButtonCell>(&panel, 60, QStringLiteral("Envoyer"), 52, QStringLiteral("orange"), true,
                               &focusedOrange);
    stateRow<BigOrangeButtonCell>(&panel, 110, QStringLiteral("Créer"), 52, QStringLiteral("big"), false, &unused);
    stateRow<CenteredWhiteButtonCell>(&panel, 160, QStringLiteral("Fermer"), 240, QStringLiteral("centred"), false,
                                      &unused);

    // Drop-down cells.
    ScrollButtonCell* scrollCell = nullptr;
    // The cell type is deduced from scrollCell but also named here, so the two have to agree. The
    // pointer is needed for the right title, which is set on the cell and not on the button.
    auto* scroll = button<ScrollButtonCell>(&panel, QStringLiteral("Listes"), 240, &scrollCell);
    scroll->setGeometry(10, 220, 200, 30);
    scrollCell->setRightTitle(FontManager::styledText(QStringLiteral("12 540 contacts"), 253));
    caption(QStringLiteral("scroll + right title"), &panel, QRect(10, 252, 200, 14));
    ScrollButtonCell* hoverCell = nullptr;
    auto* scrollHover = button<ScrollButtonCell>(&panel, QStringLiteral("Trier par date"), 240, &hoverCell);
    scrollHover->setGeometry(220, 220, 160, 30);
    // Both flags are set by hand, so the hover arrow can be shown without a real mouse over the
    // button.
    hoverCell->setMouseHoverArrowON(true);
    hoverCell->setDidMouseHover(true);
    caption(QStringLiteral("scroll, hover arrow"), &panel, QRect(220, 252, 160, 14));
    auto* link = button<TextLinkButtonCell>(&panel, QStringLiteral("Mot de passe oublié ?"), 240);
    link->setBordered(false);
    link->setGeometry(390, 220, 170, 30);
    caption(QStringLiteral("text link"), &panel, QRect(390, 252, 170, 14));
    // An empty title is passed, so this button and the select-all one show only what their cells
    // draw.
    auto* info = button<InfoButtonCell>(&panel, QString(), 0);
    info->setGeometry(580, 227, 16, 16);
    auto* selectAll = button<SelectAllButtonCell>(&panel, QString(), 0);
    selectAll->setGeometry(610, 227, 24, 16);
    caption(QStringLiteral("info, select all"), &panel, QRect(560, 252, 100, 14));
    // The two halves meet exactly: the left one ends at 670 + 70 = 740, where the right one
    // starts. The left half is switched on and also gets a different title style from the right.
    auto* filterLeft = button<FilterLeftSegButtCell>(&panel, QStringLiteral("Tous"), 52);
    filterLeft->setGeometry(670, 224, 70, 22);
    filterLeft->setState(true);
    auto* filterRight = button<FilterRightSegButtCell>(&panel, QStringLiteral("Actifs"), 240);
    filterRight->setGeometry(740, 224, 70, 22);
    caption(QStringLiteral("filter switch"), &panel, QRect(670, 252, 140, 14));

    // Choice controls.
    const QList<std::pair<bool, bool>> choiceStates = {{false, true}, {true, true}, {true, false}, {false, false}};
    // In each pair the first value is on or off and the second is enabled or not. One pass places
    // a radio button and a check box, so both go through the same states, except at the last
    // index.
    for (int i = 0; i < choiceStates.size(); ++i) {
        auto* radio = button<RadioButtonCell>(&panel, QStringLiteral("Option %1").arg(i + 1), 240);
        radio->setGeometry(10 + i * 100, 280, 95, 22);
        radio->setState(choiceStates[i].first);
        radio->setEnabled(choiceStates[i].second);
        CheckBoxButtonCell* boxCell = nullptr;
        auto* box = button<CheckBoxButtonCell>(&panel, QStringLiteral("Case %1").arg(i + 1), 240, &boxCell);
        // The radio buttons take x from 10 to 405 and the check boxes from 420 to 815, so four of
        // each just fit the panel width of 820.
        box->setGeometry(420 + i * 100, 280, 95, 22);
        box->setState(choiceStates[i].first);
        box->setEnabled(choiceStates[i].second);
        // The last pair has just disabled this check box. It is enabled again to show the focus
        // background, while the radio button of the same index stays off and disabled, as the two
        // captions say.
        if (i == 3) {
            box->setEnabled(true);
            boxCell->setFocusOn(true);
        }
    }
    caption(QStringLiteral("radio: off, on, on disabled, off disabled"), &panel, QRect(10, 304, 400, 14));
    caption(QStringLiteral("check box: off, on, on disabled, focus background"), &panel, QRect(420, 304, 400, 14));

    // Designable button view.
    auto* designed = new CustomButtonView(&panel);
    designed->setGeometry(10, 330, 60, 30);
    // The properties are given by name, as a designer file would give them, and setUpAfterLoad()
    // comes afterwards so that it finds all of them in place.
    designed->setValuesForKeys({{QStringLiteral("localizedString"), QStringLiteral("Ajouter une liste")},
                                {QStringLiteral("fontSize"), 13.0},
                                {QStringLiteral("bold"), true},
                                {QStringLiteral("fontColor"), QColor(Qt::white)},
                                {QStringLiteral("textAlignment"), 2},
                                {QStringLiteral("backgroundColor"), ColorSystem::orangeCorpColor()},
                                {QStringLiteral("gradientColorON"), true},
                                {QStringLiteral("gradientColorStart"), QColor(255, 120, 40)},
                                {QStringLiteral("gradientColorEnd"), ColorSystem::orangeCorpColor()},
                                {QStringLiteral("cornerRadius"), 4.0},
                                {QStringLiteral("borderWidth"), 1.0},
                                {QStringLiteral("borderColor"), QColor(216, 102, 19)}});
    designed->setUpAfterLoad();
    caption(QStringLiteral("designed button (title + 10)"), &panel, QRect(10, 362, 200, 14));

    // Drawn views.
    auto* horizontal = new HorizontalSeparator(&panel);
    horizontal->setGeometry(230, 330, 150, 10);
    auto* shadowed = new HorizontalSeparator(&panel);
    shadowed->setShadowON(true);
    shadowed->setColor(QColor(180, 180, 180));
    shadowed->setGeometry(230, 345, 150, 10);
    auto* vertical = new VerticalSeparator(&panel);
    vertical->setGeometry(390, 330, 10, 30);
    caption(QStringLiteral("separators"), &panel, QRect(230, 362, 170, 14));

    auto* progress = new ProgressBarView(&panel);
    progress->setGeometry(420, 335, 180, 10);
    progress->setStartColor(QColor(119, 196, 0));
    progress->setEndColor(QColor(73, 131, 0));
    progress->setProgressValue(0.5f);
    caption(QStringLiteral("progress 0.5"), &panel, QRect(420, 362, 180, 14));

    auto* stars = new StarPanel3(&panel);
    stars->setGeometry(620, 330, 96, 26);
    stars->set();
    stars->setScore(2);
    caption(QStringLiteral("stars, score 2"), &panel, QRect(620, 362, 100, 14));

    auto* box = new OpenableView(&panel);
    box->setGeometry(10, 390, 240, 150);
    box->setIsArrowed(true);
    box->setIsOpen(true);
    // Unlike the other widgets, the search view is created without a parent; it reaches the panel
    // only through setInnerView().
    auto* inner = new QV_SearchView;
    box->setInnerView(inner);
    caption(QStringLiteral("openable box, open, search view inside"), &panel, QRect(10, 542, 240, 14));

    auto* white = new WhiteListPanel(&panel);
    white->setGeometry(270, 390, 120, 70);
    auto* grey = new GreyListPanel(&panel);
    grey->setGeometry(400, 390, 120, 70);
    caption(QStringLiteral("list panels"), &panel, QRect(270, 462, 250, 14));

    auto* covered = button<OrangeButtonCell>(&panel, QStringLiteral("Sous le masque"), 52);
    covered->setGeometry(550, 400, 150, 30);
    // Siblings created later lie on top, so the mask has to be made after the button it covers.
    // Its rectangle reaches 10 points beyond the button on each side: 540 to 710 around 550 to
    // 700, and 390 to 440 around 400 to 430.
    auto* mask = new MaskingView(&panel);
    mask->setGeometry(540, 390, 170, 50);
    auto* glass = new Glass(&panel);
    glass->setGeometry(720, 390, 90, 50);
    caption(QStringLiteral("mask over a button, glass"), &panel, QRect(540, 442, 270, 14));

    panel.show();
    // A widget gets keyboard focus only in an active window, so the focus call must wait for this.
    // On a platform that never activates the window the test fails here.
    QVERIFY(QTest::qWaitForWindowActive(&panel));
    focusedOrange->setFocus();
    // Focus may arrive through the event loop, so this polls instead of checking once. Grabbing
    // earlier could show the orange button without its focused look.
    QTRY_VERIFY(focusedOrange->hasFocus());

    const QString path = grabScreen(&panel, QStringLiteral("ui_kit_controls"));
    QVERIFY(!path.isEmpty());
    // Reads the file back from disk. An unreadable PNG gives a null image of size 0 by 0, so it
    // fails here as well as one that is not 820 by 600.
    QCOMPARE(QImage(path).size(), panel.size());
}

QTEST_MAIN(TestControlsGallery)
#include "tst_ControlsGallery.moc"
