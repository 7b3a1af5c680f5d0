// The links page of a send's message over a real campaign of a temporary account: what
// it loads and stores of the Link rows, the unsubscribe and web-copy decisions, the
// reachability test against a loopback server, large tables, read-only campaigns and a
// store that fails.
#include "EventLoopWait.h"
#include "LinksPageFixture.h"
#include "RecordingServer.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "html/Link.h"
#include "html/LinkTester.h"
#include "ui/campaign/links/MessLinksTableController.h"
#include "ui/campaign/links/MessLinksViewController.h"
#include "ui/campaign/links/MessageLinksModel.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/links/WebCopyLinkPopin.h"
#include "ui/kit/Button.h"
#include "ui/kit/ShownTexts.h"
#include "ui/widgets/QVTokenField.h"
#include "ui/widgets/ZKTableModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

using namespace linksfixture;

namespace {

// Kinds are the numbers of the Link table's Kind column, and Link::type() returns the same
// numbers. The tests below also write 18, a second unsubscribe kind, 6 and the unknown 42 as plain
// numbers.
constexpr int CLICK = 3;
constexpr int UNSUBSCRIBEREAL = 19;
constexpr int WEBCOPY = 20;

// Edits a cell of the table as a person does: opens its editor, types, presses Return.
void editCell(MessLinksTableController* table, int row, const QString& column, const QString& text)
{
    // The column is looked up by its identifier, so the tests do not depend on the order of the
    // columns.
    const QModelIndex index = table->tableModel()->index(row, table->columnWithIdentifier(column));
    // Row 130 of a 140-row table lies outside the visible part, so the cell is brought into view
    // before its editor is asked for.
    table->scrollTo(index);
    table->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(index));
    // A QVERIFY that fails here returns from this helper only. The calling test is marked as
    // failed but runs on to its next line.
    QVERIFY2(editor, "no editor opened");
    // The editor opens with the cell's present text. Selecting it all makes the typed text replace
    // it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an edit on its next turn.
    QVERIFY(waitUntil([table] { return !table->isEditing(); }));
}

} // namespace

