/*
 * Checks the header and footer operations in a loaded page from two sides at once: the links found
 * in the block's markup and the Link rows in the campaign's database. The two are joined by the ID
 * inside a link's qvtag attribute, which is looked up as the row's ID. The operations answer
 * through callbacks, so small helpers wait for the callback and let a test read as a straight
 * sequence. The busy-queue test calls the operation directly, because it has to act between the
 * call and its answer.
 */
#include "BuilderViewFixture.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Strings.h"
#include "html/LinkMergeTag.h"
#include "ui/web/BuilderDocumentOperations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The web-copy header and the unsubscribe footer of a builder document shown, hidden
// and coloured in a real page, with their Link rows, which the campaign's queue reads
// and writes while the window goes on.
class HeaderFooterTest : public QObject
{
    Q_OBJECT

private:
    BuilderViewFixture f;
    // Made in init() after f.open(), because its constructor takes the fixture's view.
    BuilderDocumentOperations* m_operations = nullptr;

    // Asks for the header when true, for the footer when false. The answer starts as false, so a
    // test expecting true also proves that the callback ran.
    bool shown(bool header)
    {
        bool answer = false;
        f.wait([&](auto done) {
            // The answer is stored before done() ends the wait, so it is set by the time it is
            // returned.
            const auto read = [&answer, done](bool visible) {
                answer = visible;
                done();
            };
            header ? m_operations->headerIsVisible(read) : m_operations->footerIsVisible(read);
        });
        return answer;
    }
    // Returns once the operation has called back, so the page and the rows can be read straight
    // after. An empty colour means that none is given.
    void show(bool header, bool visible, const QString& colour = {})
    {
        f.wait([&](auto done) {
            header ? m_operations->setHeaderVisible(visible, colour, done)
                   : m_operations->setFooterVisible(visible, colour, done);
        });
    }
    // The links of the block: identifier, tag, class, style and text.
    QJsonArray links(const QString& block)
    {
        // The page packs the list into one JSON string, so a single text crosses from the script.
        // The block must exist: getElementById gives null for a missing one and the script throws.
        const QString json =
            f.js(QStringLiteral(
                     "JSON.stringify(Array.prototype.map.call(document.getElementById('%1')"
                     ".getElementsByTagName('a'), function(a){return {id: a.id, qvtag: a.getAttribute('qvtag'),"
                     " cls: a.className, style: a.getAttribute('style'), text: a.textContent};}))")
                     .arg(block))
                .toString();
        // Text that does not parse gives an empty array, the same as a block without links.
        // Callers therefore check the size, or the block's child count, and do not rely on
        // emptiness alone.
        return QJsonDocument::fromJson(json.toUtf8()).array();
    }
    QList<std::shared_ptr<CampaignLinkEntity>> linkRows()
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        // QVERIFY leaves its function with a plain return, which a function returning a list
        // cannot hold, hence the lambda. After a failure the test is marked failed, but the rows
        // gathered so far are still returned.
        [&] { QVERIFY(f.database().getAllLink(rows)); }();
        return rows;
    }

