// The global settings panel over a real builder document: the numeric design values and
// their limits, the widths laid out again (structure and module tables, images that do not
// float with their final files), centring, and the font menus.
#include "DesignPanelFixture.h"
#include "ScreenGrab.h"

#include "ui/campaign/builder/design/DesignLayout.h"
#include "ui/campaign/builder/design/GlobalSettingsModel.h"
#include "ui/campaign/builder/design/ModuleEditionView.h"
#include "ui/web/WebBridge.h"

#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QSpinBox>
#include <QTest>

using namespace designfixture;

namespace {

// Desk 600, main container border 1, module spacing 10. Module m1 has a 2px border and a
// half-width table with an image; module m2 a full-width column padded 39px with two
// images whose edited files are 800 and 300 pixels wide.
QString document()
{
    // The tests find nodes by these ids, so an id changed here breaks the lookups below. The
    // starting values differ from the expected ones where a layout has to show: n2 starts at 560
    // and must reach 578, and x1 and x2 start with no width at all.
    return QStringLiteral(
        "<html><head><style></style></head><body style=\"margin:0\">"
        "<table id=\"conteneur\" width=\"600\"><tr><td id=\"tdConteneur\" style=\"padding:20px\">"
        "<table id=\"table_global\" width=\"600\"><tr><td id=\"content_global\" "
        "style=\"padding:10px 10px 0px;border:1px solid #000000\">"
        "<table class=\"table_niveau2\" id=\"n2\" width=\"560\"><tr><td>"
        "<div class=\"module\" id=\"m1\"><table class=\"contenuModule\" id=\"cm1\" "
        "style=\"border-width:2px;border-style:solid\"><tr><td>"
        "<table class=\"table_x2\" id=\"x2\"><tr><td class=\"colone\" id=\"col1\" style=\"padding:0px\">"
        "<div class=\"editContenu\" id=\"t1\" style=\"font-family:Georgia;font-size:18px\">Hello "
        "<span style=\"font-family:Verdana\">x<b>y</b>z</span> <a id=\"a1\" href=\"#\">link</a></div>"
        "<span class=\"editBouton\" id=\"b1\">Go</span>"
        "</td></tr></table></td></tr></table></div>"
        "<div class=\"module\" id=\"m2\"><table class=\"contenuModule\" id=\"cm2\" style=\"border-width:0px\"><tr><td>"
        "<table class=\"table_x1\" id=\"x1\"><tr><td class=\"colone\" id=\"col2\" style=\"padding:39px\">"
        "<div class=\"editImage\" id=\"z2\"><img class=\"img_table_x1\" id=\"wide\" src=\"obj-w-wide.png\"></div>"
        "<div class=\"editImage\" id=\"z3\"><img class=\"img_table_x1\" id=\"narrow\" src=\"obj-n-narrow.png\"></div>"
        "</td></tr></table></td></tr></table></div>"
        "</td></tr></table>"
        "<table class=\"PaddingBottomModule\" id=\"pb\" height=\"10\"><tr><td id=\"pbcell\">&nbsp;</td></tr></table>"
        "</td></tr></table></td></tr></table></body></html>");
}

} // namespace

// Each test gets a fresh document and panel from init(), changes values through the panel's model,
// waits in settle(), then reads the result back from the document, the settings or the files on
// disk.
class tst_GlobalSettingsPanel : public QObject
{
    Q_OBJECT

private:
    // Remade for each test and each data row, so settings and document changes do not leak from
    // one to the next.
    std::unique_ptr<Fixture> m_fixture;
    // Not owned here: nothing in this class deletes it, and cleanup() drops the pointer before it
    // destroys the fixture that holds the window the panel was built with.
    ModuleEditionView* m_panel = nullptr;

