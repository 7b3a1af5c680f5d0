// The blog's news: RSS 2.0, RSS 1.0 and Atom read into titles and links, fetched from
// the stand-in service with a time-out; a feed that is down, hangs or is no feed shows
// no news. Rows alternate white and light grey, grow with their titles, and open only
// web pages.
#include "EventLoopWait.h"
#include "ScreenGrab.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "ui/home/HomeViews.h"
#include "ui/home/NewsFeed.h"
#include "ui/kit/LinkOpening.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// XML attributes in single quotes: the documents stay plain string literals.
const QByteArray Rss2 = "<?xml version='1.0'?><rss version='2.0'><channel><title>Blog</title>"
                        "<link>https://blog.example/</link>"
                        "<item><title>First &amp; best</title><link>https://blog.example/first</link></item>"
                        "<item><title>Second</title><link> https://blog.example/second </link>"
                        "<description>x</description></item></channel></rss>";
// In RSS 1.0 the items stand beside the channel, not inside it, so a reader that looks for items
// only within the channel would find none here.
const QByteArray Rss1 = "<?xml version='1.0'?><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns'"
                        " xmlns='http://purl.org/rss/1.0/'><channel rdf:about='https://blog.example/'>"
                        "<title>Blog</title></channel>"
                        "<item rdf:about='https://blog.example/first'><title>First &amp; best</title>"
                        "<link>https://blog.example/first</link></item>"
                        "<item rdf:about='https://blog.example/second'><title>Second</title>"
                        "<link>https://blog.example/second</link></item></rdf:RDF>";
// Atom keeps the address in the href attribute. The first entry lists its edit link before the
// alternate one, so taking the first link would be wrong; the second entry has no rel at all and
// still counts. The feed's own title and self link must not turn into an item.
const QByteArray Atom = "<?xml version='1.0'?><feed xmlns='http://www.w3.org/2005/Atom'><title>Blog</title>"
                        "<link rel='self' href='https://blog.example/feed'/>"
                        "<entry><title type='html'>First &amp; best</title>"
                        "<link rel='edit' href='https://blog.example/edit/1'/>"
                        "<link rel='alternate' href='https://blog.example/first'/></entry>"
                        "<entry><title>Second</title><link href='https://blog.example/second'/></entry></feed>";

} // namespace

// Parsing and link checks run on plain values, while the fetch tests go through a service process
// started once for the whole run. NewsFeed::parse tells "no feed" from "no items" by returning an
// empty optional, whereas a fetch that fails still calls back, with an empty list.
class tst_NewsFeed : public QObject
{
    Q_OBJECT

private:
    // Members are built in this order and destroyed in reverse, so the temporary home is there
    // before the service and the network manager and goes away after them.
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    // Created in initTestCase because it needs the path of m_serviceData, and destroyed before
    // that directory is removed.
    std::unique_ptr<ServiceProcess> m_service;
    QNetworkAccessManager m_network;

    // The items a GET of the address gave, or none when no answer came.
    std::optional<QList<NewsItem>> fetch(const QUrl& url, int timeoutMs = NewsFeed::DefaultTimeoutMs)
    {
        // The optional tells a callback that brought an empty list from no callback at all; the
        // failure tests need the first and reject the second.
        std::optional<QList<NewsItem>> answer;
        NewsFeed::fetch(m_network, url, timeoutMs, this, [&answer](const QList<NewsItem>& items) { answer = items; });
        // This wait has to be longer than timeoutMs, or the empty answer given on a time-out would
        // come too late to be seen.
        waitUntil([&] { return answer.has_value(); }, 30000);
        return answer;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_service = std::make_unique<ServiceProcess>(m_serviceData.path());
        // A failure here makes Qt Test skip the test functions, so none of them runs without its
        // service.
        QVERIFY(m_service->start());
    }
    // The opener is set through a static function, so the one installed by the row test would
    // otherwise stay in place after it.
    void cleanupTestCase() { LinkOpening::setOpener({}); }

