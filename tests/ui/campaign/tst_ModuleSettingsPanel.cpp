// The module settings panel over a real builder document: reading a module's frame,
// the inner spacing, border and line spacing written and clamped, the colours with their
// hand-set markers, hiding on mobile, and the colour kind kept from one module to the next.
#include "DesignPanelFixture.h"
#include "ScreenGrab.h"

#include "ui/campaign/builder/design/ModuleModuleEditionViewController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

using namespace designfixture;

namespace {

// Two modules that differ where the panel reads. m1 has two columns with paddings of 4px and 12px,
// a dashed 3px border and no line height. m2 has a line height but no border width, and its cell
// has neither the column class nor a padding. The expected values in the tests come from these
// styles, so a change here must be carried over there.
QString document()
{
    return QStringLiteral(
        "<html><head><style></style></head><body>"
        "<table id=\"table_global\" width=\"600\"><tr><td id=\"content_global\">"
        "<div class=\"module special\" id=\"m1\"><table class=\"contenuModule\" id=\"cm1\" "
        "style=\"border-width:3px;border-style:dashed;background-color:#112233;border-color:#445566\"><tr>"
        "<td class=\"colone\" id=\"c1\" style=\"padding:4px\">one</td>"
        "<td class=\"colone\" id=\"c2\" style=\"padding:12px\">two</td></tr></table></div>"
        "<div class=\"module\" id=\"m2\"><table class=\"contenuModule\" id=\"cm2\" "
        "style=\"line-height:22px;background-color:#ABCDEF;border-color:#FEDCBA\"><tr>"
        "<td id=\"c3\">three</td></tr></table></div>"
        "</td></tr></table></body></html>");
}

} // namespace