    // Reads through m_panel, so it may be called only between init() and cleanup().
    GlobalSettingsModel* model() const { return m_panel->model(); }
    // Call it after a change and before reading the document. The flush runs even after a timeout,
    // and the false returned then makes the caller's QVERIFY fail at that point.
    bool settle()
    {
        // qWaitFor keeps the event loop running while it polls, which lets work that is finished
        // by events come to its end. It gives up after 30 seconds.
        const bool done = QTest::qWaitFor([this] { return !model()->isBusy(); }, 30000);
        m_fixture->flush();
        return done;
    }

private slots:
    // The order counts: the document is opened first, then the settings are written, and only then
    // is the panel built, so it starts from these values. A QVERIFY that fails here makes Qt Test
    // skip the test function itself.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        // The edited files and the final pictures the document shows.
        QVERIFY(m_fixture->open(document(), [](const QString& work) {
            // Each picture is written twice under one name: the edited file in ModifiedImages and
            // the final file beside the document. Both start at the same size, so a final file of
            // another size shows that the layout rewrote it.
            QImage(800, 400, QImage::Format_RGB32).save(work + QStringLiteral("/ModifiedImages/obj-w-wide.png"));
            QImage(800, 400, QImage::Format_RGB32).save(work + QStringLiteral("/obj-w-wide.png"));
            QImage(300, 150, QImage::Format_RGB32).save(work + QStringLiteral("/ModifiedImages/obj-n-narrow.png"));
            QImage(300, 150, QImage::Format_RGB32).save(work + QStringLiteral("/obj-n-narrow.png"));
        }));
        // The width arithmetic in widthsAreLaidOutAgain() rests on these numbers: 600 wide, a
        // border of 1 and a spacing of 10.
        m_fixture->settings->setParameter(QStringLiteral("DeskWidth"), 600);
        m_fixture->settings->setParameter(QStringLiteral("BorderTemplate"), 1);
        m_fixture->settings->setParameter(QStringLiteral("PaddingModules"), 10);
        // An invalid QVariant stands for a line height that was never set, which is the case where
        // the default of 16 has to appear.
        m_fixture->settings->setParameter(QStringLiteral("LineHeight"), QVariant());
        m_fixture->settings->setParameter(QStringLiteral("AlignCenter"), false);
        m_panel = new ModuleEditionView(m_fixture->context, m_fixture->window.get());
        m_panel->setGeometry(730, 10, 402, 780);
        m_panel->show();
    }
    void cleanup()
    {
        // Cleared first so that no pointer to the panel outlives the fixture's window.
        m_panel = nullptr;
        m_fixture.reset();
    }

    void fillsFromSettingsWithDefaultLineHeight()
    {
        // Loads the model from the settings written by init(); the comparisons below follow from
        // that call.
        model()->setOriginalValues();
        QCOMPARE(model()->value(GlobalSettingsModel::GlobalWidth), 600);
        QCOMPARE(model()->value(GlobalSettingsModel::ModuleSpacing), 10);
        QCOMPARE(model()->value(GlobalSettingsModel::LineSpacing), 16);
        // The default is written back to the settings as well as shown in the model: LineHeight
        // was unset before the call and reads 16 after it.
        QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("LineHeight")).toInt(), 16);
        QCOMPARE(m_panel->field(GlobalSettingsModel::GlobalWidth)->value(), 600);
    }

    void widthsAreLaidOutAgain()
    {
        // One step of the module spacing lays the whole document out from the settings.
        model()->setValue(GlobalSettingsModel::ModuleSpacing, 10);
        // The new widths arrive after setValue() has returned, so nothing may be read before the
        // model is idle again.
        QVERIFY(settle());
        // 600 less the container border on both sides (2 × 1) and the spacing on both sides (2 ×
        // 10) leaves 578.
        QCOMPARE(m_fixture->attribute(QStringLiteral("n2"), QStringLiteral("width")), QStringLiteral("578"));
        // Module m1 has a 2px border on each side: 578 − 4 = 574, and half of that is 287.
        QCOMPARE(m_fixture->attribute(QStringLiteral("x2"), QStringLiteral("width")), QStringLiteral("287"));
        // Module m2 has no border and one column, so its table takes the whole 578.
        QCOMPARE(m_fixture->attribute(QStringLiteral("x1"), QStringLiteral("width")), QStringLiteral("578"));
        QCOMPARE(m_fixture->attribute(QStringLiteral("pb"), QStringLiteral("height")), QStringLiteral("10"));
        // The height attribute was 10 in the document already; the line-height of the cell was not
        // there, so this is the value that proves the spacer was laid out.
        QCOMPARE(m_fixture->style(QStringLiteral("pbcell"), QStringLiteral("line-height")), QStringLiteral("10px"));

        // The 800-pixel image shown 500 wide gets a final file 500 wide, proportionally.
        QCOMPARE(m_fixture->attribute(QStringLiteral("wide"), QStringLiteral("width")), QStringLiteral("500"));
        // The column is padded 39px on each side, 578 − 78 = 500, and 800 × 400 scaled to that
        // width is 500 × 250. The size is read from the file itself, not from the document.
        QCOMPARE(QImageReader(m_fixture->work + QStringLiteral("/obj-w-wide.png")).size(), QSize(500, 250));
        QCOMPARE(m_fixture->attribute(QStringLiteral("wide"), QStringLiteral("height")), QStringLiteral("250"));
        // Only the start is compared, because the value after rand= is not known to the test.
        QVERIFY(m_fixture->attribute(QStringLiteral("wide"), QStringLiteral("src"))
                    .startsWith(QStringLiteral("obj-w-wide.png?rand=")));
        // The 300-pixel one is not rewritten; its height follows the box.
        QCOMPARE(QImageReader(m_fixture->work + QStringLiteral("/obj-n-narrow.png")).size(), QSize(300, 150));
        // The box is 500 wide, so a 300 × 150 picture shown in it is 150 × 500 / 300 = 250 high,
        // while its file keeps its own size.
        QCOMPARE(m_fixture->attribute(QStringLiteral("narrow"), QStringLiteral("height")), QStringLiteral("250"));

        // Laid out again at the same width, no file is written again.
        QSignalSpy laidOut(model()->layout(), &DesignLayout::laidOut);
        // The spy was made after the first layout, so it counts this one alone. Removing the
        // border changes m1 but leaves the image column of m2 at 500, hence the expected 0 in the
        // signal's first argument.
        model()->setValue(GlobalSettingsModel::ModulesBorder, 0);
        QVERIFY(settle());
        QCOMPARE(laidOut.count(), 1);
        QCOMPARE(laidOut.first().first().toInt(), 0);
    }

    void numericValuesAreClampedAndWritten_data()
    {
        // The field travels as an int, because the column is declared as int, and is cast back to
        // the enum in the test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::newRow("width below 400") << int(GlobalSettingsModel::GlobalWidth) << "300" << 400;
        QTest::newRow("width above 1400") << int(GlobalSettingsModel::GlobalWidth) << "2000" << 1400;
        QTest::newRow("spacing above 20") << int(GlobalSettingsModel::ModuleSpacing) << "25" << 20;
        // A value inside the limits has to pass through unchanged: 12 typed, 12 kept.
        QTest::newRow("exterior") << int(GlobalSettingsModel::ExteriorSpace) << "12" << 12;
        QTest::newRow("container border above 10") << int(GlobalSettingsModel::MainContainerBorder) << "11" << 10;
        QTest::newRow("line spacing above 50") << int(GlobalSettingsModel::LineSpacing) << "51" << 50;
        // Text that is no number is dropped whole, not read as 1: the value stays at the 16 that
        // setOriginalValues() loaded.
        QTest::newRow("not a number") << int(GlobalSettingsModel::LineSpacing) << "1x" << 16;
    }
    void numericValuesAreClampedAndWritten()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, kept);
        // Loaded first so that a refused entry has a known value to stay at.
        model()->setOriginalValues();
        model()->setTypedValue(GlobalSettingsModel::Field(field), typed);
        QVERIFY(settle());
        QCOMPARE(model()->value(GlobalSettingsModel::Field(field)), kept);
        // The spin box has to show the corrected number too: with 2000 typed it reads 1400, like
        // the model.
        QCOMPARE(m_panel->field(GlobalSettingsModel::Field(field))->value(), kept);
        const QString px = QStringLiteral("%1px").arg(kept);
        switch (field) {
        case GlobalSettingsModel::GlobalWidth:
            // init() turned centring off, so the inner table and the outer container both take the
            // new width. centringLeavesTheContainerWidth() covers the other case.
            QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("DeskWidth")).toInt(), kept);
            QCOMPARE(m_fixture->attribute(QStringLiteral("table_global"), QStringLiteral("width")),
                     QString::number(kept));
            QCOMPARE(m_fixture->attribute(QStringLiteral("conteneur"), QStringLiteral("width")), QString::number(kept));
            break;
        case GlobalSettingsModel::ModuleSpacing:
            // The spacing goes to the sides of the cell, but its bottom padding stays at 0px.
            QCOMPARE(m_fixture->style(QStringLiteral("content_global"), QStringLiteral("padding-left")), px);
            QCOMPARE(m_fixture->style(QStringLiteral("content_global"), QStringLiteral("padding-bottom")),
                     QStringLiteral("0px"));
            break;
        case GlobalSettingsModel::ExteriorSpace:
            // Unlike the module spacing, the exterior space applies to the bottom as well.
            QCOMPARE(m_fixture->style(QStringLiteral("tdConteneur"), QStringLiteral("padding-bottom")), px);
            break;
        case GlobalSettingsModel::MainContainerBorder:
            QCOMPARE(m_fixture->style(QStringLiteral("content_global"), QStringLiteral("border-width")), px);
            QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("BorderTemplate")).toInt(), kept);
            break;
        case GlobalSettingsModel::LineSpacing:
            // A kept value of 16 is the refused entry, where no line height was applied to the
            // module. The setting is still compared, since the default was written to it on
            // loading.
            if (kept != 16)
                QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("line-height")), px);
            QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("LineHeight")).toInt(), kept);
            break;
        }
    }

    void centringLeavesTheContainerWidth()
    {
        model()->setOriginalValues();
        // Centring is on before the width changes, so the new width meets a container that is
        // already centred.
        model()->setAlignmentCentered(true);
        model()->setValue(GlobalSettingsModel::GlobalWidth, 700);
        QVERIFY(settle());
        QCOMPARE(m_fixture->attribute(QStringLiteral("table_global"), QStringLiteral("width")), QStringLiteral("700"));
        // The attribute keeps the document's 600 although the width is now 700; while centred, the
        // container is sized by its style of 100%.
        QCOMPARE(m_fixture->attribute(QStringLiteral("conteneur"), QStringLiteral("width")), QStringLiteral("600"));
        QCOMPARE(m_fixture->style(QStringLiteral("conteneur"), QStringLiteral("width")), QStringLiteral("100%"));
        model()->setAlignmentCentered(false);
        QVERIFY(settle());
        // The 700 chosen while centred reaches the container as soon as centring is turned off.
        QCOMPARE(m_fixture->style(QStringLiteral("conteneur"), QStringLiteral("width")), QStringLiteral("700px"));
        QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("AlignCenter")).toBool(), false);
    }

    void notAppliedResetsFontsToTheDefaults()
    {
        // Two values are seeded so that the reset has something to erase in both families of
        // settings, fonts and sizes.
        m_fixture->settings->setParameter(QStringLiteral("FontFamilyTexts"), QStringLiteral("Georgia"));
        m_fixture->settings->setParameter(QStringLiteral("FontSizeButtons"), QStringLiteral("24"));
        // Entry 0 of either target menu is the one that applies nothing, and choosing it triggers
        // the reset.
        model()->chooseFontTarget(0);
        model()->chooseSizeTarget(0);
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("t1"), QStringLiteral("font-family")), QStringLiteral("Arial"));
        QCOMPARE(m_fixture->style(QStringLiteral("b1"), QStringLiteral("font-family")), QStringLiteral("Arial"));
        QCOMPARE(m_fixture->style(QStringLiteral("a1"), QStringLiteral("font-family")), QStringLiteral("Arial"));
        // The default size depends on the element: 14px for texts and links, 11px for buttons.
        QCOMPARE(m_fixture->style(QStringLiteral("t1"), QStringLiteral("font-size")), QStringLiteral("14px"));
        QCOMPARE(m_fixture->style(QStringLiteral("b1"), QStringLiteral("font-size")), QStringLiteral("11px"));
        QCOMPARE(m_fixture->style(QStringLiteral("a1"), QStringLiteral("font-size")), QStringLiteral("14px"));
        // The settings end up empty instead of holding the default values. The name is passed to
        // QVERIFY2 so that a failure tells which one was left.
        for (const char* name : {"FontFamilyAllElements", "FontFamilyTexts", "FontFamilyButtons", "FontFamilyLinks",
                                 "FontSizeAllElements", "FontSizeTexts", "FontSizeButtons", "FontSizeLinks"})
            QVERIFY2(m_fixture->settings->getParameterWithName(QLatin1String(name)).toString().isEmpty(), name);
        QVERIFY(!m_panel->fontValueSelector()->isEnabled());
    }

    void familyOnTextsUnwrapsStyledSpans()
    {
        // Entry 2 targets the texts, and choosing it enables the value menu that entry 0 leaves
        // disabled.
        model()->chooseFontTarget(2);
        QVERIFY(m_panel->fontValueSelector()->isEnabled());
        model()->chooseFontValue(4); // Georgia
        QVERIFY(settle());
        // The Verdana span would override the new family, so it goes while its content stays in
        // place: the bold y and the link keep their own tags.
        QCOMPARE(m_fixture->innerHtml(QStringLiteral("t1")),
                 QStringLiteral("Hello x<b>y</b>z <a id=\"a1\" href=\"#\">link</a>"));
        QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("FontFamilyTexts")).toString(),
                 QStringLiteral("Georgia"));
        // The stored index is 1 although entry 2 was chosen, so the two numbers must not be taken
        // for one another.
        QCOMPARE(m_fixture->settings->getParameterWithName(QStringLiteral("SelectedItemPoliceIndex")).toInt(), 1);
    }

    void typedSizeIsCappedAt64()
    {
        // Entry 3 targets the buttons, which is why the result is read from b1.
        model()->chooseSizeTarget(3);
        model()->setTypedSize(QStringLiteral("90"));
        QVERIFY(settle());
        QCOMPARE(model()->sizeText(), QStringLiteral("64"));
        QCOMPARE(m_fixture->style(QStringLiteral("b1"), QStringLiteral("font-size")), QStringLiteral("64px"));
        model()->setTypedSize(QStringLiteral("13"));
        // 13 is accepted as a size but has no key in the menu of sizes, which -1 expresses.
        QCOMPARE(model()->sizeValueKey(), -1);
        model()->setTypedSize(QStringLiteral("abc"));
        // Text that is no number leaves the last accepted size, 13, in place.
        QCOMPARE(model()->sizeText(), QStringLiteral("13"));
    }

    void picture()
    {
        model()->setOriginalValues();
        model()->chooseFontTarget(1);
        QVERIFY(settle());
        // Checks only that a picture could be taken; its content is not compared with anything.
        QVERIFY(!grabScreen(m_panel, QStringLiteral("global_settings_panel")).isEmpty());
    }
};

// QTEST_MAIN creates the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_GlobalSettingsPanel)
#include "tst_GlobalSettingsPanel.moc"
