// The button panel over a real builder document: the label written as text with its
// styles, the width following the label and the size, the border, the colours and the
// button themes, the link, and a share button's shared address.
#include "DesignPanelFixture.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "graphics/ColorHTML.h"
#include "html/HTMLTarvonelParser.h"
#include "ui/campaign/builder/button/ModuleButtonEditionViewController.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace designfixture;

namespace {

// Four modules, one per way a button can be marked up: a span inside a link (btn1 in h1), a share
// span (share1 in h2), a table cell around a link (cell1 around h3) and a link that is itself the
// button (launch). The tests find elements by these ids and compare with these inline values, so
// changing 14px, 60px or #FF0000 here changes what readsTheButton() and others must expect.
QString document()
{
    // btn1 gives its top border a width of its own (2px against 1px) so that the border test can
    // tell whether a new width reaches that side too. cell1 has no width, which makes the panel
    // measure it.
    return QStringLiteral(
        "<html><head><style></style></head><body>"
        "<table id=\"table_global\" width=\"600\"><tr><td id=\"content_global\">"
        "<div class=\"module\" id=\"m1\"><table class=\"contenuModule\"><tr><td class=\"colone\" id=\"c1\">"
        "<a id=\"h1\" href=\"#\"><span class=\"editBouton\" id=\"btn1\" style=\"font-family:Arial;font-size:14px;"
        "min-width:60px;width:60px;border-width:1px;border-style:solid;border-top-width:2px;"
        "background-color:#FF0000;color:#FFFFFF\">Go</span></a></td></tr></table></div>"
        "<div class=\"module\" id=\"m2\"><table class=\"contenuModule\"><tr><td class=\"colone\" id=\"c2\">"
        "<a id=\"h2\" href=\"\"><span class=\"editBouton\" id=\"share1\" buttontype=\"facebook\">Share</span></a>"
        "</td></tr></table></div>"
        // A module's button: a cell sized by its padding around its link.
        "<div class=\"module\" id=\"m3\"><table class=\"contenuModule\"><tr><td class=\"colone\" id=\"c3\">"
        "<table><tr id=\"row3\"><td class=\"editBouton\" id=\"cell1\" style=\"padding:8px 16px;font-size:14px;"
        "background-color:#3B6FB6;\"><a id=\"h3\" href=\"\" style=\"color:#FFFFFF;\">Read more</a></td></tr></table>"
        "</td></tr></table></div>"
        // A template's button: the link itself, styled.
        "<div class=\"module\" id=\"m4\"><table class=\"contenuModule\"><tr><td class=\"colone\" id=\"c4\">"
        "<a class=\"editBouton\" id=\"launch\" href=\"https://www.example.com/\" style=\"display:inline-block;"
        "padding:12px 28px;background-color:#2D6CDF;color:#FFFFFF;text-decoration:none;\">Discover it</a>"
        "</td></tr></table></div>"
        "</td></tr></table></body></html>");
}

} // namespace

// The tests share one pattern: edit() opens an element in the panel, the model or a widget is
// changed, the fixture is flushed, and the result is read back from the document rather than from
// the model alone. Reading the document before the flush could show the state before the change.
class tst_ButtonPanel : public QObject
{
    Q_OBJECT

private:
    // Holds the document, the settings and the window the panel is built with, so it has to
    // outlive any use of m_panel.
    std::unique_ptr<Fixture> m_fixture;
    // A plain pointer that this class does not delete: the panel is constructed with the fixture's
    // window. It is valid from the end of init() to cleanup().
    ModuleButtonEditionViewController* m_panel = nullptr;

