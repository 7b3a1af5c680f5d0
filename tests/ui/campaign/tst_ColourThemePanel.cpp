/*
 * Runs the colour panel's model over a small HTML message held in memory and reads the result back
 * from the document's tags and the settings. A theme, style or colour action rewrites inline
 * styles, marker attributes and settings together. When the document holds a hand-picked colour, a
 * theme or style change just raises a question and waits for the answer before touching the
 * document. Undo must bring document and settings back in step. The last test goes through the
 * real widget and takes its picture.
 */
#include "ScreenGrab.h"
#include "graphics/ModuleColorUtils.h"
#include "html/ThemeDocumentColours.h"
#include "ui/campaign/builder/ColourThemePanelModel.h"
#include "ui/campaign/builder/ModuleColorView.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

// The eight colours all differ, red-tinted in the first theme and green-tinted in the second, so a
// colour found in a tag tells both the theme and the slot it came from: #003300 can only be colour
// 3 of theme 2.
const QByteArray kThemes = R"(<Themes>
  <Theme ThemeID="1"><name>One</name><color1>#FFDD00</color1><color2>#220000</color2><color3>#330000</color3><color4>#FFEEEE</color4></Theme>
  <Theme ThemeID="2"><name>Two</name><color1>#DDFF00</color1><color2>#002200</color2><color3>#003300</color3><color4>#EEFFEE</color4></Theme>
</Themes>)";

// No style and no marker attribute at the start, so whatever the tests find was written by the
// model. One link sits in a text and one in a button, because the two take different colours; m2
// is empty, to show that a module is painted without content.
const QString kDocument = QStringLiteral(
    "<html><body><table><tr><td id=\"tdConteneur\"><div id=\"content_global\">"
    "<div class=\"contenuModule\" id=\"m1\"><div class=\"editContenu\" id=\"t1\"><p>Text <a id=\"l1\" "
    "href=\"#\">link</a></p></div>"
    "<div class=\"editBouton\" id=\"b1\"><a id=\"l2\" href=\"#\">Button</a></div></div>"
    "<div class=\"contenuModule\" id=\"m2\"></div></div>"
    "<p id=\"consultWebCopie\">web copy</p><p id=\"unsubscribe\">unsubscribe</p></td></tr></table></body></html>");

// The opening tag of the element with that identifier.
QString tagOf(const QString& html, const QString& id)
{
    // [^>]* cannot cross the end of a tag, so the match stays within one element and leaves out
    // its children. With no such element the result is an empty string, on which the checks for a
    // colour fail.
    const QRegularExpression tag(QStringLiteral("<[^>]*\\bid=\"%1\"[^>]*>").arg(id));
    return tag.match(html).captured(0);
}

// Everything the settings hold of the colours, as one text.
QString coloursOf(const WizardThemeColours& settings)
{
    // The star marks a hand-picked kind, so two settings with equal colours but different flags
    // give different texts. Style and theme identifier close the list: a comparison covers them
    // too.
    QStringList parts;
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind)
        parts << settings.rawValueAtIndex(kind) + (settings.customValueAtIndex(kind) ? u'*' : u' ');
    parts << QString::number(settings.style()) << QString::number(settings.themeID);
    return parts.join(u',');
}

// The model works on the settings and document through pointers to its neighbours here. They are
// declared before it and so destroyed after it; keep that order.
struct Panel
{
    Panel()
        : document(kDocument)
    {
        model.setThemes(WizardTheme::themesFromXml(kThemes));
        model.setSettings(&settings);
        model.setDocument(&document);
        // ThemeID 1 is row 0 of the list: rows count from 0, while these identifiers and the
        // styles count from 1.
        settings.themeID = 1;
        model.refreshValues();
    }
    QString html() const { return document.html(); }

    WizardThemeColours settings;
    HtmlThemeColourDocument document;
    ColourThemePanelModel model;
};

} // namespace

// Kinds are passed as bare indices: 3 is the module background, 5 the button background, 8 the
// module text and 9 the text of the web-copy and unsubscribe blocks.
class tst_ColourThemePanel : public QObject
{
    Q_OBJECT

private slots:
    void themeOnAnUnmarkedDocumentPaintsEveryKind();
    void handPickedKindIsKeptOrErasedByTheAnswer_data();
    void handPickedKindIsKeptOrErasedByTheAnswer();
    void termsTextPaintsBothTargetsAndMarksOnlyTheWebCopy();
    void styleChangeOnAPersonalisedDocumentAsksAndCancelRestoresTheButtons();
    void choosingAKindPersonalisesIt();
    void undoTakesBackOneActionAtATime_data();
    void undoTakesBackOneActionAtATime();
    void picture();
};