private slots:
    void init()
    {
        f.open(QStringLiteral("HeaderFooterTest"));
        m_operations = new BuilderDocumentOperations(f.view.get());
    }
    void cleanup() { f.close(); }

    void showingTwiceGivesOneLinkAndOneRow()
    {
        QCOMPARE(f.load(), 0);
        const QString contentID = f.campaign->htmlContentForSend(*f.send)->ID().toString();
        // Counted after the load, so the rows the document already has do not enter the
        // comparison.
        const int rowsBefore = int(linkRows().size());
        show(false, true, QStringLiteral("#123456"));
        show(false, true, QStringLiteral("#123456"));
        const QJsonArray footer = links(QStringLiteral("unsubscribe"));
        QCOMPARE(footer.size(), 1);
        const QJsonObject link = footer.first().toObject();
        QCOMPARE(link.value(QStringLiteral("cls")).toString(), QStringLiteral("footer_link"));
        QCOMPARE(link.value(QStringLiteral("text")).toString(),
                 Strings::text(QStringLiteral("UcCampHtml_Unsubscribe")));
        // The page gives the colour back in its own notation: #123456 is 0x12, 0x34, 0x56, that is
        // 18, 52, 86.
        QVERIFY(link.value(QStringLiteral("style")).toString().contains(QStringLiteral("color: rgb(18, 52, 86)")));
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(link.value(QStringLiteral("qvtag")).toString());
        // Comparing with an optional makes a tag without a kind fail here too. The footer's link
        // has kind 19, the header's 20.
        QCOMPARE(tag.kind(), std::optional<qint64>(19));
        // One row for the link shown; the replaced link's row went with it.
        const auto rows = linkRows();
        QCOMPARE(int(rows.size()), rowsBefore + 1);
        const auto row = f.database().getFirstLink(QStringLiteral("ID = ?"), {*tag.ID()});
        QVERIFY(row);
        QCOMPARE(row->Kind(), 19);
        QCOMPARE(row->Content_ID(), contentID);
        QVERIFY(shown(false));
        f.grabWhenSettled(QStringLiteral("builder_footer_shown"));
    }

    void theDocumentAndTheBlocksWaitForABusyDatabaseAndTheWindowDoesNot()
    {
        const QString sendID = f.send->ID().toString();
        // Counted before the document opens, so the final count also shows that opening adds no
        // row of its own.
        const int rowsBefore = int(linkRows().size());
        // Created before refreshContent(), so the signal cannot be missed.
        QSignalSpy loaded(f.view.get(), &BuilderWebView::documentLoaded);
        bool shownFooter = false;
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(f.campaign->repository()->databaseQueue());
            // The opening reads the document's Link rows on the queue.
            f.view->refreshContent();
            QVERIFY(f.campaign->messageWrites().isPending(sendID));
            QVERIFY(!held.outwaited());
            // The queue must be released before the wait: the opening is still pending on it, and
            // documentLoaded would not come.
            held.release();
            QVERIFY(loaded.wait(30000));
        }
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(f.campaign->repository()->databaseQueue());
            // Called directly and not through show(), which would wait for the callback while the
            // queue is still held. The flag is declared outside this block, so it outlives the
            // callback's reference to it.
            m_operations->setFooterVisible(true, {}, [&] { shownFooter = true; });
            // The footer shows once its link's row is written.
            QVERIFY(f.campaign->messageWrites().isPending(sendID));
            QVERIFY(!shownFooter);
            QVERIFY(!held.outwaited());
            held.release();
            QTRY_VERIFY_WITH_TIMEOUT(shownFooter, 30000);
        }
        const QJsonArray footer = links(QStringLiteral("unsubscribe"));
        QCOMPARE(footer.size(), 1);
        const LinkMergeTag tag =
            LinkMergeTag::withQVtagString(footer.first().toObject().value(QStringLiteral("qvtag")).toString());
        QVERIFY(f.database().getFirstLink(QStringLiteral("ID = ?"), {*tag.ID()}));
        QCOMPARE(int(linkRows().size()), rowsBefore + 1);
    }

    void hidingEmptiesTheBlockAndShowingAgainMakesANewLink()
    {
        QCOMPARE(f.load(), 0);
        show(true, true);
        // Kept to prove later that showing again builds a new link and does not bring back the old
        // one.
        const QString first = links(QStringLiteral("consultWebCopie")).first().toObject().value("id").toString();
        show(true, false);
        QVERIFY(!shown(true));
        QVERIFY(links(QStringLiteral("consultWebCopie")).isEmpty());
        // Child nodes include text, so this also proves that the text before the link is gone.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('consultWebCopie').childNodes.length")), QVariant(0));
        // Counted while hidden, so the next showing must add exactly one row.
        const int rowsHidden = int(linkRows().size());
        show(true, true);
        QVERIFY(shown(true));
        const QJsonArray header = links(QStringLiteral("consultWebCopie"));
        QCOMPARE(header.size(), 1);
        QVERIFY(header.first().toObject().value("id").toString() != first);
        QCOMPARE(int(linkRows().size()), rowsHidden + 1);
        // The leading text and the link, and no colour when none is given.
        QCOMPARE(f.js(QStringLiteral("document.getElementById('consultWebCopie').childNodes.length")), QVariant(2));
        const QString style = header.first().toObject().value("style").toString();
        QVERIFY(style.contains(QStringLiteral("font-size: 14px")));
        QVERIFY(style.contains(QStringLiteral("font-family: Arial")));
        // Matches any property with "color" in its name, so a background colour would fail here as
        // well.
        QVERIFY(!style.contains(QStringLiteral("color")));
        QCOMPARE(LinkMergeTag::withQVtagString(header.first().toObject().value("qvtag").toString()).kind(),
                 std::optional<qint64>(20));
    }

    void aMissingBlockReadsAsShownAndIsLeftAlone()
    {
        QCOMPARE(f.load(), 0);
        // Takes the footer's block out of the loaded page, so the operations find no element to
        // work on.
        f.js(QStringLiteral("var b = document.getElementById('unsubscribe'); b.parentNode.removeChild(b);"));
        const int rowsBefore = int(linkRows().size());
        QVERIFY(shown(false));
        show(false, true);
        // Showing and hiding must both still call back, or the wait in show() would not end
        // normally. The block reads as shown even after the hiding, so the request is not
        // remembered.
        show(false, false);
        QVERIFY(shown(false));
        QCOMPARE(int(linkRows().size()), rowsBefore);
    }

    void onSendBTheRowBelongsToSendBsContent()
    {
        // A copy of the fixture's send with its own ID and type, so both sends belong to the same
        // campaign.
        auto sendB = std::make_shared<CampaignSendEntity>(*f.send);
        sendB->setID(QStringLiteral("send-B-of-HeaderFooterTest"));
        sendB->setType(1);
        auto content = std::make_shared<CampaignContentEntity>();
        content->setKind(1);
        content->setSend_ID(sendB->ID().toString());
        QVERIFY(f.database().insertContent(*content));
        f.campaign->setSendBhtmlContent(content);
        // Set before the load, so the document opens for send B. m_operations was made earlier, in
        // init(), so it has to use the view's current send when it is called.
        f.view->setCampaign(f.campaign, sendB);
        QCOMPARE(f.load(), 0);
        show(false, true);
        const QJsonArray footer = links(QStringLiteral("unsubscribe"));
        QCOMPARE(footer.size(), 1);
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(footer.first().toObject().value("qvtag").toString());
        const auto row = f.database().getFirstLink(QStringLiteral("ID = ?"), {*tag.ID()});
        QVERIFY(row);
        QCOMPARE(row->Content_ID(), content->ID().toString());
    }
};

QTEST_MAIN(HeaderFooterTest)
#include "tst_HeaderFooter.moc"