    // Goes through m_panel at each call, so it must not be used before init() has made the panel.
    ButtonPanelModel* model() const { return m_panel->model(); }
    // Opens an element in the panel and reports whether the panel became ready. Callers wrap it in
    // QVERIFY, since the model's values mean nothing for the element until this has returned true.
    bool edit(const QString& id, bool theme = false)
    {
        // Loading the element does not finish within this call, hence the wait that follows.
        m_panel->editElement(id, false, theme);
        // qWaitFor keeps the event loop running, which the page's answers need, and gives false
        // after 30 seconds. Both conditions must hold together: the model has finished its work
        // and has been filled.
        const bool done = QTest::qWaitFor([this] { return !model()->isBusy() && model()->isInitiated(); }, 30000);
        m_fixture->flush();
        return done;
    }
    // Reads btn1 alone. Tests on the other buttons have to ask the fixture with their own id.
    QString style(const QString& property) { return m_fixture->style(QStringLiteral("btn1"), property); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so an edit made
    // by one row cannot reach the next.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        // On failure QVERIFY leaves init() here, with m_panel still null, and Qt Test does not run
        // the test function.
        QVERIFY(m_fixture->open(document()));
        m_panel = new ModuleButtonEditionViewController(m_fixture->context, m_fixture->window.get());
        m_panel->setGeometry(730, 10, 402, 780);
        // A child widget's isVisible() is true only while its ancestors are shown, and several
        // tests check the visibility of fields, so the panel must be shown.
        m_panel->show();
    }
    void cleanup()
    {
        // Cleared before the fixture goes, so that no pointer to a panel of a destroyed window is
        // left between tests.
        m_panel = nullptr;
        m_fixture.reset();
    }