void tst_ColourThemePanel::themeOnAnUnmarkedDocumentPaintsEveryKind()
{
    Panel panel;
    QSignalSpy asked(&panel.model, &ColourThemePanelModel::askErase);
    // True means the theme was applied at once, with no question. Row 1 carries ThemeID 2, which
    // the settings must then hold.
    QVERIFY(panel.model.shouldSelectRow(1));
    QCOMPARE(asked.count(), 0);
    QCOMPARE(panel.model.selectedThemeIndex(), 1);
    QCOMPARE(panel.settings.themeID, 2);
    const QString html = panel.html();
    // Style 1: background colour 4, module background colour 2, buttons colour 1.
    QVERIFY(tagOf(html, "tdConteneur").contains("background-color: #EEFFEE"));
    QVERIFY(tagOf(html, "content_global").contains("background-color: #002200"));
    // The border takes colour 3 of the theme, while the fill of the same element takes colour 2.
    QVERIFY(tagOf(html, "content_global").contains("border-color: #003300"));
    QVERIFY(tagOf(html, "m2").contains("background-color: #002200"));
    QVERIFY(tagOf(html, "b1").contains("background-color: #DDFF00"));
    QVERIFY(tagOf(html, "l1").contains("color: #DDFF00"));
    // A button's caption is its link: it takes the button text colour, never the link colour.
    QVERIFY2(tagOf(html, "l2").contains("color: #002200"), qPrintable(tagOf(html, "l2")));
    QVERIFY2(tagOf(html, "b1").contains("color: #002200"), qPrintable(tagOf(html, "b1")));
    QVERIFY(tagOf(html, "t1").contains("color: #EEFFEE"));
    // A theme writes its markers as "false" rather than leaving them out. The unsubscribe block is
    // not in the list because it carries no marker, and m2 is covered by the search of the whole
    // document below.
    for (const char* id : {"tdConteneur", "content_global", "m1", "b1", "t1", "l1", "l2", "consultWebCopie"})
        QVERIFY2(!tagOf(html, id).contains("\"true\"") && tagOf(html, id).contains("=\"false\""), id);
    QVERIFY(!html.contains("=\"true\""));
}

void tst_ColourThemePanel::handPickedKindIsKeptOrErasedByTheAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("moduleColour");
    QTest::addColumn<QString>("marker");
    // Kept, the modules hold the picked #ABCDEF and stay marked; erased, they take colour 2 of the
    // second theme, #002200, and the marker falls back to false.
    QTest::newRow("keep") << int(ColourThemePanelModel::DoNotErase) << "#ABCDEF"
                          << "true";
    QTest::newRow("erase") << int(ColourThemePanelModel::Erase) << "#002200"
                           << "false";
}

void tst_ColourThemePanel::handPickedKindIsKeptOrErasedByTheAnswer()
{
    QFETCH(int, answer);
    QFETCH(QString, moduleColour);
    QFETCH(QString, marker);
    Panel panel;
    QVERIFY(panel.model.shouldSelectRow(0));
    // The kind has to be selected first: the colour that follows goes to the current kind.
    panel.model.selectedElement(3);
    panel.model.colorHasBeenSelected(QColor(0xAB, 0xCD, 0xEF));
    QVERIFY(panel.settings.customValueAtIndex(3));
    QSignalSpy asked(&panel.model, &ColourThemePanelModel::askErase);
    // False means the row is on hold: the model has emitted the question and applies the theme
    // from answer(), without a second call for the row.
    QVERIFY2(!panel.model.shouldSelectRow(1), "a personalised document asks first");
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().value<ColourThemePanelModel::EraseQuestion>(), ColourThemePanelModel::ForTheme);
    QVERIFY2(tagOf(panel.html(), "m1").contains("#ABCDEF"), "nothing changes before the answer");
    panel.model.answer(ColourThemePanelModel::ForTheme, ColourThemePanelModel::EraseAnswer(answer));
    const QString html = panel.html();
    for (const char* id : {"m1", "m2"}) {
        QVERIFY2(tagOf(html, id).contains("background-color: " + moduleColour), id);
        // The attribute is compared without regard to letter case, so the test does not depend on
        // how the document spells its name.
        QVERIFY2(tagOf(html, id).contains("custombackgroundcolor=\"" + marker + "\"", Qt::CaseInsensitive), id);
    }
    // The other kinds take the new theme either way.
    QVERIFY(tagOf(html, "tdConteneur").contains("background-color: #EEFFEE"));
    QCOMPARE(panel.model.selectedThemeIndex(), 1);
}

