// The link editor of the builder's content panel over the real editor page: new links
// around a selection, links changed in place, unsubscribe links and their settings
// popin; and the link markup it exchanges with the editor. A service link's row is
// written on the campaign's queue, never by the GUI thread.
#include "ContentPanelFixture.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "LinksPageFixture.h"
#include "LogCapture.h"
#include "ScreenGrab.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "html/BuilderTextLinks.h"
#include "html/LinkMergeTag.h"
#include "session/AccountSettings.h"
#include "ui/campaign/builder/ContentLinkEditor.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/QVTokenField.h"
#include "ui/widgets/QVTokenFieldViewController.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

using namespace linksfixture;

namespace {

// The attributes of the text's a elements, by element, in the order written.
QList<QList<std::pair<QString, QString>>> linksIn(const QString& html)
{
    // The search stops at the first closing bracket of each a element and reads only double-quoted
    // values. Values come out as written, entities included, so a caller that needs the plain text
    // passes them through unescaped. An element with id "l1" and then href "x" gives one list
    // holding (id, l1) and (href, x), in that order.
    QList<QList<std::pair<QString, QString>>> links;
    // The blank required after the letter a keeps elements such as abbr or article out of the
    // matches.
    static const QRegularExpression element(QStringLiteral("<a\\s([^>]*)>"));
    static const QRegularExpression attribute(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    auto found = element.globalMatch(html);
    while (found.hasNext()) {
        QList<std::pair<QString, QString>> attributes;
        auto pairs = attribute.globalMatch(found.next().captured(1));
        while (pairs.hasNext()) {
            const auto pair = pairs.next();
            attributes.append({pair.captured(1), pair.captured(2)});
        }
        links.append(attributes);
    }
    return links;
}

QString valueOf(const QList<std::pair<QString, QString>>& attributes, const QString& name)
{
    // The first attribute of that name wins and the comparison is case-sensitive. An absent
    // attribute gives a null string, which compares equal to an empty one, so the tests check that
    // a link was found before they read its values.
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return {};
}

QString unescaped(QString text)
{
    // The ampersand is undone last. In the other order the escaped text "&amp;quot;" would first
    // become "&quot;" and then a bare quote, one level of escaping too far. Only these two
    // entities are handled.
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

// One campaign serves all the tests, while each test builds a panel fixture of its own. Tests that
// need the campaign get a new wizard properties row from openText, so an unsubscribe choice made
// in one test is not found by the next. Link rows do stay in the shared campaign, which is why the
// tests look for a row by its ID and never count rows.
class tst_LinksInText : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase and dropped in cleanupTestCase. m_support is computed from this
    // campaign's home path, so it is set only once the campaign is there.
    std::unique_ptr<LinksCampaign> m_campaign;
    QString m_support;

    ContentLinkEditor* editor(ContentPanelFixture& fixture) { return fixture.panel->linkEditor(); }

    // Opens the panel on the text node t1 and returns true only when the host has saved something
    // and the panel has taken the module's text from the editor page. The page loads through the
    // event loop, so a test that went on earlier would act on an editor without its text.
    bool openText(ContentPanelFixture& fixture, bool withCampaign = false)
    {
        if (!fixture.open(contentPanelModule(), m_support, !withCampaign))
            return false;
        if (withCampaign) {
            // The same row goes to the campaign and to the panel's settings. A test can then read
            // through the campaign what the popin chose, and the row starts with no unsubscribe
            // choice in it.
            auto row = std::make_shared<CampaignWizardContentEntity>();
            m_campaign->campaign->setSendAWizardProperties(row);
            fixture.settings = std::make_shared<WizardSettings>(row);
            fixture.settings->setParameter(QStringLiteral("Links"), QStringLiteral("#0000AA"));
            fixture.panel->setSettings(fixture.settings);
            fixture.panel->setLinkContext(m_campaign->campaign, true, m_campaign->store, nullptr);
        }
        // The settings and the link context are in place before the node is shown, so the panel
        // never shows the text with only half of its context.
        fixture.panel->setWithNode(QStringLiteral("t1"));
        return QTest::qWaitFor([&] { return !fixture.host.saved.isEmpty(); }, 10000) &&
               fixture.waitForTakenText(QStringLiteral("Original text"));
    }
    // Selects the first word of the text ("Original"), then runs the page function.
    void selectFirstWordThen(ContentPanelFixture& fixture, const QString& function)
    {
        // The range covers offsets 0 to 8 of the first text node, the end not included: the eight
        // letters of "Original". It relies on the first block starting with plain text; an element
        // there would make getFirst().getFirst() something other than that text node. The
        // selection is made before the page function runs because the function works on what is
        // selected.
        fixture.run(QStringLiteral("(function(){var e=CKEDITOR.instances.editor;e.focus();var r=e.createRange();"
                                   "var t=e.editable().getFirst().getFirst();r.setStart(t,0);r.setEnd(t,8);"
                                   "e.getSelection().selectRanges([r]);})()"));
        fixture.call(function);
    }
    void typeUrl(ContentLinkEditor* links, const QString& url)
    {
        // The value is set from code, so the change notice that typing would bring is passed on by
        // hand; the OK button's state is checked after it.
        links->linkUrlTokenfield()->setStringValue(url);
        links->textDidChange(links->linkUrlTokenfield());
    }
    // Presses OK and waits until the editor page got the link.
    bool confirm(ContentLinkEditor* links)
    {
        // QSignalSpy::wait counts only signals that arrive after it starts. This works because the
        // link goes through the editor page and the signal comes back on a later turn of the event
        // loop, not during the click.
        QSignalSpy written(links, &ContentLinkEditor::linkWritten);
        QTest::mouseClick(links->linkConfirmButton(), Qt::LeftButton);
        return written.wait(10000);
    }
    // The a elements of the editor's text whose content is the text.
    QList<std::pair<QString, QString>> linkWithText(ContentPanelFixture& fixture, const QString& text)
    {
        // Gives the attributes of the first link whose whole content is the text, or an empty list
        // when there is none. The text is escaped for the expression, so the dots of an address
        // match only dots. It is compared with the markup as it stands, and a link with further
        // elements inside it is not matched.
        const QString html = fixture.editorText();
        const QRegularExpression whole(QStringLiteral("<a\\s[^>]*>") + QRegularExpression::escape(text) +
                                       QStringLiteral("</a>"));
        const auto match = whole.match(html);
        if (!match.hasMatch())
            return {};
        // The matched element alone is parsed again, so attributes of other links in the text
        // cannot slip into the result.
        const auto links = linksIn(match.captured(0));
        return links.isEmpty() ? QList<std::pair<QString, QString>>() : links.first();
    }

private slots:
    void initTestCase()
    {
        m_campaign = std::make_unique<LinksCampaign>();
        QVERIFY(m_campaign->valid());
        m_support = ContentPanelFixture::supportFolder(m_campaign->m_home->path());
        // A failed check in initTestCase makes Qt Test skip the tests. Without the editor's script
        // each of them would otherwise run into its ten second timeouts.
        QVERIFY(QFile::exists(m_support + QStringLiteral("ckeditor/ckeditor.js")));
    }
    void cleanupTestCase() { m_campaign.reset(); }

    void newLinkElementKeepsItsAttributeOrderAndEscapes_data()
    {
        // The expected markup is compared as one whole string, so a change in the order of the
        // attributes fails the test even where a browser would see no difference.
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain")
            << "http://example.org/"
            << "word"
            << "<a qvtag=\"T\" style=\"color:#0000AA;\" onclick=\"false\" href=\"http://example.org/\" "
               "id=\"ID\">word</a>";
        // Address and text are escaped differently. In the address the ampersand becomes an entity
        // and the quote becomes %22, so that it cannot end the attribute. In the text the brackets
        // and the ampersand become entities, so the b element is shown as typed and not applied.
        QTest::newRow("ampersand, quote and markup stay text")
            << "http://example.org/?a=1&b=\"2\""
            << "<b>x & y</b>"
            << "<a qvtag=\"T\" style=\"color:#0000AA;\" onclick=\"false\" "
               "href=\"http://example.org/?a=1&amp;b=%222%22\" id=\"ID\">&lt;b&gt;x &amp; y&lt;/b&gt;</a>";
    }
    void newLinkElementKeepsItsAttributeOrderAndEscapes()
    {
        QFETCH(QString, href);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(BuilderTextLinks::newLinkElement(QStringLiteral("T"), QStringLiteral("color:#0000AA;"), href,
                                                  QStringLiteral("ID"), text),
                 expected);
    }

    void linkStyleHoldsOnlyWhatIsSet_data()
    {
        QTest::addColumn<QVariant>("colour");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("colour only") << QVariant(QStringLiteral("#112233")) << ""
                                     << ""
                                     << "color:#112233;";
        // The parts come in a fixed order, separated by a blank, and the size gets its unit here:
        // 14 becomes "font-size:14px;".
        QTest::newRow("colour, font and size") << QVariant(QStringLiteral("#112233")) << "Arial"
                                               << "14"
                                               << "color:#112233; font-family:Arial; font-size:14px;";
        QTest::newRow("no colour setting") << QVariant() << ""
                                           << "12"
                                           << "font-size:12px;";
    }
    void linkStyleHoldsOnlyWhatIsSet()
    {
        QFETCH(QVariant, colour);
        QFETCH(QString, family);
        QFETCH(QString, size);
        QFETCH(QString, expected);
        // A missing colour setting travels through the table as an invalid QVariant and becomes
        // nullopt, which keeps "no setting" apart from a colour that is set. In the last row the
        // style then has no colour part at all.
        const std::optional<QString> given = colour.isValid() ? std::optional(colour.toString()) : std::nullopt;
        QCOMPARE(BuilderTextLinks::linkStyle(given, family, size), expected);
    }

    void linksAreFoundByComparingTheirIdNeverByAQuery_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        // Only a elements count as links: p1 exists in the markup but belongs to the paragraph, so
        // it is not found.
        QTest::newRow("the link's id") << "l1" << true;
        QTest::newRow("an id that is no link's") << "p1" << false;
        // Pasted into an XPath condition, this id would close the quoted value and add a second
        // condition that matches l2. Compared as a plain string it equals no id. The next row
        // tries the same with a union of two expressions.
        QTest::newRow("a quote that would end a query") << "l1' or @id='l2" << false;
        QTest::newRow("an expression that would select every link") << "x'] | //a[@id" << false;
    }
    void linksAreFoundByComparingTheirIdNeverByAQuery()
    {
        QFETCH(QString, id);
        QFETCH(bool, found);
        const QString html = QStringLiteral("<p id=\"p1\">a <a id=\"l1\" href=\"http://old.example/\" qvtag=\"old\" "
                                            "style=\"color:red;\">one</a> <a id=\"l2\" href=\"http://two.example/\">"
                                            "two</a></p>");
        QCOMPARE(BuilderTextLinks::linkTag(html, id).has_value(), found);
        // The rewrite returns markup in both cases, with found telling whether a link was changed.
        // The checks below on the untouched parts therefore hold for every row.
        const BuilderTextLinks::Rewrite rewrite =
            BuilderTextLinks::rewriteLink(html, id, QStringLiteral("new"), QStringLiteral("http://new.example/"));
        QCOMPARE(rewrite.found, found);
        // Exactly one new tag is expected when the link is found. A second one would mean that l2
        // was rewritten as well.
        QCOMPARE(rewrite.html.count(QStringLiteral("qvtag=\"new\"")), found ? 1 : 0);
        // The other link, the element's style and its text stay.
        QVERIFY(rewrite.html.contains(QStringLiteral("href=\"http://two.example/\">two</a>")));
        QVERIFY(rewrite.html.contains(QStringLiteral("style=\"color:red;\"")));
        QVERIFY(rewrite.html.contains(QStringLiteral(">one</a>")));
        // HTML parsers wrap a fragment in a body element. That wrapper must not come back with the
        // text, or it would be written into the middle of the module.
        QVERIFY(!rewrite.html.contains(QStringLiteral("<body")));
        if (found)
            QVERIFY(rewrite.html.contains(QStringLiteral("href=\"http://new.example/\"")));
        // A link without a tag reads as "-".
        QCOMPARE(BuilderTextLinks::linkTag(html, QStringLiteral("l2")), std::optional(QStringLiteral("-")));
    }

    void aWordBecomesASimpleLinkThenItsAddressChanges()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        ContentLinkEditor* links = editor(fixture);
        QVERIFY(!links->isLinkEditorShown());
        // The link is asked for from the page, as the editor's own button does it, so the panel
        // learns of it later and the editor's opening is polled.
        selectFirstWordThen(fixture, QStringLiteral("insertClickLink"));
        QTRY_VERIFY_WITH_TIMEOUT(links->isLinkEditorShown(), 10000);
        QCOMPARE(links->linkEditionMode(), QStringLiteral("link"));
        // Kind 3 is preselected, and the tag written at the end of this step must carry the same
        // number.
        QCOMPARE(links->linkTypeSelector()->selectedKey().toInt(), 3);
        QCOMPARE(links->linkUrlTokenfield()->stringValue(), QStringLiteral("http://"));
        QVERIFY(links->linkFollowingButton()->isChecked());
        QVERIFY(!links->linkConfirmButton()->isEnabled());
        QVERIFY(links->linkUrlTokenfield()->isVisible() && !links->linkUserTokenfield()->isVisible());
        // An address without its protocol nor "www." is no address: OK stays off.
        typeUrl(links, QStringLiteral("example.org/a?x=1"));
        QVERIFY(!links->linkConfirmButton()->isEnabled());
        typeUrl(links, QStringLiteral("www.example.org/a?x=1"));
        QVERIFY(links->linkConfirmButton()->isEnabled());
        QVERIFY(grabScreen(fixture.window.get(), QStringLiteral("link_editor_in_text")).size() > 0);
        QVERIFY(confirm(links));
        QVERIFY(!links->isLinkEditorShown());

        const auto created = linkWithText(fixture, QStringLiteral("Original"));
        QVERIFY2(!created.isEmpty(), qPrintable(fixture.editorText()));
        QCOMPARE(valueOf(created, QStringLiteral("href")), QStringLiteral("http://www.example.org/a?x=1"));
        QCOMPARE(valueOf(created, QStringLiteral("onclick")), QStringLiteral("false"));
        QCOMPARE(valueOf(created, QStringLiteral("style")), QStringLiteral("color:#0000AA;"));
        // The id is what the page hands back when the link is edited, so it is kept to find the
        // same link again below.
        const QString id = valueOf(created, QStringLiteral("id"));
        QCOMPARE(id.size(), 22);
        // The tag is stored in an attribute, where its quotes and ampersands are entities. They
        // have to be undone before the tag can be parsed.
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(unescaped(valueOf(created, QStringLiteral("qvtag"))));
        QCOMPARE(tag.kind(), std::optional(3));
        QCOMPARE(tag.URLString(), QStringLiteral("http://www.example.org/a?x=1"));
        QVERIFY(tag.followed());
        // The content loop carries the new link into the document.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.documentHtml(QStringLiteral("t1")).contains(id), 10000);

        // Editing: the link's tag and address both change; its text and id stay.
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkedit"), id);
        // The address shown is read back from the link in the page, so it arrives some turns after
        // the command and is polled.
        QTRY_COMPARE_WITH_TIMEOUT(links->linkUrlTokenfield()->stringValue(),
                                  QStringLiteral("http://www.example.org/a?x=1"), 10000);
        QCOMPARE(links->linkEditionMode(), QStringLiteral("linkedit"));
        QVERIFY(links->linkConfirmButton()->isEnabled());
        typeUrl(links, QStringLiteral("https://other.example/b"));
        QVERIFY(confirm(links));
        // linkWritten can come before the editor's text shows the change, so the markup is read
        // again on each try. The empty check comes first to tell a missing link from one with the
        // old address.
        QTRY_VERIFY_WITH_TIMEOUT(!linkWithText(fixture, QStringLiteral("Original")).isEmpty() &&
                                     valueOf(linkWithText(fixture, QStringLiteral("Original")),
                                             QStringLiteral("href")) == u"https://other.example/b",
                                 10000);
        const auto edited = linkWithText(fixture, QStringLiteral("Original"));
        QCOMPARE(valueOf(edited, QStringLiteral("id")), id);
        const LinkMergeTag changed = LinkMergeTag::withQVtagString(unescaped(valueOf(edited, QStringLiteral("qvtag"))));
        QCOMPARE(changed.URLString(), QStringLiteral("https://other.example/b"));
        // The tag keeps its ID although its address changed: editing alters the existing link and
        // does not make another one.
        QCOMPARE(changed.ID(), tag.ID());
        QTRY_VERIFY_WITH_TIMEOUT(
            fixture.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("https://other.example/b")), 10000);
    }

    void choosingTheMailTypeSwapsAnUntouchedProtocol()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        ContentLinkEditor* links = editor(fixture);
        // The command is called on the panel directly and with no text, so no selection is
        // involved and the editor is shown at once.
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("link"), QString());
        QVERIFY(links->isLinkEditorShown());
        const struct
        {
            int kind;
            const char* url;
        } steps[] = {{12, "mailto:"}, {3, "http://"}, {12, "mailto:"}, {6, "http://"}};
        for (const auto& step : steps) {
            // The key is set from code and the selector's notice is then passed on by hand, as a
            // user's choice would bring it. The link being built must have its new kind as soon as
            // that call returns.
            links->linkTypeSelector()->selectItemWithKey(step.kind);
            links->selectedItem(links->linkTypeSelector());
            QCOMPARE(links->linkUrlTokenfield()->stringValue(), QString::fromLatin1(step.url));
            QCOMPARE(links->builderLink()->kind(), std::optional(step.kind));
        }
        // A typed address is never swapped.
        typeUrl(links, QStringLiteral("http://shop.example/"));
        // The kind moves to 12 here while the address stays. The address typed below then goes
        // with that kind, and the tag is checked for 12 at the end.
        links->linkTypeSelector()->selectItemWithKey(12);
        links->selectedItem(links->linkTypeSelector());
        QCOMPARE(links->linkUrlTokenfield()->stringValue(), QStringLiteral("http://shop.example/"));
        // Without a selection the link's text is its address.
        typeUrl(links, QStringLiteral("mailto:team@shop.example"));
        QVERIFY(confirm(links));
        const auto created = linkWithText(fixture, QStringLiteral("mailto:team@shop.example"));
        QVERIFY2(!created.isEmpty(), qPrintable(fixture.editorText()));
        QCOMPARE(LinkMergeTag::withQVtagString(unescaped(valueOf(created, QStringLiteral("qvtag")))).kind(),
                 std::optional(12));
    }

    void editingALinkGoneFromTheTextChangesNothing()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        ContentLinkEditor* links = editor(fixture);
        // Capturing starts before the command, so the warning cannot be missed.
        LogCapture log;
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkedit"), QStringLiteral("gone"));
        // The editor opens before the page has answered. The warning that names the id marks the
        // moment when the lookup came back with nothing, and only then does the missing
        // builderLink mean something.
        QVERIFY(links->isLinkEditorShown());
        QTRY_VERIFY_WITH_TIMEOUT(!log.messages(QVLog::Warn).filter(QStringLiteral("gone")).isEmpty(), 10000);
        QVERIFY(!links->builderLink());
        const QString before = fixture.editorText();
        QSignalSpy written(links, &ContentLinkEditor::linkWritten);
        // Called directly and not through the button, so the case is tried whatever the button's
        // state: with no link to build, confirming must only close the editor.
        links->linkConfirm();
        QVERIFY(!links->isLinkEditorShown());
        // No signal is expected, so there is nothing to wait for. The event loop runs for a fixed
        // 200 ms to let a late write show itself before the text is compared.
        QTest::qWait(200);
        QCOMPARE(written.count(), 0);
        QCOMPARE(fixture.editorText(), before);
    }

    void aLinkWithoutTagOpensAsANewSimpleLink()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        ContentLinkEditor* links = editor(fixture);
        // The module's l1 has an address but no tag.
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkedit"), QStringLiteral("l1"));
        // The link is read from the page first; builderLink is set once the answer has come.
        QTRY_VERIFY_WITH_TIMEOUT(links->builderLink().has_value(), 10000);
        // The address l1 already has is not taken over. Without a tag the editor starts as for a
        // new link, with the bare protocol and OK off.
        QCOMPARE(links->linkUrlTokenfield()->stringValue(), QStringLiteral("http://"));
        QVERIFY(!links->linkConfirmButton()->isEnabled());
        QCOMPARE(links->linkTypeSelector()->selectedKey().toInt(), 3);
        typeUrl(links, QStringLiteral("https://example.com/new"));
        QVERIFY(confirm(links));
        // The editor takes the text given back on its next turn.
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(linkWithText(fixture, QStringLiteral("link")), QStringLiteral("href")),
                                  QStringLiteral("https://example.com/new"), 10000);
        const auto edited = linkWithText(fixture, QStringLiteral("link"));
        // After the change the link has a tag of its own, so it is no longer the untagged case.
        QCOMPARE(LinkMergeTag::withQVtagString(unescaped(valueOf(edited, QStringLiteral("qvtag")))).kind(),
                 std::optional(3));
    }

    void cancelDropsTheLinkAndClosingThePanelClosesTheEditorFirst()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        ContentLinkEditor* links = editor(fixture);
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("link"), QStringLiteral("word"));
        QVERIFY(links->isLinkEditorShown());
        // The browser's page cannot be read here: the address is emptied, OK stays off.
        typeUrl(links, QStringLiteral("https://kept.example/"));
        QTest::mouseClick(links->linkUrlBrowserButton(), Qt::LeftButton);
        // The address typed just before is gone, which shows that the button replaced the field's
        // content and did not simply leave it.
        QCOMPARE(links->linkUrlTokenfield()->stringValue(), QString());
        QVERIFY(!links->linkConfirmButton()->isEnabled());
        // The first closePanel closes only the link editor and drops its link, and the host hears
        // nothing. The second one, with no link editor open, reaches the panel and brings the
        // host's "cancel".
        fixture.panel->closePanel();
        QVERIFY(!links->isLinkEditorShown());
        QVERIFY(!links->builderLink());
        QVERIFY(!fixture.host.events.contains(QStringLiteral("cancel")));
        fixture.panel->closePanel();
        QVERIFY(fixture.host.events.contains(QStringLiteral("cancel")));
    }

    void anUnsubscribeLinkAsksForItsSettingsFirst()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture, true));
        ContentLinkEditor* links = editor(fixture);
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkunsubscribe"), QString());
        QVERIFY(links->isLinkEditorShown());
        // The editor hands out its popin under a more general type. The cast gives null for a
        // missing popin as well as for one of another type, so the check below covers both.
        const auto popin = std::dynamic_pointer_cast<UnsubscribeLinkPopin>(links->settingsPopin());
        QVERIFY(popin);
        // For an unsubscribe link the user field takes the place of the address field, and the
        // following choice cannot be changed.
        QVERIFY(links->linkUserTokenfield()->isVisible() && !links->linkUrlTokenfield()->isVisible());
        QVERIFY(!links->linkFollowingButton()->isEnabled());
        popin->webLink()->setStringValue(QStringLiteral("https://shop.example/bye"));
        popin->textDidChange(popin->webLink());
        QVERIFY(popin->getOutButt()->isEnabled());
        QTest::mouseClick(popin->getOutButt(), Qt::LeftButton);
        const auto& row = m_campaign->campaign->sendAWizardProperties();
        // This 3 is the campaign's unsubscribe setting for a web address of the user's own, not
        // the link kind 3 used for simple links. It is polled because the choice is not in the row
        // when the click returns.
        QTRY_COMPARE_WITH_TIMEOUT(row->UnsubscriptionKind(), std::optional<qint64>(3), 20000);
        QCOMPARE(row->UnsubscriptionUserWebSiteLink(), QStringLiteral("https://shop.example/bye"));
        // The link editor takes the address once the popin's rows are written.
        QTRY_COMPARE_WITH_TIMEOUT(links->linkUserTokenfield()->stringValue(),
                                  QStringLiteral("https://shop.example/bye"), 20000);
        // The field stays within 300 pixels whatever the length of the address it shows.
        QVERIFY(links->linkUserTokenfield()->width() <= 300);
        QVERIFY(links->linkConfirmButton()->isEnabled());
        QVERIFY(confirm(links));
        // No text was given with the command, so the link's text is the translated unsubscribe
        // label.
        const auto created = linkWithText(fixture, Strings::text(QStringLiteral("StandardHtmlEditor_Unsubscribe")));
        QVERIFY2(!created.isEmpty(), qPrintable(fixture.editorText()));
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(unescaped(valueOf(created, QStringLiteral("qvtag"))));
        // 19 is the link kind of an unsubscribe link, and the row in the database must carry the
        // same number.
        QCOMPARE(tag.kind(), std::optional(19));
        // The hidden address field still held "http://".
        QCOMPARE(tag.URLString(), QStringLiteral("http://"));
        // Its row, which the links page and the text version read, is the builder's to make.
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        QVERIFY(m_campaign->campaign->repository()->linkEntitiesWhereContentID(
            m_campaign->campaign->sendAhtmlContent()->ID().toString(), rows));
        // The tag in the text and the row in the database belong together by their ID. Any
        // matching row will do, because the campaign is shared and other tests may add link rows
        // to the same content.
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                            [&tag](const auto& row) { return row->ID().toString() == tag.ID() && row->Kind() == 19; }));

        // With the setting chosen, the next unsubscribe link shows it at once.
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkunsubscribe"), QStringLiteral("bye"));
        // The popin of the first link may still be held by the editor, so it is enough that it is
        // not displayed.
        QVERIFY(!links->settingsPopin() || !links->settingsPopin()->isDisplayed());
        QCOMPARE(links->linkUserTokenfield()->stringValue(), QStringLiteral("https://shop.example/bye"));
        links->linkCancel();
    }

    void aServiceLinkConfirmedWhileTheDatabaseIsBusyIsWrittenOnceItsRowIs()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture, true));
        // The unsubscribe choice is made in advance. The popin then does not come up and OK is
        // enabled at once, which leaves the link's row as the write to watch.
        fixture.settings->setParameter(QStringLiteral("UnsubscriptionKind"), 1);
        fixture.settings->setParameter(QStringLiteral("UnsubscriptionTemplate"), 24);
        ContentLinkEditor* links = editor(fixture);
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkunsubscribe"), QString());
        QVERIFY(!links->settingsPopin());
        QVERIFY(links->linkConfirmButton()->isEnabled());
        // Pending writes are kept under the ID of the send, so the same key is used while the
        // database is held and after it is released.
        const QString sendID = m_campaign->campaign->sendA()->ID().toString();
        QSignalSpy written(links, &ContentLinkEditor::linkWritten);
        QSignalSpy failed(links, &ContentLinkEditor::rowsNotWritten);
        {
            // The check lasts only for this block. The test itself reads the rows further down on
            // the GUI thread, which would not be allowed while the check is in force.
            const GuiThreadStatementsFail check;
            // Holds the repository's queue from here until release, so the link's row cannot be
            // written in between.
            HeldDatabaseQueue held(m_campaign->campaign->repository()->databaseQueue());
            QTest::mouseClick(links->linkConfirmButton(), Qt::LeftButton);
            // The row waits for the database; the window does not, and the link is not
            // written before its row is.
            QVERIFY(m_campaign->campaign->messageWrites().isPending(sendID));
            // One turn of the event loop gives a link written too early the chance to show up in
            // the spy.
            QTest::qWait(0);
            QVERIFY(written.isEmpty());
            // The checks above prove something only if the queue was still held while they ran.
            QVERIFY(!held.outwaited());
            held.release();
            // The signal may already be in the spy when release returns, and wait would then look
            // for another one. That is why the spy's content is tested first.
            QVERIFY(!written.isEmpty() || written.wait(10000));
        }
        QVERIFY(failed.isEmpty());
        // Once the link is written its row is no longer pending: the row comes first and the link
        // follows.
        QVERIFY(!m_campaign->campaign->messageWrites().isPending(sendID));
        const auto created = linkWithText(fixture, Strings::text(QStringLiteral("StandardHtmlEditor_Unsubscribe")));
        QVERIFY2(!created.isEmpty(), qPrintable(fixture.editorText()));
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(unescaped(valueOf(created, QStringLiteral("qvtag"))));
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        QVERIFY(m_campaign->campaign->repository()->linkEntitiesWhereContentID(
            m_campaign->campaign->sendAhtmlContent()->ID().toString(), rows));
        QVERIFY(std::any_of(rows.cbegin(), rows.cend(),
                            [&tag](const auto& row) { return row->ID().toString() == tag.ID() && row->Kind() == 19; }));
    }

    void theUnsubscribeSettingShowsTheServicePageAndItsLook_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        // The number is the setting's value and the key names the text shown for it. Both rows use
        // the same page look, so the look must not depend on the kind.
        QTest::newRow("with confirmation") << 2 << "UnsubscriptionKindEnum_SHOW";
        QTest::newRow("without confirmation") << 1 << "UnsubscriptionKindEnum_REAL";
    }
    void theUnsubscribeSettingShowsTheServicePageAndItsLook()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        // Kind and look are both set before the command, so the editor can describe the page at
        // once and asks for nothing.
        fixture.settings->setParameter(QStringLiteral("UnsubscriptionKind"), kind);
        fixture.settings->setParameter(QStringLiteral("UnsubscriptionTemplate"), 24);
        ContentLinkEditor* links = editor(fixture);
        fixture.panel->callFromJavascriptWithCommand(QStringLiteral("linkunsubscribe"), QStringLiteral("bye"));
        QVERIFY(!links->settingsPopin());
        const QString look = AccountSettings::unsubscribePageLooks().value(24);
        // value() gives an empty string for an unknown look. Checked here, a missing entry cannot
        // pass as a pair of empty brackets in the comparison below.
        QVERIFY(!look.isEmpty());
        QCOMPARE(links->linkUserTokenfield()->stringValue(), Strings::text(key) + QStringLiteral(" (%1)").arg(look));
        QVERIFY(links->linkUserTokenfield()->width() <= 300);
    }
};

// Makes the application object that the widgets and the editor page need. The class is declared in
// this source, so its moc file is included after it.
QTEST_MAIN(tst_LinksInText)
#include "tst_LinksInText.moc"