// Each test gets a fresh document and panel from init(), loads a module with edit(), changes it
// through the model or the panel, then calls settle() before it looks at the document.
class tst_ModuleSettingsPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    ModuleModuleEditionViewController* m_panel = nullptr;

    ModuleSettingsModel* model() const { return m_panel->model(); }
    // Waits up to 30 seconds for the model to go idle, then flushes the fixture. Returns false if
    // the model was still busy, so callers wrap it in QVERIFY.
    bool settle()
    {
        const bool done = QTest::qWaitFor([this] { return !model()->isBusy(); }, 30000);
        m_fixture->flush();
        return done;
    }
    // Loading is asynchronous: the model's values belong to the new module once this has returned
    // true.
    bool edit(const QString& moduleId)
    {
        m_panel->editElement(moduleId, false, false);
        return settle();
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        QVERIFY(m_fixture->open(document()));
        m_panel = new ModuleModuleEditionViewController(m_fixture->context, m_fixture->window.get());
        m_panel->setGeometry(730, 10, 402, 780);
        m_panel->show();
    }
    void cleanup()
    {
        // The panel was built on the fixture's context and window, so the pointer is dropped
        // before they go.
        m_panel = nullptr;
        m_fixture.reset();
    }

    void readsTheModule()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        // The columns hold 4px and 12px, and the single field shows 12, not the first column's 4.
        QCOMPARE(model()->paddingValue(), 12);
        QCOMPARE(model()->borderValue(), 3);
        // No line height is set on cm1, so this is the value shown in its absence.
        QCOMPARE(model()->lineSpacingValue(), 16);
        QCOMPARE(model()->pickerColour(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(m_panel->paddingField()->value(), 12);
        QVERIFY(!m_panel->mobileVisibilityButton()->isChecked());
        QVERIFY(edit(QStringLiteral("m2")));
        // cm2 has no border width: the field goes to 0 and does not keep the 3 of m1, unlike the
        // padding below.
        QCOMPARE(model()->borderValue(), 0);
        QCOMPARE(model()->lineSpacingValue(), 22);
        // No column padding: the previous value stays.
        QCOMPARE(model()->paddingValue(), 12);
    }

    void valuesAreWrittenAndClamped()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        // 12 is already the value shown, yet it must still be written: c1 goes from 4px to 12px,
        // which evens out the columns.
        model()->setPadding(12);
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("c1"), QStringLiteral("padding")), QStringLiteral("12px"));
        QVERIFY(edit(QStringLiteral("m1")));
        QCOMPARE(model()->paddingValue(), 12);

        // Any border write also sets the style, even at width 0: the dashed border of cm1 becomes
        // solid.
        model()->setBorder(0);
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("border-width")), QStringLiteral("0px"));
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("border-style")), QStringLiteral("solid"));

        // One step above each upper limit: 31 is written as 30px, 11 as 10px and 51 as 50px. The
        // three edits are made in a row, without settling in between, and all must reach the
        // document.
        model()->setPadding(31);
        model()->setBorder(11);
        model()->setLineSpacing(51);
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("c2"), QStringLiteral("padding")), QStringLiteral("30px"));
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("border-width")), QStringLiteral("10px"));
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("line-height")), QStringLiteral("50px"));
        // The field shows the clamped value too, not the 51 that was asked for.
        QCOMPARE(m_panel->lineSpacingField()->value(), 50);
    }

    void noColourRemovesItAndMarksIt()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        // No kind has been chosen yet, so this acts on the background. The style goes away, and
        // the marker attribute records that it was set by hand.
        m_panel->noColorHasBeenSelected();
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("background-color")), QString());
        QCOMPARE(m_fixture->attribute(QStringLiteral("cm1"), QStringLiteral("customBackgroundColor")),
                 QStringLiteral("true"));
        QVERIFY(!model()->swatch(ModuleSettingsModel::Background).isValid());

        // Sends the next colour to the border instead of the background. It is written in decimal:
        // 0x20, 0xA0, 0x40 becomes rgb(32, 160, 64).
        model()->chooseElement(ModuleSettingsModel::Border);
        m_panel->colorHasBeenSelected(QColor(0x20, 0xA0, 0x40));
        QVERIFY(settle());
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("border-color")),
                 QStringLiteral("rgb(32, 160, 64)"));
        QCOMPARE(m_fixture->attribute(QStringLiteral("cm1"), QStringLiteral("customBorderColor")),
                 QStringLiteral("true"));
    }

    void pickerShowsTheChosenKindOnTheNextModule()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        model()->chooseElement(ModuleSettingsModel::Border);
        QCOMPARE(model()->pickerColour(), QColor(0x44, 0x55, 0x66));
        QVERIFY(edit(QStringLiteral("m2")));
        // Index 1 is the border entry. The choice outlives the change of module, so the picker
        // shows the border colour of m2, #FEDCBA, and not its background, #ABCDEF.
        QCOMPARE(m_panel->colorElementSelector()->currentIndex(), 1);
        QCOMPARE(model()->pickerColour(), QColor(0xFE, 0xDC, 0xBA));
    }

    void hidingOnMobileKeepsOtherClasses()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        model()->setHideMobile(true);
        QVERIFY(settle());
        QCOMPARE(m_fixture->attribute(QStringLiteral("m1"), QStringLiteral("class")),
                 QStringLiteral("module special mobilehiddenmodule"));
        // Loading the module again makes the button's state come from the class just written, not
        // from what the model remembered.
        QVERIFY(edit(QStringLiteral("m1")));
        QVERIFY(m_panel->mobileVisibilityButton()->isChecked());
        // Showing the module again takes off the added class alone, so the attribute returns to
        // its exact first text.
        model()->setHideMobile(false);
        QVERIFY(settle());
        QCOMPARE(m_fixture->attribute(QStringLiteral("m1"), QStringLiteral("class")), QStringLiteral("module special"));
    }

    void anUnknownModuleChangesNothing()
    {
        // An id absent from the document still ends the load normally, so edit() returns true.
        QVERIFY(edit(QStringLiteral("nowhere")));
        model()->setBorder(4);
        model()->setHideMobile(true);
        QVERIFY(settle());
        // The edit stays in the panel, whose field shows 4, while cm1 keeps its 3px.
        QCOMPARE(m_panel->borderField()->value(), 4);
        QCOMPARE(m_fixture->style(QStringLiteral("cm1"), QStringLiteral("border-width")), QStringLiteral("3px"));
    }

    void picture()
    {
        QVERIFY(edit(QStringLiteral("m1")));
        QVERIFY(!grabScreen(m_panel, QStringLiteral("module_settings_panel")).isEmpty());
    }
};

QTEST_MAIN(tst_ModuleSettingsPanel)
#include "tst_ModuleSettingsPanel.moc"