void tst_ColourThemePanel::termsTextPaintsBothTargetsAndMarksOnlyTheWebCopy()
{
    Panel panel;
    panel.model.selectedElement(9);
    panel.model.colorHasBeenSelected(QColor(0x12, 0x34, 0x56));
    const QString html = panel.html();
    QVERIFY(tagOf(html, "consultWebCopie").contains("color: #123456"));
    QVERIFY(tagOf(html, "unsubscribe").contains("color: #123456"));
    QVERIFY(tagOf(html, "consultWebCopie").contains("customColor=\"true\"", Qt::CaseInsensitive));
    QVERIFY(!tagOf(html, "unsubscribe").contains("customColor", Qt::CaseInsensitive));
    // Kind 9 reports itself as custom, yet the document as a whole does not count as personalised.
    // No theme is applied in this test, so the terms' colour is the one thing that could have
    // tipped it.
    QVERIFY2(!panel.document.isDocumentCustomed(), "the terms' marker is not consulted");
    QVERIFY(panel.document.indexIsCustom(9));
}

void tst_ColourThemePanel::styleChangeOnAPersonalisedDocumentAsksAndCancelRestoresTheButtons()
{
    Panel panel;
    QVERIFY(panel.model.shouldSelectRow(0));
    panel.model.selectedElement(5);
    panel.model.colorHasBeenSelected(QColor(Qt::red));
    // Taken after the red is picked: cancelling must bring back this personalised document, not
    // the plain theme.
    const QString before = panel.html();
    QSignalSpy asked(&panel.model, &ColourThemePanelModel::askErase);
    panel.model.styleChanged(2);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().value<ColourThemePanelModel::EraseQuestion>(), ColourThemePanelModel::ForStyle);
    // The buttons already show style 2 while the question is open, though the settings have not
    // moved. The array counts from 0, so style 2 is its second entry.
    QCOMPARE(panel.model.styleButtonStates(), (std::array<bool, 3>{false, true, false}));
    panel.model.answer(ColourThemePanelModel::ForStyle, ColourThemePanelModel::Cancel);
    QCOMPARE(panel.model.styleButtonStates(), (std::array<bool, 3>{true, false, false}));
    // The disabled button is that of the style in force, so it moves to 2 only once the change is
    // accepted.
    QCOMPARE(panel.model.disabledStyle(), 1);
    QCOMPARE(panel.settings.style(), 1);
    QCOMPARE(panel.html(), before);

    // Kept: the hand-picked buttons stay, the other kinds follow style 2.
    panel.model.styleChanged(2);
    panel.model.answer(ColourThemePanelModel::ForStyle, ColourThemePanelModel::DoNotErase);
    QCOMPARE(panel.settings.style(), 2);
    QCOMPARE(panel.model.disabledStyle(), 2);
    QVERIFY(tagOf(panel.html(), "b1").contains("background-color: #FF0000"));
    // Under style 2 the module background comes from colour 4, #FFEEEE in the first theme, where
    // style 1 gave colour 2, #220000.
    QVERIFY(tagOf(panel.html(), "content_global").contains("background-color: #FFEEEE"));
    QVERIFY(panel.settings.customValueAtIndex(5));
    QVERIFY(!panel.settings.customValueAtIndex(1));
}

void tst_ColourThemePanel::choosingAKindPersonalisesIt()
{
    Panel panel;
    QVERIFY(panel.model.shouldSelectRow(0));
    QVERIFY(!panel.document.isDocumentCustomed());
    // Selecting is enough to personalise: no colour is picked, and the kind keeps the value the
    // theme gave it, here colour 4 of the first theme.
    panel.model.selectedElement(8);
    QVERIFY(panel.settings.customValueAtIndex(8));
    QVERIFY(panel.document.isDocumentCustomed());
    QCOMPARE(panel.settings.valueAtIndex(8), QStringLiteral("#FFEEEE"));
    // No colour removes the property and empties the setting.
    panel.model.noColorHasBeenSelected();
    QVERIFY(!tagOf(panel.html(), "t1").contains("color:"));
    QCOMPARE(panel.settings.valueAtIndex(8), QString());
}

