/*
 * Drives a real BuilderWebView through loading, changing and recording a message, then compares
 * the live page, the stored file and the link rows. The base fixture's open() and close() surround
 * the tests. In between, a document is written where the view reads it, load() shows it, js() or
 * call() acts on the page, and record() stores it again. Loading and recording are asynchronous,
 * so the helpers wait up to 30 seconds for a signal or callback. The settings object is shared
 * with the view: a changed parameter reaches the page with the next load or applySettings().
 */
#include "BuilderViewFixture.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "SmallFileSystem.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/Structures.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "html/LinkMergeTag.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both appear as tags in fixtureDocument(), but only kKnown is given a row in the database: its
// identifier must survive a load, while the other one's must be replaced.
const QString kKnown = QStringLiteral("KnownLinkIdentifier001");
const QString kUnknown = QStringLiteral("UnknownLinkIdentifier1");
// Anchored at both ends: exactly 26 letters, so a digit or an identifier of another length does
// not match.
const QRegularExpression kElementId(QStringLiteral("^[A-Za-z]{26}$"));

// A file that cannot be opened reads as empty bytes, just like an empty file, so callers compare
// with contents that are not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the tag with LinkMergeTag itself, so the fixtures follow its stored format instead of
// repeating it by hand.
QString storedTag(const QString& id, const QString& url)
{
    return LinkMergeTag::withID(id, QJsonValue(true), url, 3).htmlTagString();
}

// A stored document: one module with text, a button holding a link, a known and an
// unknown link tag, a typed "¤" (stored as a reference), a bracketed note, an rgb() colour, a quoted font, an
// image with a reload suffix and an overlay element of the editor.
QByteArray fixtureDocument()
{
    QString html = QString::fromUtf8(readFile(QStringLiteral(":/builder/initial.html")));
    // Both tags are filled in by a single arg() call, so a percent sign within the first could not
    // be taken for the place of the second.
    const QString module =
        QStringLiteral(
            "<div class=\"module\" id=\"contenuDiv3\" wizardid=\"Title\">"
            "<table class=\"table_niveau1\" width=\"100%\"><tr>"
            "<td class=\"contenuModule\" id=\"ModuleCellDivA\" style=\"background-color: rgb(250, 250, 250);\">"
            "<div class=\"editContenu\" id=\"KeptIdentifierAbcdefABCDE\">"
            "<p class=\"contenu\" style=\"font-family:¤Georgia¤\">Price &#164; 5 [[note]]</p>"
            "<a id=\"known\" href=\"https://old.example/\" qvtag=\"%1\">known</a>"
            "<a id=\"unknown\" href=\"https://new.example/\" qvtag=\"%2\">unknown</a>"
            "<a id=\"plain\" href=\"#\">plain</a>"
            "<img id=\"picture\" class=\"img_table_x1\" src=\"obj-1-a.png?rand=abc\"></div>"
            "<table><tr><td class=\"editBouton\" id=\"button\"><a id=\"inButton\" href=\"#\">Go</a></td></tr></table>"
            "<div class=\"tarvonel-overlay\" id=\"hover\">hover</div>"
            "</td></tr></table></div>")
            .arg(storedTag(kKnown, QStringLiteral("https://old.example/")),
                 storedTag(kUnknown, QStringLiteral("https://new.example/?a=1&b=2")));
    // Puts the module right behind the opening tag of the content_global cell, which \1 keeps. If
    // the starting document lost that cell, nothing would be inserted and the tests would load a
    // document without the module.
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + module);
    return html.toUtf8();
}

// A document of one module whose text block holds `fragment`; every identifier the
// end of load would replace is fixed, so that two loads record the same text.
QByteArray documentWith(const QString& fragment, const QString& head = {})
{
    QString html = QString::fromUtf8(readFile(QStringLiteral(":/builder/initial.html")));
    // The paragraph before `fragment` has no style of its own, so tests can check that the text
    // beside their fragment was left alone.
    const QString module = QStringLiteral("<div class=\"module\" id=\"ModuleIdentifierAbcdefABCDEF\" wizardid=\"Text\">"
                                          "<table class=\"table_niveau1\" id=\"LevelIdentifierAbcdefABCDEFG\"><tr>"
                                          "<td class=\"contenuModule\" id=\"CellIdentifierAbcdefABCDEFGH\">"
                                          "<div class=\"editContenu\" id=\"BlockIdentifierAbcdefABCDEFG\">"
                                          "<p class=\"contenu\" id=\"TextIdentifierAbcdefABCDEFGH\">Spring sale</p>%1"
                                          "</div></td></tr></table></div>")
                               .arg(fragment);
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + module);
    // `head` goes right behind the empty title; by default it is empty and the document stays as
    // it is.
    html.replace(QStringLiteral("<title></title>"), QStringLiteral("<title></title>") + head);
    return html.toUtf8();
}

// What a document's script would do once it ran: mark the page, add a paragraph with
// a link to an outside address, and speak to the application through the bridge.
const QString kTakeOver =
    QStringLiteral("window.hostileRan = 1;"
                   "var p = document.createElement('p'); p.textContent = 'Added';"
                   "var a = document.createElement('a'); a.href = 'https://outside.example/'; a.textContent = 'here';"
                   "p.appendChild(a); document.getElementById('content_global').appendChild(p);"
                   "if (window.delegate) { delegate.change({module: 'x'}); delegate.log('hostile'); }");

} // namespace

// QObject has to be the first base, as moc requires. The fixture is a private base: the tests use
// its members directly, and its methods do not become test slots.
class BuilderDocumentTest : public QObject, private BuilderViewFixture
{
    Q_OBJECT

private:
    // The link rows of a message carry this identifier in Content_ID.
    QString contentID() const { return campaign->htmlContentForSend(*send)->ID().toString(); }