// Each test writes Link rows through the fixture, opens the page on them, acts on the page and
// then compares the model, which is what the user sees, with f().row() or f().allRows(), which is
// what is stored. The two differ on purpose: names and tracking wait in the model until
// viewWillDisappear() or save(), while a kind picked with chooseKind() and an edited address are
// expected in the store at once.
class tst_MessageLinksPage : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() before every test function and every data row, so no test sees the
    // rows, triggers or metadata of another.
    std::unique_ptr<LinksCampaign> m_fixture;

    // Valid only between init() and cleanup(), since it dereferences the pointer without a check.
    LinksCampaign& f() { return *m_fixture; }

    // Opens the page on send A, or on send B when isSendA is false, and returns once its rows are
    // loaded. Rows and metadata must be set up before this call to be part of that load. A wait
    // that runs out only logs a warning, and the failure then shows in the test's own comparisons.
    std::unique_ptr<MessLinksViewController> showPage(bool isSendA = true)
    {
        // The page works on the fixture's store and campaign. The tests hold it in a local
        // variable, so it is destroyed before cleanup() destroys the fixture.
        auto page = std::make_unique<MessLinksViewController>(f().store, f().campaign, nullptr, isSendA);
        page->view()->resize(960, 560);
        page->view()->show();
        // No window controller hosts the page here, so its life cycle is driven by hand.
        // viewWillDisappear() is left to the tests that check what leaving stores.
        page->viewWillAppear();
        page->viewDidAppear();
        // The rows come from the campaign's queue.
        if (!f().writesSettled() || page->links()->isLoading())
            qWarning("the links page's rows did not come");
        return page;
    }

    // Five links of the HTML content, written as the standard editor stores its message:
    // two plain links (one with an escaped "&" in its query), the web copy, the
    // unsubscribe link and a mail link.
    void standardMessage()
    {
        // The web copy's settings come before the content is recorded, because the stored web-copy
        // row takes its address from them and not from the {$WEBCOPY} mark in the HTML.
        f().campaign->metadata()->setWebCopyKind(1);
        f().campaign->metadata()->setWebCopyLinkURL(QStringLiteral("https://shop.example/web/{$id}"));
        auto& content = *f().campaign->sendAhtmlContent();
        content.setEditorUsed(1);
        const QString html = QStringLiteral("<html><body><p><a href=\"https://shop.example/\">Shop</a></p>"
                                            "<p><a href=\"https://shop.example/q?a=1%26b\">Query</a></p>"
                                            "<p><a href=\"{$WEBCOPY}\">Web version</a></p>"
                                            "<p><a href=\"{$UNSUBSCRIBEREAL}\">Unsubscribe</a></p>"
                                            "<p><a href=\"mailto:info@shop.example\">Write</a></p></body></html>");
        Error error;
        // A failure to record returns from this helper only, so the test that called it goes on
        // with a campaign that lacks these links.
        QVERIFY2(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), html, content, &error),
                 qPrintable(error.description()));
    }

    // Reads the repository and not the page, so it sees stored kinds only. It returns the first
    // match when several rows share the kind, and an empty string when none has it. A NULL kind
    // reads as 0 through toInt() and so never matches CLICK.
    QString idOfKind(int kind) const
    {
        for (const QVariantMap& row :
             m_fixture->campaign->repository()->linksWhereContentID(m_fixture->contentID(true))) {
            if (row.value(QStringLiteral("Kind")).toInt() == kind)
                return row.value(QStringLiteral("ID")).toString();
        }
        return {};
    }

    // Gives the row at which the model now holds the link, or -1 when the table lacks it. The
    // answer holds until the table is sorted or reloaded, so look it up after such a step.
    int rowOfId(const MessLinksViewController& page, MessageLinksModel::Content content, const QString& id) const
    {
        for (int row = 0; row < page.links()->count(content); ++row) {
            if (page.links()->link(content, row)->guid() == id)
                return row;
        }
        return -1;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        // A campaign that could not be made fails here, and Qt Test then skips the test function
        // but still runs cleanup().
        QVERIFY(f().valid());
    }
    void cleanup() { m_fixture.reset(); }

    void aStandardMessagesLinksLoadAndLeavingStoresWhatTheUserChanged()
    {
        standardMessage();
        // A row an older version left without a kind, and one of a kind this page does
        // not know.
        QVERIFY(f().addLinks(true, {{QStringLiteral("nullkind"), QVariant(), QStringLiteral("https://old.example/")},
                                    {QStringLiteral("odd"), 42, QStringLiteral("https://odd.example/")}}));
        auto page = showPage();
        MessageLinksModel* links = page->links();
        // Five links of the message plus the two rows added above make 7. The row of unknown kind
        // is listed too, not dropped.
        QCOMPARE(links->count(MessageLinksModel::Html), 7);
        QCOMPARE(page->htmlButt()->title(), QStringLiteral("7 HTML links"));
        QCOMPARE(page->textButt()->title(), QStringLiteral("No text link"));

        // The web copy stored from the message: its kind, and the campaign's own page.
        const QString webCopy = idOfKind(WEBCOPY);
        QVERIFY(!webCopy.isEmpty());
        // The {$id} part stays as it is in the stored address and in the one shown; neither place
        // fills it in.
        QCOMPARE(f().row(webCopy).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://shop.example/web/{$id}"));
        const int webRow = rowOfId(*page, MessageLinksModel::Html, webCopy);
        QCOMPARE(links->address(MessageLinksModel::Html, webRow).text,
                 QStringLiteral("https://shop.example/web/{$id}"));

        const int nullRow = rowOfId(*page, MessageLinksModel::Html, QStringLiteral("nullkind"));
        // The model turns the missing kind into CLICK while loading. The store gets that value
        // only when the page is left, which is checked further down.
        QCOMPARE(links->link(MessageLinksModel::Html, nullRow)->type(), CLICK);
        // An escaped address is shown decoded.
        const QString query = [&] {
            // Two links of the message have the kind CLICK, so the kind cannot pick out this one;
            // a piece of its address does.
            for (const QVariantMap& row : f().allRows()) {
                if (row.value(QStringLiteral("URL")).toString().contains(QStringLiteral("q?a=")))
                    return row.value(QStringLiteral("ID")).toString();
            }
            return QString();
        }();
        const int queryRow = rowOfId(*page, MessageLinksModel::Html, query);
        QVERIFY(queryRow >= 0);

        // Untrack the first plain link, name the NULL-kind one.
        const QString shop = idOfKind(CLICK);
        const int shopRow = rowOfId(*page, MessageLinksModel::Html, shop);
        // isSelected() is the link's tracking flag and has nothing to do with the selected table
        // row. The link must start tracked, or the toggle below would turn tracking on instead of
        // off.
        QVERIFY(links->link(MessageLinksModel::Html, shopRow)->isSelected());
        page->htmlLinksTableview()->toggleTracking(shopRow);
        editCell(page->htmlLinksTableview(), nullRow, MessLinksTableController::NameColumn, QStringLiteral("Old"));
        // Nothing is stored before the page is left.
        QVERIFY(!f().row(shop).value(QStringLiteral("TrackingID")).isNull());
        // Leaving the page is what writes the changed rows. Without this call the checks below
        // would still read the old values.
        page->viewWillDisappear();

        // A NULL TrackingID marks an untracked link, while an empty string marks a tracked one.
        QVERIFY(f().row(shop).value(QStringLiteral("TrackingID")).isNull());
        const QVariantMap nullKind = f().row(QStringLiteral("nullkind"));
        QCOMPARE(nullKind.value(QStringLiteral("Kind")).toInt(), CLICK);
        QCOMPARE(nullKind.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Old"));
        QCOMPARE(nullKind.value(QStringLiteral("TrackingID")).toString(), QString());
        // The comparison above cannot tell NULL from an empty string, as toString() gives an equal
        // result for both. This second check shows that the row is still tracked after being
        // saved.
        QVERIFY(!nullKind.value(QStringLiteral("TrackingID")).isNull());
        // Saving must not replace a kind the page has no name for: 42 goes in and 42 comes out.
        QCOMPARE(f().row(QStringLiteral("odd")).value(QStringLiteral("Kind")).toInt(), 42);
    }

    void anEscapedAddressSurvivesAnEditOfItsStoredForm()
    {
        // With %26 the address has a single parameter, a, whose value is "1&b=2". If the decoded
        // text were stored back, the & would split it into two parameters, a=1 and b=2, and the
        // link would lead elsewhere.
        QVERIFY(f().addLinks(true, {{QStringLiteral("q"), CLICK, QStringLiteral("https://shop.example/q?a=1%26b=2")}}));
        auto page = showPage();
        const QModelIndex cell = page->htmlLinksTableview()->tableModel()->index(
            0, page->htmlLinksTableview()->columnWithIdentifier(MessLinksTableController::AddressColumn));
        // Shown decoded, edited and stored escaped.
        QCOMPARE(cell.data().toString(), QStringLiteral("https://shop.example/q?a=1&b=2"));
        page->htmlLinksTableview()->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(page->htmlLinksTableview()->indexWidget(cell));
        QVERIFY(editor);
        // The editor must be given the stored form, because the text it holds on commit is what
        // gets stored.
        QCOMPARE(editor->text(), QStringLiteral("https://shop.example/q?a=1%26b=2"));
        // Moves the cursor to the end and drops the selection, so the typed "&c=3" is appended and
        // the escaped part before it stays untouched.
        editor->end(false);
        QTest::keyClicks(editor, QStringLiteral("&c=3"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !page->htmlLinksTableview()->isEditing(); }));
        // The page has not been left at this point: an address is stored when its edit is
        // committed.
        QCOMPARE(f().row(QStringLiteral("q")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://shop.example/q?a=1%26b=2&c=3"));
    }

    void aLinkMadeWebCopyWithoutSettingsAsksForThemAndAnOwnPageReachesEveryWebCopyLink()
    {
        // Link "a" will become a web copy, "b" is a plain link that must not change, and "w1" is a
        // web copy already. The next two calls add "w2" to the text content and "wB" to send B, to
        // show how far the new address reaches.
        QVERIFY(f().addLinks(true, {{QStringLiteral("a"), CLICK, QStringLiteral("https://shop.example/a")},
                                    {QStringLiteral("b"), CLICK, QStringLiteral("https://shop.example/b")},
                                    {QStringLiteral("w1"), WEBCOPY, QString()}}));
        QVERIFY(f().addLinks(false, {{QStringLiteral("w2"), WEBCOPY, QString()}}));
        QVERIFY(f().addLinks(true, {{QStringLiteral("wB"), WEBCOPY, QStringLiteral("https://b.example/")}}, false));
        auto page = showPage();
        const int row = rowOfId(*page, MessageLinksModel::Html, QStringLiteral("a"));
        // The campaign has no web-copy settings yet, so picking this kind must open the popin that
        // asks for them.
        page->htmlLinksTableview()->chooseKind(row, WEBCOPY);
        // The kind is stored at once, whatever the popin becomes.
        QCOMPARE(f().row(QStringLiteral("a")).value(QStringLiteral("Kind")).toInt(), WEBCOPY);
        const auto popin = std::dynamic_pointer_cast<WebCopyLinkPopin>(page->openPopin());
        QVERIFY(popin);
        QVERIFY(grabScreen(popin->view(), QStringLiteral("popin_webcopy")).size() > 0);

        QTest::mouseClick(popin->matrixWeb(), Qt::LeftButton);
        popin->webLink()->setStringValue(QStringLiteral("https://shop.example/copy"));
        popin->textDidChange(popin->webLink());
        // The address was set by code, so the popin was told of the change by hand. A click on a
        // disabled button does nothing, so this check makes such a failure show here and not as a
        // timeout below.
        QVERIFY(popin->getOutButt()->isEnabled());
        QTest::mouseClick(popin->getOutButt(), Qt::LeftButton);
        // The rows are written on the campaign's row queue; the kind follows them.
        QTRY_COMPARE_WITH_TIMEOUT(f().campaign->metadata()->WebCopyKind(), std::optional<qint64>(1), 20000);

        for (const char* id : {"a", "w1", "w2"})
            QCOMPARE(f().row(QString::fromLatin1(id)).value(QStringLiteral("URL")).toString(),
                     QStringLiteral("https://shop.example/copy"));
        // Send B's rows and the other kinds are left alone.
        QCOMPARE(f().row(QStringLiteral("wB")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://b.example/"));
        // "b" belongs to the same content as "a" and keeps its address because its kind is still
        // CLICK.
        QCOMPARE(f().row(QStringLiteral("b")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://shop.example/b"));
        QCOMPARE(f().campaign->metadata()->WebCopyKind(), std::optional<qint64>(1));
        // The page shows what the popin wrote.
        QTRY_COMPARE_WITH_TIMEOUT(
            page->links()->link(MessageLinksModel::Html, rowOfId(*page, MessageLinksModel::Html, "w1"))->url(),
            QStringLiteral("https://shop.example/copy"), 20000);
    }

    void markingALinkUnsubscribeUsesItsAddressOnlyWhenItLeadsSomewhere_data()
    {
        // The last three rows hold addresses that cannot be opened: none, a scheme without a host,
        // and plain words. Each of them must leave the settings alone and open the popin instead.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("switches");
        QTest::newRow("valid address") << QStringLiteral("https://shop.example/unsubscribe") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("scheme only") << QStringLiteral("http://") << false;
        QTest::newRow("not an address") << QStringLiteral("not a url") << false;
    }
    void markingALinkUnsubscribeUsesItsAddressOnlyWhenItLeadsSomewhere()
    {
        QFETCH(QString, address);
        QFETCH(bool, switches);
        // The campaign starts on a hosted page, kind 1, so both outcomes can be told apart: a
        // usable address moves it to 3, any other leaves it at 1.
        f().useHostedUnsubscribe(1);
        QVERIFY(f().addLinks(
            true, {{QStringLiteral("l"), CLICK, address}, {QStringLiteral("u1"), UNSUBSCRIBEREAL, QString()}}));
        // "u2" has the other unsubscribe kind, 18, and sits in the text content. The address must
        // reach it as well as "u1".
        QVERIFY(f().addLinks(false, {{QStringLiteral("u2"), 18, QString()}}));
        auto page = showPage();
        page->htmlLinksTableview()->chooseKind(rowOfId(*page, MessageLinksModel::Html, QStringLiteral("l")),
                                               UNSUBSCRIBEREAL);
        const CampaignMetadata& metadata = *f().campaign->metadata();
        // The link's own kind is stored in both cases; only the campaign's settings depend on the
        // address.
        QCOMPARE(f().row(QStringLiteral("l")).value(QStringLiteral("Kind")).toInt(), UNSUBSCRIBEREAL);
        const auto popin = std::dynamic_pointer_cast<UnsubscribeLinkPopin>(page->openPopin());
        if (switches) {
            QVERIFY(!popin);
            // Kind 3 is the setting that uses the campaign's own address, the one kept in
            // UnsubscriptionLinkURL.
            QCOMPARE(metadata.UnsubscriptionKind(), std::optional<qint64>(3));
            QCOMPARE(metadata.UnsubscriptionLinkURL(), address);
            for (const char* id : {"u1", "u2"})
                QCOMPARE(f().row(QString::fromLatin1(id)).value(QStringLiteral("URL")).toString(), address);
        } else {
            QVERIFY(popin);
            QCOMPARE(metadata.UnsubscriptionKind(), std::optional<qint64>(1));
            QVERIFY(metadata.UnsubscriptionLinkURL().isEmpty());
            QCOMPARE(f().row(QStringLiteral("u1")).value(QStringLiteral("URL")).toString(), QString());
            // The popin shows the hosted page the campaign uses, and the link's address
            // to mend when the user picks the own page.
            QCOMPARE(popin->choice().mode, int(UnsubscribeLinkChoice::ServicePage));
            if (!address.isEmpty())
                QCOMPARE(popin->webLink()->stringValue(), address);
            popin->close();
        }
    }

    void anUnsubscribeAddressEditThatLeadsNowhereChangesNoSetting()
    {
        // Both links start with the address of the settings. Editing one of them is therefore an
        // edit of the setting, which the other link has to follow.
        f().campaign->metadata()->setUnsubscriptionKind(3);
        f().campaign->metadata()->setUnsubscriptionLinkURL(QStringLiteral("https://shop.example/bye"));
        QVERIFY(
            f().addLinks(true, {{QStringLiteral("u1"), UNSUBSCRIBEREAL, QStringLiteral("https://shop.example/bye")},
                                {QStringLiteral("u2"), UNSUBSCRIBEREAL, QStringLiteral("https://shop.example/bye")}}));
        auto page = showPage();
        MessLinksTableController* table = page->htmlLinksTableview();
        editCell(table, 0, MessLinksTableController::AddressColumn, QStringLiteral("http://"));
        QCOMPARE(f().campaign->metadata()->UnsubscriptionLinkURL(), QStringLiteral("https://shop.example/bye"));
        // isVisibleTo() asks whether the label would show inside the page, so the answer does not
        // depend on the state of the window itself.
        QVERIFY(page->messageLabel()->isVisibleTo(page->view()));
        // The refused address must not spread to the other unsubscribe link either.
        QCOMPARE(page->links()->link(MessageLinksModel::Html, 1)->url(), QStringLiteral("https://shop.example/bye"));

        // A usable address goes the whole way: into the settings, into the other link's stored
        // row, and the message of the failed edit is taken away.
        editCell(table, 0, MessLinksTableController::AddressColumn, QStringLiteral("https://shop.example/leave"));
        QCOMPARE(f().campaign->metadata()->UnsubscriptionLinkURL(), QStringLiteral("https://shop.example/leave"));
        QCOMPARE(f().row(QStringLiteral("u2")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://shop.example/leave"));
        QVERIFY(!page->messageLabel()->isVisibleTo(page->view()));
    }

    void testingAllLinksShowsWhichAnswerAndWritesNothing()
    {
        RecordingServer server;
        server.answer(QStringLiteral("/missing"), 404, "gone", "text/plain");
        // This request can end only by the tester's own timeout.
        server.neverAnswer(QStringLiteral("/silent"));
        // The base address ends with a slash, so base + "missing" requests the path /missing set
        // up above.
        const QString base = server.baseURL();
        f().useHostedUnsubscribe(1);
        // One row for each outcome: an answer, an error status, silence, no address, a scheme that
        // is not tested over HTTP, and a hosted unsubscribe link without an address.
        QVERIFY(f().addLinks(true, {{QStringLiteral("ok"), CLICK, base + QStringLiteral("ok")},
                                    {QStringLiteral("missing"), CLICK, base + QStringLiteral("missing")},
                                    {QStringLiteral("silent"), CLICK, base + QStringLiteral("silent")},
                                    {QStringLiteral("empty"), CLICK, QString()},
                                    {QStringLiteral("ftp"), CLICK, QStringLiteral("ftp://127.0.0.1/file")},
                                    {QStringLiteral("unsub"), UNSUBSCRIBEREAL, QString()}}));
        auto page = showPage();
        // Set before the test starts, so the silent link fails after 400 ms and the wait below
        // stays short.
        page->links()->tester()->setTimeout(std::chrono::milliseconds(400));
        const QList<QVariantMap> before = f().allRows();
        QTest::mouseClick(page->testButt(), Qt::LeftButton);
        MessageLinksModel* links = page->links();
        // Finds the link again by ID on each call, so the checks do not rely on the order of the
        // rows.
        const auto status = [&](const char* id) {
            return links
                ->link(MessageLinksModel::Html, rowOfId(*page, MessageLinksModel::Html, QString::fromLatin1(id)))
                ->statusCode();
        };
        // A status code has no value until its link is tested. The wait therefore ends when every
        // link has a result, good or bad, and -1 counts as a result.
        QVERIFY(waitUntil([&] {
            for (int row = 0; row < links->count(MessageLinksModel::Html); ++row) {
                if (!links->link(MessageLinksModel::Html, row)->statusCode())
                    return false;
            }
            return true;
        }));
        // A link that answers keeps its status of 200. Any failure becomes -1, so the 404 of
        // "missing" is not told apart from a timeout.
        QCOMPARE(status("ok"), std::optional<int>(200));
        for (const char* failed : {"missing", "silent", "empty", "ftp"})
            QVERIFY2(status(failed) == std::optional<int>(-1), failed);
        // The hosted unsubscribe page is not requested.
        QCOMPARE(status("unsub"), std::optional<int>(200));
        // Test results live in the model only; no stored row may differ from the copy taken before
        // the click.
        QCOMPARE(f().allRows(), before);
    }

    // Testing the links of a table without any takes no click: the HTML's table holds
    // one, the text's none, and a message without links none at all.
    void onlyATableWithLinksOffersTheirTest()
    {
        {
            // The inner block destroys this page before a link is added, so the next page loads
            // the new row from the start.
            auto page = showPage();
            QVERIFY(!page->testButt()->isEnabled());
        }
        QVERIFY(f().addLinks(true, {{QStringLiteral("shop"), CLICK, QStringLiteral("https://shop.example/")}}));
        auto page = showPage();
        // Context 1 is the HTML table and 0 the text table. The page opens on the HTML.
        QCOMPARE(page->linkContext(), 1);
        QVERIFY(page->testButt()->isEnabled());
        page->changeContext(page->textButt());
        QVERIFY(!page->testButt()->isEnabled());
        page->changeContext(page->htmlButt());
        QVERIFY(page->testButt()->isEnabled());
    }

    void fiveLinksOfMixedKindsShowTheirTestResults()
    {
        RecordingServer server;
        server.answer(QStringLiteral("/old-offer"), 404, "gone", "text/plain");
        const QString base = server.baseURL();
        f().useHostedUnsubscribe(2);
        f().campaign->metadata()->setWebCopyKind(0);
        // The last two links have no address of their own, and the wait below still needs a status
        // for each of them.
        QVERIFY(f().addLinks(
            true,
            {{QStringLiteral("1"), CLICK, base + QStringLiteral("spring"), QString(), QStringLiteral("Spring sale")},
             {QStringLiteral("2"), CLICK, base + QStringLiteral("old-offer")},
             {QStringLiteral("3"), 6, base + QStringLiteral("facebook"), QString(), QStringLiteral("Social")},
             {QStringLiteral("4"), WEBCOPY, QString()},
             {QStringLiteral("5"), UNSUBSCRIBEREAL, QString()}}));
        auto page = showPage();
        page->testButtPressed();
        QVERIFY(waitUntil([&] {
            // The bound matches the five rows added above; a link missing from the model would be
            // asked for out of range.
            for (int row = 0; row < 5; ++row) {
                if (!page->links()->link(MessageLinksModel::Html, row)->statusCode())
                    return false;
            }
            return true;
        }));
        page->htmlLinksTableview()->selectRow(0);
        // Only checks that a picture was taken. The statuses themselves are compared in the test
        // of all links above.
        QVERIFY(grabScreen(page->view(), QStringLiteral("links_page_html")).size() > 0);
    }

    void twoHundredLinksAreTestedEightAtATime()
    {
        RecordingServer server;
        // Requests that get no answer keep their places, so the counts of running and waiting
        // requests hold still while they are checked.
        server.neverAnswer(QStringLiteral("/slow"));
        QList<LinkRow> rows;
        // The number in the query gives each of the 200 links an address of its own.
        for (int i = 0; i < 200; ++i)
            rows.append({QStringLiteral("l%1").arg(i), CLICK, server.baseURL() + QStringLiteral("slow?n=%1").arg(i)});
        QVERIFY(f().addLinks(true, rows));
        auto page = showPage();
        page->testButtPressed();
        // The network layer opens at most 6 connections to one host; the tester lets 8
        // requests run and keeps the others waiting.
        QVERIFY(waitUntil([&] { return server.requests().size() >= 6; }));
        // Gives requests beyond the limit time to arrive. Checked at once, the upper bound could
        // pass just because they were still on their way.
        QTest::qWait(300);
        QVERIFY(server.requests().size() <= MessageLinksModel::kMaxConcurrentTests);
        QCOMPARE(page->links()->tester()->activeRequests(), MessageLinksModel::kMaxConcurrentTests);
        // With 8 requests running, 200 - 8 = 192 have to wait.
        QCOMPARE(page->links()->tester()->pendingRequests(), 200 - MessageLinksModel::kMaxConcurrentTests);
    }

    void theHundredAndThirtiethLinkEditsItsOwnRow()
    {
        QList<LinkRow> rows;
        for (int i = 0; i < 140; ++i)
            rows.append({QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), CLICK,
                         QStringLiteral("https://shop.example/%1").arg(i)});
        QVERIFY(f().addLinks(false, rows));
        auto page = showPage();
        QTest::mouseClick(page->textButt(), Qt::LeftButton);
        QCOMPARE(page->linkContext(), 0);
        // After sorting, a row's place need not match the number in its ID. An edit that mixed up
        // the two would change the wrong link.
        page->links()->sort(MessageLinksModel::Text, QStringLiteral("url"), true);
        // The ID is read after the sort and before the edit, so it names the link that the edit is
        // meant for.
        const QString id = page->links()->link(MessageLinksModel::Text, 130)->guid();
        editCell(page->textLinksTableview(), 130, MessLinksTableController::AddressColumn,
                 QStringLiteral("https://shop.example/changed"));
        // The table is sorted by the very address that was edited, and the edited row must still
        // be the selected one at 130.
        QCOMPARE(page->textLinksTableview()->selectedRow(), 130);
        // Only the row's address changed.
        int changed = 0;
        for (const QVariantMap& row : f().allRows()) {
            const QString rowID = row.value(QStringLiteral("ID")).toString();
            const QString url = row.value(QStringLiteral("URL")).toString();
            // mid(1) drops the "t" and toInt() the leading zeros, so t007 gives 7 and the address
            // ending in /7. A row that differs from its expected address was changed.
            if (url != QStringLiteral("https://shop.example/%1").arg(rowID.mid(1).toInt())) {
                ++changed;
                QCOMPARE(rowID, id);
                QCOMPARE(url, QStringLiteral("https://shop.example/changed"));
            }
        }
        // Without this count the loop would also pass when no row had changed at all.
        QCOMPARE(changed, 1);
    }

    void aCampaignThatIsNoDraftIsOnlyLookedAt()
    {
        // State 2 stands for a campaign that is no longer a draft. It is set before the page
        // opens, so the page loads as read-only.
        f().campaign->metadata()->setState(2);
        QVERIFY(f().addLinks(true, {{QStringLiteral("a"), CLICK, QStringLiteral("https://shop.example/a")}}));
        auto page = showPage();
        const QList<QVariantMap> before = f().allRows();
        QVERIFY(page->htmlLinksTableview()->isMasked());
        QVERIFY(!page->testButt()->isEnabled());
        QVERIFY(!page->desaboButt()->isEnabled());
        // These calls go past the disabled controls straight to the table's controller, which must
        // refuse the changes itself.
        page->htmlLinksTableview()->toggleTracking(0);
        page->htmlLinksTableview()->chooseKind(0, UNSUBSCRIBEREAL);
        QVERIFY(!page->openPopin());
        // The link is still tracked, so the toggle above did not even reach the model.
        QVERIFY(page->links()->link(MessageLinksModel::Html, 0)->isSelected());
        // The switches still work.
        QTest::mouseClick(page->textButt(), Qt::LeftButton);
        QCOMPARE(page->linkContext(), 0);
        QVERIFY(page->emptyImageView()->isVisibleTo(page->view()));
        QVERIFY(grabScreen(page->view(), QStringLiteral("links_page_text_empty")).size() > 0);
        // Leaving is the moment when waiting changes are written, so the rows are compared only
        // after it.
        page->viewWillDisappear();
        QCOMPARE(f().allRows(), before);
    }

    void aStoreThatFailsKeepsEveryRowAndTellsTheUser()
    {
        // The failing row needs a good one beside it: "a" could be written alone, and its stored
        // value shows whether the transaction was undone as a whole.
        QVERIFY(f().addLinks(true, {{QStringLiteral("a"), CLICK, QStringLiteral("https://shop.example/a")},
                                    {QStringLiteral("z"), CLICK, QStringLiteral("https://shop.example/z")}}));
        // The second row's update is refused by the database.
        QVERIFY(f().campaign->repository()->executeInOneTransaction(
            {{QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Link WHEN OLD.ID = 'z' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              {}}}));
        auto page = showPage();
        // Both links are changed so that the save has to update both rows; an unchanged "z" might
        // not reach the trigger.
        page->htmlLinksTableview()->toggleTracking(0);
        page->htmlLinksTableview()->toggleTracking(1);
        // Empty until the callback runs, which keeps "not finished yet" apart from "finished and
        // failed".
        std::optional<bool> stored;
        page->links()->save([&stored](bool written) { stored = written; });
        QVERIFY(QTest::qWaitFor([&] { return stored.has_value(); }, 30000));
        QVERIFY(!*stored);
        QVERIFY(page->messageLabel()->isVisibleTo(page->view()));
        // Nothing of the transaction is kept.
        QVERIFY(!f().row(QStringLiteral("a")).value(QStringLiteral("TrackingID")).isNull());
    }

    // In French, beside its settings button, the longest kind ("Désinscription (en un
    // clic)") reads whole in its cell at the smallest window, and so does every other.
    void everyKindReadsWholeInFrenchAtTheSmallestWindow()
    {
        // The language is shared by the whole program. The guard below sets it back even when a
        // QVERIFY leaves the function early, so later tests still find the English captions they
        // compare.
        Strings::setLanguage(QStringLiteral("fr"));
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        standardMessage();
        auto page = showPage();
        // The page is made narrow after it was laid out at 960, so the columns must also adapt to
        // a change of size.
        page->view()->resize(824, 600);
        MessLinksTableController* table = page->htmlLinksTableview();
        QVERIFY(table->isVisible());
        const int kind = table->columnWithIdentifier(MessLinksTableController::KindColumn);
        QVERIFY(kind >= 0);
        for (int row = 0; row < page->links()->count(MessageLinksModel::Html); ++row) {
            const QString text = table->model()->index(row, kind).data().toString();
            QVERIFY2(!text.isEmpty(), "the kind's caption is the cell's text");
            const int type = page->links()->link(MessageLinksModel::Html, row)->type();
            // The cell's margins, and the settings button of the kinds that have one.
            const int room = table->columnWidth(kind) - 20 - (MessLinksTableController::hasSettings(type) ? 22 + 4 : 0);
            // A column 200 wide leaves 200 - 20 = 180 for the text, or 180 - 26 = 154 beside a
            // settings button. The caption is measured in the table's own font.
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) <= room,
                     qPrintable(QStringLiteral("%1 in %2 points").arg(text).arg(room)));
        }
        // Looks through the texts of the whole page, but only a fault in this table fails the
        // test.
        for (const ShownTextFault& fault : shownTextFaults(page->view()))
            QVERIFY2(fault.widget != table->objectName(), qPrintable(fault.text + QStringLiteral(": ") + fault.why));
        grabScreen(page->view(), QStringLiteral("links_page_kinds_fr"));
    }

    void theSelectedLinkBecomesAnUnsubscribeLinkWithoutAsking()
    {
        QVERIFY(f().addLinks(true, {{QStringLiteral("a"), CLICK, QStringLiteral("https://shop.example/a")}}));
        auto page = showPage();
        // The button needs a selected link, so it is off until a row is selected.
        QVERIFY(!page->desaboButt()->isEnabled());
        page->htmlLinksTableview()->selectRow(0);
        QVERIFY(page->desaboButt()->isEnabled());
        QTest::mouseClick(page->desaboButt(), Qt::LeftButton);
        QVERIFY(!page->openPopin());
        // The button gives kind 18, while the tests that pick the kind in the table use 19.
        QCOMPARE(page->links()->link(MessageLinksModel::Html, 0)->type(), 18);
        // The link is still selected, but it is an unsubscribe link now, so the button has nothing
        // left to do.
        QVERIFY(!page->desaboButt()->isEnabled());
        // The campaign's unsubscribe settings stay unset, although the link's address could be
        // opened. Picking kind 19 in the table with such an address does change them.
        QVERIFY(!f().campaign->metadata()->UnsubscriptionKind().has_value());
        page->viewWillDisappear();
        QCOMPARE(f().row(QStringLiteral("a")).value(QStringLiteral("Kind")).toInt(), 18);
    }
};

// Supplies main() with an application object, which the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_MessageLinksPage)
#include "tst_MessageLinksPage.moc"