void tst_ColourThemePanel::undoTakesBackOneActionAtATime_data()
{
    using Action = std::function<void(ColourThemePanelModel&)>;
    // "prepare" runs after the first theme is applied and before the state to return to is
    // recorded; "action" is the single step that one undo must take back.
    QTest::addColumn<Action>("prepare");
    QTest::addColumn<Action>("action");
    const Action nothing = [](ColourThemePanelModel&) {};
    QTest::newRow("another theme") << nothing
                                   << Action([](ColourThemePanelModel& model) { QVERIFY(model.shouldSelectRow(1)); });
    // No kind is selected here, so the colour goes to the one the model starts with.
    QTest::newRow("a colour by hand") << nothing << Action([](ColourThemePanelModel& model) {
        model.colorHasBeenSelected(QColor(0xAB, 0xCD, 0xEF));
    });
    QTest::newRow("no colour") << nothing
                               << Action([](ColourThemePanelModel& model) { model.noColorHasBeenSelected(); });
    QTest::newRow("another style") << nothing << Action([](ColourThemePanelModel& model) { model.styleChanged(3); });
    // Choosing a kind in the selector personalises it with its colour: one action.
    QTest::newRow("a kind chosen") << nothing << Action([](ColourThemePanelModel& model) { model.selectedElement(8); });
    QTest::newRow("a theme over hand-picked colours, kept")
        << Action([](ColourThemePanelModel& model) { model.selectedElement(5); })
        << Action([](ColourThemePanelModel& model) {
               QVERIFY(!model.shouldSelectRow(1));
               model.answer(ColourThemePanelModel::ForTheme, ColourThemePanelModel::DoNotErase);
           });
    QTest::newRow("a style over hand-picked colours, erased")
        << Action([](ColourThemePanelModel& model) { model.selectedElement(3); })
        << Action([](ColourThemePanelModel& model) {
               // The question and its answer make one action: asking must not emit settingsEdited,
               // since the test expects a single signal for the pair.
               model.styleChanged(2);
               model.answer(ColourThemePanelModel::ForStyle, ColourThemePanelModel::Erase);
           });
}

void tst_ColourThemePanel::undoTakesBackOneActionAtATime()
{
    using Action = std::function<void(ColourThemePanelModel&)>;
    QFETCH(Action, prepare);
    QFETCH(Action, action);
    Panel panel;
    // Setting up the panel and refreshing its values must not leave a step to undo.
    QVERIFY(!panel.model.canUndo());
    QVERIFY(!panel.model.undo());
    const QString original = panel.html();
    const QString originalColours = coloursOf(panel.settings);
    QVERIFY(panel.model.shouldSelectRow(0));
    prepare(panel.model);
    const QString before = panel.html();
    const QString beforeColours = coloursOf(panel.settings);
    const int beforeRow = panel.model.selectedThemeIndex();

    // Created after the preparation, so that its edits are not counted with the action's.
    QSignalSpy edited(&panel.model, &ColourThemePanelModel::settingsEdited);
    action(panel.model);
    QCOMPARE(edited.count(), 1);
    // Without a visible change the comparisons after the undo would pass for an action that did
    // nothing.
    QVERIFY(panel.html() != before || coloursOf(panel.settings) != beforeColours);
    QVERIFY(panel.model.undo());
    QCOMPARE(panel.html(), before);
    QCOMPARE(coloursOf(panel.settings), beforeColours);
    QCOMPARE(panel.model.selectedThemeIndex(), beforeRow);
    // No preparation changes the style, so style 1 is the one to find again in all the rows,
    // including those whose action chose 2 or 3.
    QCOMPARE(panel.model.styleButtonStates(), (std::array<bool, 3>{true, false, false}));
    QCOMPARE(panel.model.disabledStyle(), 1);

    // Back to the first document, one step at a time; then nothing is left.
    while (panel.model.canUndo())
        QVERIFY(panel.model.undo());
    // The theme and any preparation are steps of their own. With a kind chosen beforehand, two
    // more undos follow the action's before the document is again the unpainted one, character for
    // character.
    QCOMPARE(panel.html(), original);
    QCOMPARE(coloursOf(panel.settings), originalColours);
    QVERIFY(!panel.model.undo());
}

void tst_ColourThemePanel::picture()
{
    // Settings and document come before the view, so they outlive the model that points to them.
    WizardThemeColours settings;
    settings.themeID = 2;
    HtmlThemeColourDocument document(kDocument);
    ModuleColorView view;
    view.model()->setThemes(ModuleColorUtils::colorAllThemes());
    view.model()->setSettings(&settings);
    view.model()->setDocument(&document);
    view.resize(402, 560);
    view.show();
    view.model()->refreshValues();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A row click applies the theme to the unmarked document.
    ThemeListView* list = view.themeList();
    // The click below needs a third row, and this list comes from colorAllThemes(), not from the
    // two themes above.
    QVERIFY(list->rowCount() > 2);
    // Emitting the list's signal takes the same path as a click. On a marked document the model
    // would ask first and the theme would not be there on the next line.
    emit list->rowClicked(2);
    QCOMPARE(view.model()->selectedThemeIndex(), 2);
    QVERIFY(tagOf(document.html(), "tdConteneur").contains("background-color"));
    // Style 1 is in force, so its button cannot be pressed again while another style's can.
    QVERIFY(!view.styleButton(1)->isEnabled());
    QVERIFY(view.styleButton(2)->isEnabled());
    QVERIFY(!grabScreen(&view, QStringLiteral("builder_colour_theme_panel")).isEmpty());
}

QTEST_MAIN(tst_ColourThemePanel)
#include "tst_ColourThemePanel.moc"