    // Asks the view to record and waits for its callback. Returns the recorded text and passes the
    // failure on when `error` is given; tests of failing recordings expect an empty text together
    // with a set error.
    QString record(Error* error = nullptr)
    {
        bool done = false;
        QString html;
        view->recordCleanHTML([&](const QString& text, const Error& failure) {
            html = text;
            if (error)
                *error = failure;
            done = true;
        });
        // The QTRY macros leave the enclosing function with a plain return, which a function
        // returning QString does not allow. In a lambda of its own a timeout is still reported,
        // and record() then returns what it has.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
        return html;
    }
    // Returns once the view has called back, so the page and the view's width can be read straight
    // afterwards.
    void switchMobile(bool mobile)
    {
        bool done = false;
        view->setCSSmobile(mobile, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    }
    // Without an element the settings go to the whole document, as
    // theColourTableReachesItsElements() relies on.
    void applySettings(const QString& elementId = {})
    {
        bool done = false;
        view->applySetting(elementId, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    }

private slots:
    // Runs before each test and each data row, so every row starts with its own campaign, settings
    // and view, and a changed setting does not leak into the next one.
    void init() { open(QStringLiteral("BuilderDocumentTest")); }
    void cleanup() { close(); }

    void loadingMatchesLinkTagsAndRecordingWritesTheStoredForm()
    {
        CampaignLinkEntity known;
        known.setID(kKnown);
        known.setKind(3);
        // Differs on purpose from the address in the document's tag, so the check after the load
        // can tell that the row was kept and not overwritten from the tag.
        known.setURL(QStringLiteral("https://stored.example/"));
        known.setContent_ID(contentID());
        known.setDisplayName(QStringLiteral("kept"));
        QVERIFY(database().insertLink(known));
        writeFile(wizardFile(), fixtureDocument());

        // load() returns the number carried by documentLoaded; here it matches the one module of
        // the fixture.
        QCOMPARE(load(), 1);
        // The known row is kept and its tag keeps its identifier; the unknown tag got a
        // row of its own under a new identifier.
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        QVERIFY(database().getAllLink(rows));
        QCOMPARE(rows.size(), 2);
        QString inserted;
        for (const auto& row : rows) {
            if (row->ID().toString() == kKnown) {
                QCOMPARE(row->URL(), QStringLiteral("https://stored.example/"));
                QCOMPARE(row->DisplayName(), QStringLiteral("kept"));
            } else {
                inserted = row->ID().toString();
                QCOMPARE(row->URL(), QStringLiteral("https://new.example/?a=1&b=2"));
                QCOMPARE(row->Content_ID(), contentID());
            }
        }
        // The new row must not reuse the identifier found in the unknown tag.
        QVERIFY(!inserted.isEmpty() && inserted != kUnknown);

        // Identifiers: the "Div" and "contenu" ones replaced, a 26-letter one kept.
        QVERIFY(kElementId.match(js(QStringLiteral("document.getElementsByClassName('module')[0].id")).toString())
                    .hasMatch());
        QVERIFY(
            kElementId.match(js(QStringLiteral("document.getElementsByClassName('contenuModule')[0].id")).toString())
                .hasMatch());
        QCOMPARE(js(QStringLiteral("document.getElementsByClassName('editContenu')[0].id")).toString(),
                 QStringLiteral("KeptIdentifierAbcdefABCDE"));
        // A document with modules keeps its own colours at load.
        QCOMPARE(js(QStringLiteral("document.getElementsByClassName('contenuModule')[0].style.backgroundColor")),
                 QVariant(QStringLiteral("rgb(250, 250, 250)")));

        // The second cycle starts from the file the first one wrote. A conversion that does not
        // come back to the same form, such as an ampersand escaped twice or a link row added
        // again, would show there.
        for (int cycle = 0; cycle < 2; ++cycle) {
            Error error;
            const QString recorded = record(&error);
            QVERIFY2(!error, qPrintable(error.description()));
            const QString file = QString::fromUtf8(readFile(wizardFile()));
            // What the callback hands over and what is on disk have to be the same text.
            QCOMPARE(file, recorded);
            QVERIFY(file.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                                   "\"http://www.w3.org/TR/html4/strict.dtd\">")));
            // A quote inside an attribute is stored as "¤", and a "¤" typed by the user as &#164;.
            // Keeping the two apart lets the next load turn only the first kind back into quotes.
            QVERIFY(file.contains(QStringLiteral("font-family:¤Georgia¤")));
            QVERIFY(!file.contains(QStringLiteral("&quot;")));
            // The line breaks between the elements are kept, for the code editor's reader.
            QVERIFY(file.contains(QStringLiteral("</tr>\n<tr><td id=\"tdConteneur\"")));
            QVERIFY(file.contains(QStringLiteral("Price &#164; 5 [[note]]")));
            // The page reports colours as rgb(); 250 is FA in hexadecimal, so rgb(250, 250, 250)
            // has to be stored as #FAFAFA.
            QVERIFY(file.contains(QStringLiteral("background-color:#FAFAFA"), Qt::CaseInsensitive));
            QVERIFY(!file.contains(QStringLiteral("rgb(")));
            QVERIFY(!file.contains(QStringLiteral("?rand=")));
            QVERIFY(file.contains(QStringLiteral("obj-1-a.png")));
            // Elements of the overlay class belong to the editor, not to the message, and must not
            // be stored.
            QVERIFY(!file.contains(BuilderWebView::overlayClass));
            QVERIFY(file.contains(QStringLiteral("qvtag=\"[[{¤link¤")));
            QVERIFY(file.contains(kKnown) && file.contains(inserted));
            // The ampersand of the address is escaped exactly once; the second half would catch a
            // second escaping in the next cycle.
            QVERIFY(file.contains(QStringLiteral("?a=1&amp;b=2")) && !file.contains(QStringLiteral("&amp;amp;")));
            // The live page lost the reload suffix too.
            QCOMPARE(js(QStringLiteral("document.getElementById('picture').getAttribute('src')")).toString(),
                     QStringLiteral("obj-1-a.png"));
            // The next load reads it back as the user left it.
            QCOMPARE(load(), 1);
            QCOMPARE(js(QStringLiteral("document.getElementsByClassName('contenu')[0].textContent")).toString(),
                     QStringLiteral("Price ¤ 5 [[note]]"));
            // Plain Georgia shows that the "¤" signs around the name were turned back into quotes
            // before the page read the style.
            QCOMPARE(js(QStringLiteral("document.getElementsByClassName('contenu')[0].style.fontFamily")).toString(),
                     QStringLiteral("Georgia"));
        }
        rows.clear();
        QVERIFY(database().getAllLink(rows));
        // Still two rows after the reloads: the tag with the new identifier now finds its own row
        // instead of getting another.
        QCOMPARE(rows.size(), 2);
    }