    void everyKindOfFeedIsRead_data()
    {
        // The three documents hold the same two items, so one set of expectations serves every
        // format.
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("RSS 2.0") << Rss2;
        QTest::newRow("RSS 1.0") << Rss1;
        QTest::newRow("Atom") << Atom;
    }
    void everyKindOfFeedIsRead()
    {
        QFETCH(QByteArray, document);
        const std::optional<QList<NewsItem>> items = NewsFeed::parse(document);
        QVERIFY(items);
        QCOMPARE(items->size(), 2);
        // The title is stored escaped as "First &amp; best" and must come out decoded.
        QCOMPARE(items->at(0).title, QStringLiteral("First & best"));
        QCOMPARE(items->at(0).link, QStringLiteral("https://blog.example/first"));
        QCOMPARE(items->at(1).title, QStringLiteral("Second"));
        // In the RSS 2.0 document this link has a space on either side, so the comparison also
        // shows that links are trimmed.
        QCOMPARE(items->at(1).link, QStringLiteral("https://blog.example/second"));
    }

    void whatIsNoFeedGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("empty") << QByteArray();
        // This is well-formed XML with an item and a title, so it is turned down for its html root
        // and not for a syntax error.
        QTest::newRow("a web page") << QByteArray("<html><body><item><title>x</title></item></body></html>");
        QTest::newRow("not XML") << QByteArray("{\"items\": []}");
        // The cut falls inside the first item's link: a title has been read by then, but what was
        // gathered before the error must not be returned.
        QTest::newRow("cut short") << Rss2.left(Rss2.size() / 2);
    }
    void whatIsNoFeedGivesNothing()
    {
        QFETCH(QByteArray, document);
        QVERIFY(!NewsFeed::parse(document));
    }

    void onlyWebPagesOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("openable");
        QTest::newRow("https") << "https://blog.example/a" << true;
        // Schemes are case-insensitive, so capitals must not keep a web address from opening.
        QTest::newRow("http") << "HTTP://blog.example/a" << true;
        QTest::newRow("empty") << "" << false;
        // The scheme is right but the host between the second and third slash is empty, so the
        // scheme alone is not enough.
        QTest::newRow("no host") << "https:///a" << false;
        QTest::newRow("relative") << "/a/b" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "tarvonel://open?x" << false;
        // The space in the host makes the address invalid even though it begins with http.
        QTest::newRow("malformed") << "http://exa mple.com/" << false;
    }
    void onlyWebPagesOpen()
    {
        QFETCH(QString, link);
        QFETCH(bool, openable);
        QCOMPARE(NewsFeed::isOpenableLink(link), openable);
    }

    // The service points the application at its own feed.
    void theFeedComesFromTheAddressSet()
    {
        QCOMPARE(NewsFeed::address(), QUrl(m_service->baseURL() + QStringLiteral("blog/feed")));
        // An empty setting counts as none, and address() then falls back to the feed link in the
        // application's texts.
        UserDefaults::setValue(QString::fromLatin1(NewsFeed::FeedURLKey), QString());
        QCOMPARE(NewsFeed::address(), QUrl(Strings::text(QStringLiteral("UcHome_BlogFeedLink"))));
        // The defaults outlive this test function, so the service's address is put back.
        UserDefaults::setValue(QString::fromLatin1(NewsFeed::FeedURLKey),
                               m_service->baseURL() + QStringLiteral("blog/feed"));
    }

    void theStandInServesItsFeed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("items");
        // The paths have no leading slash because they are appended directly to baseURL().
        QTest::newRow("RSS") << "blog/feed" << 3;
        QTest::newRow("Atom") << "blog/feed/atom" << 3;
        QTest::newRow("down") << "standin/blog/feed/down" << 0;
        QTest::newRow("no feed") << "standin/blog/feed/garbage" << 0;
        QTest::newRow("no such page") << "blog/nothing" << 0;
    }
    void theStandInServesItsFeed()
    {
        QFETCH(QString, path);
        QFETCH(int, items);
        const std::optional<QList<NewsItem>> answer = fetch(QUrl(m_service->baseURL() + path));
        // The rows that expect 0 items need an answer too: a failed download has to call back with
        // an empty list. For them the loop below has nothing to check.
        QVERIFY(answer);
        QCOMPARE(answer->size(), items);
        for (const NewsItem& item : *answer)
            QVERIFY(NewsFeed::isOpenableLink(item.link));
    }

    // A server that takes the request and never answers is given up on.
    void aFeedThatHangsGivesNothing()
    {
        // The system completes the connection for a listening socket, so the request does not fail
        // at once and only the time-out can end it.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const std::optional<QList<NewsItem>> answer =
            fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(silent.serverPort())), 300);
        QVERIFY(answer);
        QVERIFY(answer->isEmpty());
    }

    void aServerThatIsDownGivesNothing()
    {
        quint16 port = 0;
        {
            // The inner scope closes the server again, which leaves a port number that was free a
            // moment ago and now has no listener. The connection is refused, so this covers the
            // error path and not the time-out.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        const std::optional<QList<NewsItem>> answer = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(port)));
        QVERIFY(answer);
        QVERIFY(answer->isEmpty());
    }

    void rowsAlternateGrowAndOpenOnlyWebPages()
    {
        QList<QUrl> opened;
        // Stands in for the desktop's browser: each address is recorded, and true reports it as
        // opened.
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QWidget list;
        list.setStyleSheet(QStringLiteral("background: white"));
        const QList<std::pair<QString, QString>> items{
            {QStringLiteral("Short"), QStringLiteral("https://blog.example/a")},
            {QStringLiteral("A much longer title that wraps over several lines of the news panel"),
             QStringLiteral("https://blog.example/b")},
            {QStringLiteral("Scripted"), QStringLiteral("javascript:alert(1)")},
        };
        QList<NewsCellView*> rows;
        int y = 0;
        for (int row = 0; row < items.size(); ++row) {
            auto* cell = new NewsCellView(&list);
            // The width comes first because the title wraps to it. The height of 42 is only a
            // start: setWithText may change it, which is why height() is read after that call to
            // place the next row.
            cell->resize(230, 42);
            // Rows 0 and 2 are passed as pairs and row 1 is not, which gives the alternation
            // checked below.
            cell->setWithText(items[row].first, items[row].second, row % 2 == 0);
            cell->move(0, y);
            y += cell->height();
            rows.append(cell);
        }
        list.resize(230, y);
        list.show();
        QVERIFY(rows[0]->isPair() && !rows[1]->isPair() && rows[2]->isPair());
        // The pixel is taken near the corner to read the background. Row 0 must be exactly white,
        // while row 1 need only differ from it, so the shade of grey stays free.
        QCOMPARE(rows[0]->grab().toImage().pixelColor(2, 2), QColor(Qt::white));
        QVERIFY(rows[1]->grab().toImage().pixelColor(2, 2) != QColor(Qt::white));
        QCOMPARE(rows[1]->height(), NewsCellView::heightForString(items[1].first));
        QVERIFY(rows[1]->height() > rows[0]->height());
        QCOMPARE(NewsCellView::heightForString(QString()), 10);
        grabScreen(&list, QStringLiteral("home_news_rows"));

        // The click goes to the child named newsItem, not to the cell itself, so that name is part
        // of what the test relies on.
        for (NewsCellView* row : rows)
            QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("newsItem")), Qt::LeftButton);
        // All three rows were clicked, but the javascript link never reached the opener. The
        // comparison also fixes the order and that each click opens its page once.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://blog.example/a")),
                                      QUrl(QStringLiteral("https://blog.example/b"))}));
    }
};

QTEST_MAIN(tst_NewsFeed)
#include "tst_NewsFeed.moc"