    void readsTheButton()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        QCOMPARE(model()->interfaceState(), int(ButtonPanelModel::NormalButton));
        QCOMPARE(m_panel->textField()->text(), QStringLiteral("Go"));
        QCOMPARE(model()->fontIndex(), 0);
        QCOMPARE(model()->fontSizeValue(), 14);
        QCOMPARE(model()->buttonWidthValue(), 60);
        QCOMPARE(m_panel->buttonWidthField()->value(), 60);
        // Colour 0 is the background, here the #FF0000 of btn1's style. coloursAndThemes() shows
        // the order of the others: 1 for the border, 2 for the text.
        QCOMPARE(model()->colour(0), QColor(0xFF, 0, 0));
        QCOMPARE(m_panel->titleLabel()->text(), Strings::text(QStringLiteral("UcCampHtml_ButtonEdition")));
    }

    // The size field shows the size the label is drawn with, however it is given.
    void theFontSizeShownIsTheOneDrawn_data()
    {
        // A script run on the page before the panel opens, with the variable "cell" already set to
        // cell1. An empty one leaves the cell's inline 14px in place.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("size");
        QTest::newRow("inline") << QString() << 14;
        // The inline size has to be removed, since it would win over the class rule; the 22px of
        // the style sheet is then what the cell is drawn with.
        QTest::newRow("style-sized") << QStringLiteral("document.head.querySelector('style').textContent = "
                                                       "'.editBouton { font-size: 22px; }';"
                                                       "cell.style.removeProperty('font-size');")
                                     << 22;
        // With no size on the cell and no rule for its class, the cell inherits the 13px set on
        // its nearest table.
        QTest::newRow("none") << QStringLiteral("cell.style.removeProperty('font-size');"
                                                "cell.closest('table').style.fontSize = '13px';")
                              << 13;
    }
    void theFontSizeShownIsTheOneDrawn()
    {
        QFETCH(QString, setUp);
        QFETCH(int, size);
        // Has to come before edit(), because the size is read from the document when the element
        // is opened.
        m_fixture->eval(QStringLiteral("(function(){var cell=document.getElementById('cell1');%1})()").arg(setUp));
        QVERIFY(edit(QStringLiteral("cell1")));
        QCOMPARE(model()->fontSizeValue(), size);
        QCOMPARE(m_panel->fontSizeField()->value(), size);
        QVERIFY(
            !grabScreen(m_panel, QStringLiteral("button_panel_font_size_%1").arg(QTest::currentDataTag())).isEmpty());
    }

    void labelIsWrittenAsStyledText_data()
    {
        // The html column is compared character for character, so it fixes the nesting too:
        // underline outside, then italic, then bold. A space becomes a no-break space, and typed
        // markup is escaped, so "<b>" is shown as those three characters.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("html");
        QTest::newRow("bold and underlined") << "A B" << true << false << true << "<u><strong>A&nbsp;B</strong></u>";
        QTest::newRow("all three") << "A" << true << true << true << "<u><em><strong>A</strong></em></u>";
        QTest::newRow("markup stays text") << "<b>" << false << false << false << "&lt;b&gt;";
    }
    void labelIsWrittenAsStyledText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QString, html);
        QVERIFY(edit(QStringLiteral("btn1")));
        // The styles are set first and must still apply to the label given afterwards; both end in
        // one piece of markup.
        model()->setTextStyle(bold, italic, underline);
        model()->setLabel(typed);
        m_fixture->flush();
        QCOMPARE(m_fixture->innerHtml(QStringLiteral("btn1")), html);
    }

    void aLongLabelWidensTheButtonOnly()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        model()->setLabel(QStringLiteral("A much longer label for this button"));
        m_fixture->flush();
        // The starting width is 60, too narrow for this label, so the width becomes the model's
        // estimate for the text.
        const int widened = model()->buttonWidthValue();
        QVERIFY(widened > 60);
        QCOMPARE(widened, model()->estimatedWidth());
        QCOMPARE(style(QStringLiteral("min-width")), QStringLiteral("%1px").arg(widened));
        QCOMPARE(style(QStringLiteral("display")), QStringLiteral("inline-block"));
        model()->setLabel(QStringLiteral("A"));
        m_fixture->flush();
        // Going back to a one-letter label must not shrink the button: the width reached with the
        // long label stays in the model and in the style.
        QCOMPARE(model()->buttonWidthValue(), widened);
        QCOMPARE(style(QStringLiteral("width")), QStringLiteral("%1px").arg(widened));
    }

    void sizeWidthAndBorderAreWrittenAndClamped()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        // Going from 14 to 24 also rewrites the width, from 60px to 104px. width, min-width and
        // the panel's field must agree on it.
        model()->setFontSize(24);
        m_fixture->flush();
        QCOMPARE(style(QStringLiteral("font-size")), QStringLiteral("24px"));
        QCOMPARE(style(QStringLiteral("width")), QStringLiteral("104px"));
        QCOMPARE(style(QStringLiteral("min-width")), QStringLiteral("104px"));
        QCOMPARE(m_panel->buttonWidthField()->value(), 104);

        // A typed 7 is brought down to the limit of 5. The top side, which starts with its own
        // 2px, must follow, or the border would be uneven.
        model()->setTypedBorderWidth(QStringLiteral("7"));
        m_fixture->flush();
        QCOMPARE(style(QStringLiteral("border-width")), QStringLiteral("5px"));
        QCOMPARE(style(QStringLiteral("border-style")), QStringLiteral("solid"));
        QCOMPARE(style(QStringLiteral("border-top-width")), QStringLiteral("5px"));

        // 2000 is brought down to 1400. Text that is not a number, such as "wide", is then ignored
        // and leaves the 1400.
        model()->setTypedButtonWidth(QStringLiteral("2000"));
        m_fixture->flush();
        QCOMPARE(style(QStringLiteral("width")), QStringLiteral("1400px"));
        model()->setTypedButtonWidth(QStringLiteral("wide"));
        QCOMPARE(model()->buttonWidthValue(), 1400);
    }

    void coloursAndThemes()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        // The kind chosen here stays in force for the two calls on the panel below: both the
        // removal and the new colour apply to the border.
        model()->chooseColourKind(1);
        m_panel->noColorHasBeenSelected();
        m_fixture->flush();
        QCOMPARE(style(QStringLiteral("border-color")), QString());
        // The save button follows the colours: off while the border has none, on once a colour is
        // picked, and off again after a stored theme is applied.
        QVERIFY(!m_panel->colorSaveButton()->isEnabled());
        m_panel->colorHasBeenSelected(QColor(0x10, 0x20, 0x30));
        QVERIFY(m_panel->colorSaveButton()->isEnabled());

        ButtonThemeTableController* themes = m_panel->themeTableController();
        QVERIFY(!themes->themes().isEmpty());
        themes->chooseThemeAtIndex(0);
        m_fixture->flush();
        const ButtonTheme& theme = themes->themes().first();
        // Same order as a theme's colorsArray, so the index of the loop serves for both. Changing
        // one order without the other would compare the background with the border.
        const std::array<const char*, 3> properties{"background-color", "border-color", "color"};
        for (int kind = 0; kind < 3; ++kind)
            QCOMPARE(ColorHTML::colorFromHTMLColor(style(QLatin1String(properties[kind]))).rgb(),
                     theme.colorsArray[kind].rgb());
        QVERIFY(!m_panel->colorSaveButton()->isEnabled());
    }

    void savingAThemeProposesATimedName()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        // A fixed clock makes the proposed name predictable: 9:05:07 gives "_09_05_07", each part
        // padded to two digits, with the date left out.
        model()->setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)); });
        QCOMPARE(model()->defaultThemeName(),
                 Strings::text(QStringLiteral("UcCampHtml_ThemeButtonDefaultName")) + QStringLiteral("_09_05_07"));
        // The themes go to a file under the fixture's own root, so the test does not write among
        // the themes used elsewhere.
        const QString file = m_fixture->root->path() + QStringLiteral("/ButtonThemes.xml");
        model()->setThemesFile(file);
        // Counted first because the list may already hold themes; the test relies on the
        // difference of one and on the new theme coming last.
        const qsizetype before = ButtonTheme::allButtonThemes(file).size();
        QVERIFY(model()->saveTheme(QStringLiteral("Mine")));
        const QList<ButtonTheme> after = ButtonTheme::allButtonThemes(file);
        QCOMPARE(after.size(), before + 1);
        QCOMPARE(after.last().themeName, QStringLiteral("Mine"));
        QCOMPARE(after.last().colorsArray.first().rgb(), QColor(0xFF, 0, 0).rgb());
    }

    void linkTagFollowsTheAddress()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        model()->setAddress(QStringLiteral("example.org/page"));
        m_fixture->flush();
        const QString qvtag = m_fixture->attribute(QStringLiteral("h1"), QStringLiteral("qvtag"));
        QCOMPARE(LinkMergeTag::withQVtagString(qvtag).URLString(), QStringLiteral("http://example.org/page"));
        QCOMPARE(m_fixture->attribute(QStringLiteral("h1"), QStringLiteral("href")), QStringLiteral("#"));
    }

    // However the person leaves the address field, the module button's link holds the
    // address: on the link inside the cell, where the message's links are read from.
    void aTypedLinkIsKeptHoweverTheFieldIsLeft_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<bool>("typed");
        // Six ways of leaving, each with typed and untyped text, make twelve rows. The last test
        // of the chain in the test function takes "builder left", so a new way added here needs
        // its own branch there.
        for (const char* way : {"tab", "return", "close", "click elsewhere", "panel hidden", "builder left"}) {
            QTest::newRow(way) << QString::fromLatin1(way) << true;
            // Text that came without typing (dropped or set by the system) counts the same.
            QTest::newRow(qPrintable(QStringLiteral("%1, not typed").arg(QLatin1String(way))))
                << QString::fromLatin1(way) << false;
        }
    }
    void aTypedLinkIsKeptHoweverTheFieldIsLeft()
    {
        QFETCH(QString, leaving);
        QFETCH(bool, typed);
        const QString address = QStringLiteral("https://atelier-lumiere.example/soldes");
        QVERIFY(edit(QStringLiteral("cell1")));
        QLineEdit* field = m_panel->linkUrlField();
        QVERIFY(field->isVisible());
        // Focus moves between fields only in the active window, and some of the ways below depend
        // on the field losing focus.
        m_panel->window()->activateWindow();
        field->setFocus();
        // keyClicks makes QLineEdit emit textEdited as well as textChanged, while setText emits
        // textChanged alone. Code that relied on textEdited to notice a change would lose the
        // address in the untyped rows.
        if (typed)
            QTest::keyClicks(field, address);
        else
            field->setText(address);
        if (leaving == u"tab")
            QTest::keyClick(field, Qt::Key_Tab);
        else if (leaving == u"return")
            QTest::keyClick(field, Qt::Key_Return);
        else if (leaving == u"close")
            m_panel->cancelButton()->click();
        else if (leaving == u"click elsewhere")
            m_panel->textField()->setFocus(Qt::MouseFocusReason);
        else if (leaving == u"panel hidden")
            m_panel->hide();
        else
            m_panel->finishPendingEdits([] {});
        // The document must have received the address before its attributes are read below.
        m_fixture->flush();

        const QString qvtag = m_fixture->attribute(QStringLiteral("h3"), QStringLiteral("qvtag"));
        QCOMPARE(LinkMergeTag::withQVtagString(qvtag).URLString(), address);
        // The tag belongs on h3, inside the cell. The row around the cell must carry none, or the
        // same button would have its link in two places.
        QCOMPARE(m_fixture->attribute(QStringLiteral("row3"), QStringLiteral("qvtag")), QString());
        // The message's links are read from the document: the button's link is one of them.
        const QString markup = m_fixture->eval(QStringLiteral("document.documentElement.outerHTML")).toString();
        QStringList addresses;
        for (const LinkMergeTag& tag : HTMLTarvonelParser::linkTagsInHtml(markup))
            addresses.append(tag.URLString());
        QVERIFY2(addresses.contains(address), qPrintable(addresses.join(u' ')));
        // Opened again, the panel shows what the document holds.
        QVERIFY(edit(QStringLiteral("cell1")));
        // Checks the way back as well: the field is filled from the document when the element is
        // opened anew.
        QCOMPARE(m_panel->linkUrlField()->text(), address);
    }

    // A module's button keeps its link when its label changes, and shows the width it is
    // drawn with when its style gives none.
    void aModuleButtonKeepsItsLinkAndShowsItsWidth()
    {
        QVERIFY(edit(QStringLiteral("cell1")));
        const int shown = m_fixture
                              ->eval(QStringLiteral("Math.round(document.getElementById('cell1')"
                                                    ".getBoundingClientRect().width)"))
                              .toInt();
        // Guards the comparison that follows: if the cell were not laid out, a width of 0 on both
        // sides would pass for a match.
        QVERIFY(shown > 0);
        QCOMPARE(model()->buttonWidthValue(), shown);
        QCOMPARE(m_panel->buttonWidthField()->value(), shown);
        // The address comes before the label on purpose: writing the label replaces the text
        // within h3, and the tag just set on h3 has to survive it.
        model()->setAddress(QStringLiteral("https://example.org/a"));
        model()->setLabel(QStringLiteral("Shop now"));
        m_fixture->flush();
        QCOMPARE(m_fixture->eval(QStringLiteral("document.getElementById('h3').textContent")).toString(),
                 QStringLiteral("Shop\u00a0now"));
        QCOMPARE(LinkMergeTag::withQVtagString(m_fixture->attribute(QStringLiteral("h3"), QStringLiteral("qvtag")))
                     .URLString(),
                 QStringLiteral("https://example.org/a"));
    }

    // A link tag an earlier version left on the cell's row moves to the link it was for.
    void aLinkLeftOnTheRowMovesToTheButtonsLink()
    {
        LinkMergeTag tag;
        tag.setKind(3);
        tag.setUrlString(QStringLiteral("https://example.org/old"));
        // The tag is placed in a script string between single quotes, so any single quote inside
        // it is escaped first; otherwise it would end the string early.
        m_fixture->eval(
            QStringLiteral("document.getElementById('row3').setAttribute('qvtag', %1)")
                .arg(QStringLiteral("'") + tag.htmlTagString().replace(u'\'', QStringLiteral("\\'")) + u'\''));
        // Opening the button is enough to move the tag from row3 to h3: the test sets no address
        // itself.
        QVERIFY(edit(QStringLiteral("cell1")));
        QCOMPARE(model()->address(), QStringLiteral("https://example.org/old"));
        QCOMPARE(m_fixture->attribute(QStringLiteral("row3"), QStringLiteral("qvtag")), QString());
        QVERIFY(!m_fixture->attribute(QStringLiteral("h3"), QStringLiteral("qvtag")).isEmpty());
    }

    // A template's button is its own link: its caption and address are written on it,
    // and stay there through every recording and reopening of the document, each edit
    // replacing the last rather than adding a caption beside the button.
    void aButtonThatIsItsLinkKeepsItsCaptionAndAddress()
    {
        LinkMergeTag tag;
        tag.setKind(3);
        tag.setUrlString(QStringLiteral("https://www.example.com/"));
        m_fixture->eval(
            QStringLiteral("document.getElementById('launch').setAttribute('qvtag', %1)")
                .arg(QStringLiteral("'") + tag.htmlTagString().replace(u'\'', QStringLiteral("\\'")) + u'\''));
        // What the next opening of the panel must show. Each round checks these two values, then
        // replaces them: round 1 reads "Discover it" and writes "Order round 1", which round 2
        // reads back from the reloaded document.
        QString caption = QStringLiteral("Discover it");
        QString address = QStringLiteral("https://www.example.com/");
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(edit(QStringLiteral("launch")));
            // The label is written with no-break spaces, and read back with them.
            QCOMPARE(m_panel->textField()->text().replace(QChar(0xa0), u' '), caption);
            QCOMPARE(model()->address(), address);
            // Opened again after its first edit: the panel reads what the button holds.
            if (round == 2)
                QVERIFY(!grabScreen(m_fixture->window.get(), QStringLiteral("button_panel_template_button")).isEmpty());
            caption = QStringLiteral("Order round %1").arg(round);
            address = QStringLiteral("https://shop.example/launch-%1").arg(round);
            model()->setLabel(caption);
            model()->setAddress(address);
            m_fixture->flush();

            // Recorded, then opened again from what was recorded.
            QString recorded;
            bool written = false;
            // written turns true only if the recording ends without an error, so a failed
            // recording shows up as the wait below running out.
            m_fixture->document->recordCleanHTML([&](const QString& html, const Error& error) {
                recorded = html;
                written = error.isNull();
            });
            QTRY_VERIFY_WITH_TIMEOUT(written, 30000);
            // The spy is made before the reload is asked for, so that the signal cannot be missed.
            // Until it arrives, the page may still be the one from before the reload.
            QSignalSpy loaded(m_fixture->document, &BuilderWebView::documentLoaded);
            m_fixture->document->refreshContent();
            QVERIFY(loaded.wait(30000));

            // One link in the module, the button itself, holding the caption and address.
            const QString links =
                m_fixture
                    ->eval(QStringLiteral("Array.prototype.map.call(document.getElementById('c4')"
                                          ".getElementsByTagName('a'), function (a) { return a.id + '|' + "
                                          "a.textContent; }).join(',')"))
                    .toString();
            // One entry means one link: a caption added beside the button in a link of its own
            // would add a comma and a second id. The caption is copied before its spaces are
            // replaced, since replace() changes the string it is called on and the next round
            // compares with plain spaces.
            QCOMPARE(links, QStringLiteral("launch|") + QString(caption).replace(u' ', QChar(0xa0)));
            QCOMPARE(
                LinkMergeTag::withQVtagString(m_fixture->attribute(QStringLiteral("launch"), QStringLiteral("qvtag")))
                    .URLString(),
                address);
            QStringList addresses;
            for (const LinkMergeTag& found : HTMLTarvonelParser::linkTagsInHtml(recorded))
                addresses.append(found.URLString());
            // Looks at the recorded text, not at the live page: the new address must be there, and
            // the one the button started with must be gone rather than kept beside it.
            QVERIFY2(addresses.contains(address) && !addresses.contains(QStringLiteral("https://www.example.com/")),
                     qPrintable(addresses.join(u' ')));
        }
    }

    void unsubscribeLinkTakesTheChosenSetting()
    {
        // Set before the button is opened and the link kind chosen, so that an unsubscribe address
        // is already available.
        m_fixture->settings->setParameter(QStringLiteral("UnsubscriptionKind"), 3);
        m_fixture->settings->setParameter(QStringLiteral("UnsubscriptionUserWebSiteLink"),
                                          QStringLiteral("https://example.org/unsubscribe-from-every-list-we-send"));
        QVERIFY(edit(QStringLiteral("btn1")));
        QSignalSpy asked(model(), &ButtonPanelModel::linkSettingsAsked);
        model()->chooseLinkKind(19);
        m_fixture->flush();
        // With an address in the settings, choosing the kind must not ask the person for one.
        QCOMPARE(asked.count(), 0);
        QCOMPARE(LinkMergeTag::withQVtagString(m_fixture->attribute(QStringLiteral("h1"), QStringLiteral("qvtag")))
                     .URLString(),
                 QStringLiteral("https://example.org/unsubscribe-from-every-list-we-send"));
        // The description is cut to its first 40 characters followed by "...", while the tag
        // checked above keeps the whole address.
        QCOMPARE(model()->linkDescription(), QStringLiteral("https://example.org/unsubscribe-from-eve..."));
        QVERIFY(m_panel->linkUserLinkLabel()->isVisible());
        QVERIFY(!m_panel->linkUrlField()->isVisible());
    }

    void shareButtonAddressIsEncodedOnce()
    {
        QVERIFY(edit(QStringLiteral("share1")));
        QCOMPARE(model()->interfaceState(), int(ButtonPanelModel::ShareButton));
        // The address holds a space, "?", "=" and "&", which each need encoding. A second pass
        // would encode the percent signs too and turn "%20" into "%2520".
        model()->setSharedAddress(QStringLiteral("http://example.org/a b?x=1&y=2"));
        m_fixture->flush();
        const QString href = m_fixture->attribute(QStringLiteral("h2"), QStringLiteral("href"));
        QCOMPARE(href, model()->sharePrefix() + QStringLiteral("http%3A%2F%2Fexample.org%2Fa%20b%3Fx%3D1%26y%3D2"));
        // The web copy's tag follows the same prefix but is written as it is, without the encoding
        // applied to an address. The address field becomes read-only, as there is nothing left to
        // type.
        model()->setShareWebCopy(true);
        m_fixture->flush();
        QCOMPARE(m_fixture->attribute(QStringLiteral("h2"), QStringLiteral("href")),
                 model()->sharePrefix() + LinkMergeTag::webcopyLinkMergeTag().basicTagString());
        QVERIFY(m_panel->socialAddressField()->isReadOnly());
        // Opened again, the button shares the web copy.
        QVERIFY(edit(QStringLiteral("share1")));
        QVERIFY(model()->sharesWebCopy());
    }

    // Checks that a picture of the themed panel could be taken; its content is not compared with
    // anything here.
    void picture()
    {
        QVERIFY(edit(QStringLiteral("btn1")));
        m_panel->themeTableController()->chooseThemeAtIndex(0);
        m_fixture->flush();
        QVERIFY(!grabScreen(m_panel, QStringLiteral("button_panel")).isEmpty());
    }
};

// Provides main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(tst_ButtonPanel)
#include "tst_ButtonPanel.moc"