    void anEmptyDocumentTakesTheSettingsAndThePlaceholder_data()
    {
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("containerStyle");
        // Centred, the container spans the page so that the table can sit in its middle; otherwise
        // it takes the DeskWidth of 600 that the test sets.
        QTest::newRow("centred") << true << QStringLiteral("width:100%");
        QTest::newRow("left") << false << QStringLiteral("width:600");
    }
    void loadingAndRecordingLeaveTheRowsAndTheFileToTheCampaignsQueue()
    {
        writeFile(wizardFile(), fixtureDocument());
        const QString sendID = send->ID().toString();
        QSignalSpy loaded(view.get(), &BuilderWebView::documentLoaded);
        {
            // Covers the load alone: the block ends before getAllLink() below, which the test
            // itself calls on this thread.
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(database().databaseQueue());
            // The links are matched with their rows (a new one for the unknown tag) on the
            // queue: nothing is shown before.
            view->refreshContent();
            // Pending as soon as refreshContent() returns, and with the queue held no
            // documentLoaded may come. Once it is released the load can finish.
            QVERIFY(campaign->messageWrites().isPending(sendID));
            QVERIFY(loaded.isEmpty());
            QVERIFY(!held.outwaited());
            held.release();
            QVERIFY(loaded.wait(30000));
        }
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        QVERIFY(database().getAllLink(rows));
        QVERIFY(!rows.isEmpty());

        bool recorded = false;
        QString html;
        Error error;
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(database().databaseQueue());
            view->recordCleanHTML([&](const QString& text, const Error& failure) {
                html = text;
                error = failure;
                recorded = true;
            });
            // Unlike the load above, recording first has to fetch the text from the page, which
            // takes some turns of the event loop, so the pending write is waited for.
            QTRY_VERIFY_WITH_TIMEOUT(campaign->messageWrites().isPending(sendID), 30000);
            QVERIFY(!recorded);
            QVERIFY(!held.outwaited());
            held.release();
            QTRY_VERIFY_WITH_TIMEOUT(recorded, 30000);
        }
        QVERIFY2(!error, qPrintable(error.description()));
        // By the time the callback reports success, the file already holds the text.
        QCOMPARE(QString::fromUtf8(readFile(wizardFile())), html);
    }

    void anEmptyDocumentTakesTheSettingsAndThePlaceholder()
    {
        QFETCH(bool, centred);
        QFETCH(QString, containerStyle);
        // Set before the load and without a call to applySettings(): loading an empty document has
        // to apply them by itself.
        settings->setParameter(QStringLiteral("AlignCenter"), centred);
        settings->setParameter(QStringLiteral("DeskWidth"), qint64(600));
        settings->setParameter(QStringLiteral("PaddingModules"), qint64(20));
        QVERIFY(StructController::loadEmptyStruct(*campaign, *send));
        // The spy has to exist before the load, since the signal comes during it. It must come
        // once, with false, as there is nothing yet to save as a template.
        QSignalSpy saveTemplate(view.get(), &BuilderWebView::enableSaveTemplate);
        QCOMPARE(load(), 0);
        QCOMPARE(saveTemplate.size(), 1);
        QCOMPARE(saveTemplate.first().first().toBool(), false);
        QCOMPARE(js(QStringLiteral("document.getElementById('conteneur').getAttribute('style')")).toString(),
                 containerStyle);
        QCOMPARE(js(QStringLiteral("document.getElementById('table_global').getAttribute('width')")).toString(),
                 QStringLiteral("600"));
        // The padding of 20 goes to the top, left and right only. The unset bottom joins as
        // nothing, which leaves the comma at the end.
        QCOMPARE(js(QStringLiteral("(function(s){return [s.paddingTop,s.paddingLeft,s.paddingRight,s.paddingBottom]"
                                   ".join(',')})(document.getElementById('content_global').style)"))
                     .toString(),
                 QStringLiteral("20px,20px,20px,"));
        QCOMPARE(js(QStringLiteral("document.body.style.backgroundColor")).toString(),
                 QStringLiteral("rgb(237, 237, 237)"));
        // The double negation makes a boolean of the element, which could not be handed back as a
        // plain value.
        QVERIFY(js(QStringLiteral("!!document.getElementById('dragndrop_placeholder')")).toBool());
        // The header and footer links carry fresh 26-letter identifiers.
        for (const char* link : {"header_link", "footer_link"})
            QVERIFY(
                kElementId
                    .match(js(QStringLiteral("document.getElementsByClassName('%1')[0].id").arg(QLatin1String(link)))
                               .toString())
                    .hasMatch());
    }

    void theColourTableReachesItsElements()
    {
        writeFile(wizardFile(), fixtureDocument());
        QCOMPARE(load(), 1);
        // Each setting gets a colour of its own, so a value that reaches the wrong element shows
        // up in the checks: #0A0A0A, for example, must come back as rgb(10, 10, 10) on the terms.
        const struct
        {
            const char* setting;
            const char* colour;
        } colours[] = {{"GeneralBackground", "#010101"},   {"MainContainerBackground", "#020202"},
                       {"MainContainerBorder", "#030303"}, {"ModulesBackground", "#040404"},
                       {"ModulesBorder", "#050505"},       {"ButtonsBackground", "#060606"},
                       {"ButtonsBorder", "#070707"},       {"Links", "#080808"},
                       {"TextModules", "#090909"},         {"TextTerms", "#0A0A0A"},
                       {"TextButtons", "#0B0B0B"}};
        for (const auto& c : colours)
            settings->setParameter(QLatin1String(c.setting), QLatin1String(c.colour));
        settings->setParameter(QStringLiteral("FontFamilyLinks"), QStringLiteral("Verdana"));
        // Given with a space, as "15 px"; the check below expects it on the link as a valid 15px.
        settings->setParameter(QStringLiteral("FontSizeLinks"), QStringLiteral("15 px"));
        settings->setParameter(QStringLiteral("BorderModules"), qint64(2));
        settings->setParameter(QStringLiteral("LineHeight"), qint64(24));
        applySettings();
        // The checks read element.style, which holds an element's own inline values. A colour that
        // is merely inherited does not appear there, so they show exactly which elements were
        // painted.
        const struct
        {
            const char* element;
            const char* property;
            const char* expected;
        } checks[] = {
            {"document.body", "backgroundColor", "rgb(1, 1, 1)"},
            {"document.getElementById('content_global')", "backgroundColor", "rgb(2, 2, 2)"},
            {"document.getElementById('content_global')", "borderColor", "rgb(3, 3, 3)"},
            {"document.getElementsByClassName('contenuModule')[0]", "backgroundColor", "rgb(4, 4, 4)"},
            {"document.getElementsByClassName('contenuModule')[0]", "borderColor", "rgb(5, 5, 5)"},
            {"document.getElementsByClassName('contenuModule')[0]", "borderWidth", "2px"},
            {"document.getElementsByClassName('contenuModule')[0]", "lineHeight", "24px"},
            {"document.getElementById('button')", "backgroundColor", "rgb(6, 6, 6)"},
            {"document.getElementById('button')", "borderColor", "rgb(7, 7, 7)"},
            {"document.getElementById('plain')", "color", "rgb(8, 8, 8)"},
            {"document.getElementsByClassName('editContenu')[0]", "color", "rgb(9, 9, 9)"},
            // The terms colour goes to the terms; a block's text keeps its block's colour.
            {"document.getElementById('consultWebCopie')", "color", "rgb(10, 10, 10)"},
            {"document.getElementById('unsubscribe')", "color", "rgb(10, 10, 10)"},
            {"document.getElementsByClassName('contenu')[0]", "color", ""},
            {"document.getElementById('button')", "color", "rgb(11, 11, 11)"},
            // A link inside a button takes the button's text colour (its own would win over
            // the button's), never the links' colour, but takes the links' font.
            {"document.getElementById('inButton')", "color", "rgb(11, 11, 11)"},
            {"document.getElementById('inButton')", "fontFamily", "Verdana"},
            {"document.getElementById('plain')", "fontSize", "15px"},
        };
        // The message names the element, since one QVERIFY2 serves the whole table.
        for (const auto& c : checks)
            QVERIFY2(
                js(QStringLiteral("%1.style.%2").arg(QLatin1String(c.element), QLatin1String(c.property))).toString() ==
                    QLatin1String(c.expected),
                c.element);

        // An absent colour leaves the links alone; an empty one clears them.
        settings->setParameter(QStringLiteral("Links"), QVariant());
        settings->setParameter(QStringLiteral("ButtonsBackground"), QString(QLatin1String("")));
        applySettings();
        // The link still has the colour of the first applySettings() call.
        QCOMPARE(js(QStringLiteral("document.getElementById('plain').style.color")).toString(),
                 QStringLiteral("rgb(8, 8, 8)"));
        QCOMPARE(js(QStringLiteral("document.getElementById('button').style.backgroundColor")).toString(), QString());
    }

    // A stored message whose texts an older theme made the colour of their own
    // background (or nearly): on opening they read again, in the design's colour of their
    // kind when it reads there, else in black or white; readable colours stay.
    void hiddenTextsOfAStoredMessageReadAgainOnOpening_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("moduleText");
        QTest::addColumn<QString>("expected");
        // The same colour as the rgb(2, 62, 88) used in some rows: 3E is 62 and 58 is 88. Rows in
        // both notations show that the comparison works on the colours, not on their text.
        const QString navy = QStringLiteral("background-color:#023E58");
        const auto text = [](const char* colour) {
            return QStringLiteral("<p class=\"contenu\" id=\"probe\" style=\"color: %1\">Our news</p>")
                .arg(QLatin1String(colour));
        };
        QTest::newRow("text of its module's colour") << navy << text("rgb(2, 62, 88)") << "#EAF7FB"
                                                     << "rgb(234, 247, 251)";
        // #0A4660 is rgb(10, 70, 96), 8 more in each channel than the background: not equal, but
        // still unreadable.
        QTest::newRow("text nearly of its module's colour") << navy << text("#0A4660") << "#EAF7FB"
                                                            << "rgb(234, 247, 251)";
        // A link takes the Links colour, which the test sets to #FFDD00, and not the module text
        // colour in the third column.
        QTest::newRow("a link of its module's colour")
            << navy << "<a id=\"probe\" href=\"#\" style=\"color:#023E58\">Shop</a>"
            << "#EAF7FB"
            << "rgb(255, 221, 0)";
        // The design's own colour equals the background here, so it cannot help and white is
        // chosen against the dark cell.
        QTest::newRow("the design's colour hidden too: white on dark") << navy << text("rgb(2, 62, 88)") << "#023E58"
                                                                       << "rgb(255, 255, 255)";
        // The cell gets no background, so the text is measured against the white behind it;
        // #333333 is rgb(51, 51, 51).
        QTest::newRow("white on the white page: the design's colour") << "" << text("#FFFFFF") << "#333333"
                                                                      << "rgb(51, 51, 51)";
        QTest::newRow("a person's readable colour stays")
            << navy << "<span id=\"probe\" style=\"color:#FF8800\">Sale</span>"
            << "#EAF7FB"
            << "rgb(255, 136, 0)";
        // Same colours as the hidden link above, but the font size of 1px marks the text as hidden
        // deliberately.
        QTest::newRow("a preview line hidden on purpose stays")
            << navy << "<span id=\"probe\" style=\"color:#023E58;font-size:1px\">In this issue</span>"
            << "#EAF7FB"
            << "rgb(2, 62, 88)";
        QTest::newRow("dark grey on a light module stays") << "background-color:#F4F4F4" << text("#555555") << "#EAF7FB"
                                                           << "rgb(85, 85, 85)";
    }

    void hiddenTextsOfAStoredMessageReadAgainOnOpening()
    {
        QFETCH(QString, cell);
        QFETCH(QString, probe);
        QFETCH(QString, moduleText);
        QFETCH(QString, expected);
        QString html = QString::fromUtf8(documentWith(probe));
        // The cell's style is attached by way of its fixed identifier, so this text has to match
        // the one in documentWith() exactly.
        html.replace(QStringLiteral("id=\"CellIdentifierAbcdefABCDEFGH\""),
                     QStringLiteral("id=\"CellIdentifierAbcdefABCDEFGH\" style=\"%1\"").arg(cell));
        writeFile(wizardFile(), html.toUtf8());
        settings->setParameter(QStringLiteral("TextModules"), moduleText);
        settings->setParameter(QStringLiteral("Links"), QStringLiteral("#FFDD00"));
        QCOMPARE(load(), 1);
        // The computed colour comes as rgb() whatever notation the style uses, so one expected
        // text serves all the rows.
        QCOMPARE(js(QStringLiteral("getComputedStyle(document.getElementById('probe')).color")).toString(), expected);
        if (QTest::currentDataTag() == QLatin1String("text of its module's colour"))
            grabWhenSettled(QStringLiteral("builder_stored_hidden_text_repaired"));
        // The text beside it, without a colour of its own, is left as it was.
        QCOMPARE(js(QStringLiteral("document.getElementById('TextIdentifierAbcdefABCDEFGH').getAttribute('style')")),
                 QVariant());
        // The message is stored as it now reads.
        const QString stored = record();
        // The [^-a-z] in front of "color" keeps background-color from matching. Group 1 holds the
        // whole value; groups 2 to 4 are filled only for the rgb() form.
        static const QRegularExpression probeColour(QStringLiteral(
            "<[^>]*id=\"probe\"[^>]*[^-a-z]color:\\s*(#[0-9A-Fa-f]{6}|rgb\\((\\d+), (\\d+), (\\d+)\\))"));
        const QRegularExpressionMatch colour = probeColour.match(stored);
        // An empty second group means the hexadecimal form. Both forms end up as a QColor and are
        // written out as rgb(), so the recording may use either.
        const QColor storedColour =
            colour.captured(2).isEmpty()
                ? QColor::fromString(colour.captured(1))
                : QColor(colour.captured(2).toInt(), colour.captured(3).toInt(), colour.captured(4).toInt());
        QCOMPARE(QStringLiteral("rgb(%1, %2, %3)")
                     .arg(storedColour.red())
                     .arg(storedColour.green())
                     .arg(storedColour.blue()),
                 expected);
    }

    // A theme that paints a module the colour of a text in it: the text takes the module
    // text colour the theme just painted, and the theme's undo puts the text's colour
    // back with the rest.
    void aThemeKeepsTextsReadableAndItsUndoTakesThemBack()
    {
        writeFile(wizardFile(),
                  documentWith(QStringLiteral("<p class=\"contenu\" id=\"probe\" style=\"color:#023E58\">News</p>")));
        QCOMPARE(load(), 1);
        // Every element's own colours (the markup's text of a style the page rewrote
        // may differ: what it says may not).
        const auto colours = [&] {
            // Joins the text, background and border colour of the elements under the body, in
            // document order. An element added or dropped would change the result as well.
            return js(QStringLiteral("Array.prototype.map.call(document.body.querySelectorAll('*'),function(e){"
                                     "return e.style.color+'|'+e.style.backgroundColor+'|'+e.style.borderColor;})"
                                     ".join(',')"))
                .toString();
        };
        // Taken after the load, which may itself adjust colours, so that the undo is measured
        // against what the theme found.
        const QString before = colours();
        const auto batch = [&](const QJsonArray& operations) {
            // Wrapped in a QJsonValue so that the list travels as one argument; a bare array in
            // the braces could be taken for the argument list itself.
            call(QStringLiteral("builderThemeColours"), {QJsonValue(operations)});
        };
        // The order matters: "keep" comes first so that the undo has the colours from before, and
        // "readable" last, because it has to judge the texts against the backgrounds just painted.
        batch({QJsonArray{QStringLiteral("keep")},
               QJsonArray{QStringLiteral("colour"), QStringLiteral("#023E58"), 3, true},
               QJsonArray{QStringLiteral("colour"), QStringLiteral("#EAF7FB"), 8, true},
               QJsonArray{QStringLiteral("readable")}});
        // #EAF7FB, the second colour of the batch, is rgb(234, 247, 251).
        QCOMPARE(js(QStringLiteral("getComputedStyle(document.getElementById('probe')).color")).toString(),
                 QStringLiteral("rgb(234, 247, 251)"));
        // Built with append because braces around a single QJsonArray may be read as a copy of it,
        // which would give ["undo"] instead of the nested [["undo"]].
        QJsonArray undo;
        undo.append(QJsonArray{QStringLiteral("undo")});
        batch(undo);
        QCOMPARE(colours(), before);
    }

    // A click on one of the message's links edits the message: the page never leaves it,
    // even for an empty address (which names the message's own folder).
    void aClickedLinkNeverLeavesTheDocument()
    {
        writeFile(wizardFile(), fixtureDocument());
        QCOMPARE(load(), 1);
        const QUrl shown = view->page()->url();
        // An empty href resolves to the document's base address. The closing true gives the script
        // a plain result to return.
        js(QStringLiteral("var a = document.createElement('a'); a.id = 'away'; a.href = '';"
                          "document.body.appendChild(a); a.click(); true"));
        // A navigation that must not happen sends no signal to wait for, so the page simply gets a
        // second in which it could leave.
        QTest::qWait(1000);
        QCOMPARE(view->page()->url(), shown);
        // The address alone might stay the same across a reload; the module shows that the message
        // is still the document on the page.
        QCOMPARE(js(QStringLiteral("document.getElementsByClassName('module').length")).toInt(), 1);
    }

    // A stored document's scripts never run in the builder: what is recorded is what the
    // same document records without them, and the page never spoke to the application.
    void aStoredDocumentsScriptsNeverRun_data()
    {
        // hostileHead goes into the head and hostile into the text block. `plain` is the same
        // fragment as it should remain: a document with it alone has to record to the same text.
        QTest::addColumn<QString>("hostileHead");
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("plain");
        // Escaped so that it can stand inside a double-quoted attribute.
        const QString takeOver = kTakeOver.toHtmlEscaped();
        QTest::newRow("script element") << QString() << QStringLiteral("<script>%1</script>").arg(kTakeOver)
                                        << QString();
        QTest::newRow("script in the head")
            << QStringLiteral("<script>%1</script>").arg(kTakeOver) << QString() << QString();
        QTest::newRow("error handler of an image")
            << QString() << QStringLiteral("<img src=\"missing.png\" onerror=\"%1\">").arg(takeOver)
            << QStringLiteral("<img src=\"missing.png\">");
        // The uppercase ONLOAD checks that handler names are matched in any case. The onclick that
        // merely returns false is the one handler expected to stay, so `plain` holds it as well.
        QTest::newRow("handlers of every kind")
            << QString()
            << QStringLiteral("<p class=\"contenu\" id=\"OtherIdentifierAbcdefABCDEF\" onmouseover=\"%1\" "
                              "ONLOAD=\"%1\"><svg onload=\"%1\"></svg><a onclick=\"%1\">more</a>"
                              "<a onclick=\"return false\">kept</a></p>")
                   .arg(takeOver)
            << QStringLiteral("<p class=\"contenu\" id=\"OtherIdentifierAbcdefABCDEF\"><svg></svg><a>more</a>"
                              "<a onclick=\"return false\">kept</a></p>");
        // Browsers skip a leading space and a tab inside the scheme and ignore its case, so both
        // spellings would still run as script addresses. The attribute goes, the element stays.
        QTest::newRow("script address")
            << QString()
            << QStringLiteral("<a href=\" java&#09;script:%1\">go</a><img src=\"JavaScript:%1\">").arg(takeOver)
            << QStringLiteral("<a>go</a><img>");
        // These elements can bring in a whole document of their own, so they are dropped entirely
        // and nothing is left to compare with.
        QTest::newRow("embedded documents")
            << QString()
            << QStringLiteral("<iframe srcdoc=\"<script>%1</script>\"></iframe><object data=\"x.html\"></object>"
                              "<embed src=\"x.html\">")
                   .arg(takeOver)
            << QString();
        // What the application's pass does not know, the page's sanitiser does.
        QTest::newRow("an SVG use of an outside picture")
            << QString()
            << QStringLiteral("<svg><use href=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' id='x'>"
                              "<image href='y' onerror='x()'/></svg>#x\"></use></svg>")
            << QStringLiteral("<svg></svg>");
        // The head script claims the names used by the page's own objects before they are defined,
        // and elements with such an id or name also show up as properties of window. The elements
        // are ordinary content and stay in the recording; the script does not.
        QTest::newRow("the page's bridge defined first")
            << QStringLiteral("<script>window.tarvonelPage = {define: function () {}, call: function () {"
                              "return JSON.stringify({value: {modules: 0}}); }};"
                              "Object.defineProperty(window, 'delegate', {value: {}, writable: false});</script>")
            << QStringLiteral("<img id=\"tarvonelPage\" name=\"delegate\" src=\"a.png\"><form name=\"log\"></form>")
            << QStringLiteral("<img id=\"tarvonelPage\" name=\"delegate\" src=\"a.png\"><form name=\"log\"></form>");
    }
    void aStoredDocumentsScriptsNeverRun()
    {
        QFETCH(QString, hostileHead);
        QFETCH(QString, hostile);
        QFETCH(QString, plain);
        // Both spies have to be in place before the load, or a call made while the page starts up
        // would be missed.
        QSignalSpy changed(&view->bridge(), &WebBridge::pageChanged);
        QSignalSpy logged(&view->bridge(), &WebBridge::pageLogged);
        writeFile(wizardFile(), documentWith(hostile, hostileHead));
        QCOMPARE(load(), 1);
        // Handlers wait for an image's failure or for a click: both get their chance.
        js(QStringLiteral("Array.prototype.forEach.call(document.querySelectorAll('a'), function (a) { a.click(); });"
                          "true"));
        QTest::qWait(1000);
        // Setting hostileRan is the first thing kTakeOver does, so an undefined value means that
        // it never began.
        QCOMPARE(js(QStringLiteral("typeof window.hostileRan")).toString(), QStringLiteral("undefined"));
        const QString recorded = record();
        // Without this, two failed recordings would compare as equal further down.
        QVERIFY(!recorded.isEmpty());
        // The builder's own calls come with the load; none is the document's.
        for (const QList<QVariant>& call : changed)
            QVERIFY(call.at(0).value<QJsonValue>() != QJsonValue(QJsonObject{{QStringLiteral("module"), "x"}}));
        for (const QList<QVariant>& call : logged)
            QVERIFY(call.at(0).toString() != u"hostile");

        writeFile(wizardFile(), documentWith(plain));
        QCOMPARE(load(), 1);
        // Comparable as text because documentWith() fixes the identifiers that a load would
        // otherwise replace with new ones.
        QCOMPARE(recorded, record());
        QVERIFY(!recorded.contains(QStringLiteral("outside.example")));
        // A content policy that the page may carry while it is shown must not end up in the stored
        // message.
        QVERIFY(!recorded.contains(QStringLiteral("Security-Policy")));
    }

    void theElementHelpersFindWhatThePanelsNeed()
    {
        const QString body = QStringLiteral(
            "<html><body><div class=\"module outer\" id=\"module\"><div id=\"level1\" class=\"table_x2 cell\">"
            "<div id=\"zone\" class=\"editImage\"><table id=\"table\"><tr><td id=\"cell\">"
            "<img id=\"image\" class=\"img_table_x1\"></td></tr></table></div>"
            "<div id=\"twoClasses\" class=\"editImage extra\"><img id=\"inner\"></div>"
            "<div id=\"parentOnly\" class=\"colone\"><span id=\"child\">x</span></div>"
            "<img id=\"floating\" class=\"img_float\"><table id=\"wide\" width=\"10\" style=\"width:5px;color:red\">"
            "<tr><td></td></tr></table></div></div></body></html>");
        QTemporaryDir folder;
        // From here on the view reads Content.html in this folder instead of the campaign's own
        // file.
        view->setModelingFolder(folder.path());
        writeFile(folder.path() + QStringLiteral("/Content.html"), body.toUtf8());
        QCOMPARE(load(), 1);
        // Null serves both ways: as an argument that is not given and as the answer when no
        // element fits.
        const QJsonValue none = QJsonValue::Null;
        // The expected value is the identifier of the element found. Class and tag names match in
        // any case: "EDITIMAGE" finds "zone". The parent searches begin above the element, so an
        // img is not its own parent. "twoClasses" gives null because its class attribute is not
        // exactly "editImage", and "cell" because it merely lies inside such an element.
        const struct
        {
            const char* operation;
            const char* element;
            QJsonValue first;
            QJsonValue second;
            QJsonValue expected;
        } cases[] = {
            {"tableNodeImgOfEditImage", "zone", none, none, QStringLiteral("table")},
            {"tableNodeImgOfEditImage", "cell", none, none, none},
            {"imgNodeImgOfEditImage", "floating", none, none, QStringLiteral("floating")},
            {"imgNodeImgOfEditImage", "zone", none, none, QStringLiteral("image")},
            {"imgNodeImgOfEditImage", "twoClasses", none, none, none},
            {"firstChildWithTagName", "zone", QStringLiteral("TD"), none, QStringLiteral("cell")},
            {"firstChildWithTagName", "zone", QStringLiteral(""), none, none},
            {"nearestParentOfElementWithClass", "image", QStringLiteral("EDITIMAGE"), none, QStringLiteral("zone")},
            {"nearestParentOfElementWithClass", "image", QStringLiteral(""), none, none},
            {"nearestParentOfElementWithClassArray", "child", QJsonArray{QStringLiteral("colone")}, none, none},
            {"nearestParentOfElementWithClassArray", "child",
             QJsonArray{QStringLiteral("colone"), QStringLiteral("x2")}, QStringLiteral("table"),
             QStringLiteral("level1")},
            {"nearestParentOfElementWithClassArray", "child", QJsonArray{QStringLiteral("outer")},
             QStringLiteral("cell"), none},
            {"nearestParentOfElementWithType", "image", QStringLiteral("div"), none, QStringLiteral("zone")},
            {"nearestParentOfElementWithType", "image", QStringLiteral("img"), none, none},
        };
        for (const auto& c : cases) {
            const QJsonValue found = call(QStringLiteral("builderElement"),
                                          {QLatin1String(c.operation), QLatin1String(c.element), c.first, c.second});
            QVERIFY2(found == c.expected,
                     qPrintable(QStringLiteral("%1 on %2").arg(QLatin1String(c.operation), QLatin1String(c.element))));
        }
        // The width in the style would win over the attribute, so setRealWidth has to remove it as
        // well as write 580. The other declaration, color, must survive.
        call(QStringLiteral("builderElement"), {QStringLiteral("setRealWidth"), QStringLiteral("wide"), 580});
        QCOMPARE(js(QStringLiteral("document.getElementById('wide').getAttribute('width')")).toString(),
                 QStringLiteral("580"));
        QCOMPARE(js(QStringLiteral("document.getElementById('wide').getAttribute('style')")).toString(),
                 QStringLiteral("color: red;"));
    }

    void mobileSwitchesWidenANarrowViewOnce()
    {
        QVERIFY(StructController::loadEmptyStruct(*campaign, *send));
        QCOMPARE(load(), 0);
        // Narrower than the mobile layout: the first switch widens the view to 315, and the later
        // ones, in either direction, must not add to that.
        view->resize(300, 600);
        for (int i = 0; i < 10; ++i) {
            switchMobile(i % 2 == 0);
            QCOMPARE(view->width(), 315);
        }
        // The new view is 800 wide, more than the mobile layout needs, so the same switches must
        // leave its width alone.
        newView();
        view->setCampaign(campaign, send);
        QCOMPARE(load(), 0);
        for (int i = 0; i < 10; ++i)
            switchMobile(i % 2 == 0);
        QCOMPARE(view->width(), 800);

        // Recording while mobile writes the desktop sheet and keeps the mobile one shown.
        switchMobile(true);
        const QString mobileCss = js(QStringLiteral("document.getElementsByTagName('style')[0].innerHTML")).toString();
        QVERIFY(mobileCss.contains(QStringLiteral("300px")));
        // The first style element holds the sheet on show. The 300px rule is in the mobile sheet
        // but must be missing from the recording, and the comparison afterwards shows that the
        // live page got its mobile sheet back.
        const QString recorded = record();
        QVERIFY(recorded.contains(QStringLiteral(".hiddenmodule")));
        QVERIFY(!recorded.contains(QStringLiteral("300px")));
        QCOMPARE(js(QStringLiteral("document.getElementsByTagName('style')[0].innerHTML")).toString(), mobileCss);
    }

    void aPageThatNeverAnswersFailsTheLoadAndRecordsNothing()
    {
        // No page answers its ready call within a millisecond.
        const QByteArray stored = fixtureDocument();
        writeFile(wizardFile(), stored);
        // Has to be set before refreshContent(), which starts the wait it limits.
        view->setReadyTimeout(std::chrono::milliseconds(1));
        QSignalSpy failed(view.get(), &BuilderWebView::loadFailed);
        QSignalSpy loaded(view.get(), &BuilderWebView::documentLoaded);
        view->refreshContent();
        QVERIFY(failed.wait(30000));
        QVERIFY(loaded.isEmpty());
        QVERIFY(!view->isLoaded());
        Error error;
        // Nothing is loaded, so recording must fail with an error instead of writing an empty text
        // over the stored message.
        QVERIFY(record(&error).isEmpty());
        QVERIFY(error);
        QCOMPARE(readFile(wizardFile()), stored);
    }

    void anUnreadableDocumentIsToldAndKeptUntilARecordingSucceeds()
    {
        // QByteArrayLiteral takes its length from the literal, so the leading zero byte is kept; a
        // plain C string would end there. The 0xFF at the end never occurs in valid UTF-8.
        const QByteArray broken = QByteArrayLiteral("\x00\x01garbage<html>\xff");
        writeFile(wizardFile(), broken);
        QSignalSpy unreadable(view.get(), &BuilderWebView::storedDocumentUnreadable);
        QSignalSpy loaded(view.get(), &BuilderWebView::documentLoaded);
        view->refreshContent();
        // Read off the window's thread: told once the reading is done.
        QVERIFY(unreadable.wait(30000));
        QCOMPARE(unreadable.size(), 1);
        QVERIFY(!unreadable.first().first().toString().isEmpty());
        QVERIFY(!view->isLoaded());
        // The view does not fall back to the starting document by itself. Asking for it shows a
        // usable page, while the file on disk keeps its old bytes until the recording below.
        view->loadStartingDocument();
        QVERIFY(loaded.wait(30000));
        QCOMPARE(readFile(wizardFile()), broken);
        QVERIFY(!record().isEmpty());
        QVERIFY(readFile(wizardFile()).contains("content_global"));
    }

    void aRecordingOntoAFullDiskKeepsThePreviousFile()
    {
        SmallFileSystem disk(256 * 1024);
        // Where the small file system cannot be mounted, the test is skipped with the reason
        // instead of failing.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        // The message lives on the small disk itself, so filling that disk hits the very place
        // where the recording is written.
        const QString work = disk.path() + QStringLiteral("/work");
        const QByteArray previous = fixtureDocument();
        writeFile(work + QStringLiteral("/Content.html"), previous);
        view->setModelingFolder(work);
        QCOMPARE(load(), 1);
        // Filled only after the load, so that the recording is the first step to run out of room.
        QVERIFY(disk.fill());
        Error error;
        QVERIFY(record(&error).isEmpty());
        QVERIFY(error);
        QCOMPARE(readFile(work + QStringLiteral("/Content.html")), previous);
        // Content.html has to be the only file left. Hidden files are listed too, so a temporary
        // file left behind by the failed write would be counted.
        QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void pictures()
    {
        const auto structures = StructController::getStructs();
        QVERIFY(structures && !structures->isEmpty());
        QVERIFY(StructController::loadStruct(&structures->first(), *campaign, *send));
        settings->setParameter(QStringLiteral("AlignCenter"), true);
        // The first structure brings two modules with it, so the load reports 2.
        QCOMPARE(load(), 2);
        grabWhenSettled(QStringLiteral("builder_document_loaded"));
        // 420 is above the 315 to which a narrow view is widened, so the mobile picture keeps this
        // width.
        view->resize(420, 900);
        switchMobile(true);
        grabWhenSettled(QStringLiteral("builder_document_mobile"));
    }
};

QTEST_MAIN(BuilderDocumentTest)
#include "tst_BuilderDocument.moc"
