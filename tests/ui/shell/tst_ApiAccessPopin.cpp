// The API access popin: the layout of its rows and messages, the details link, what can
// be selected, and that the addresses never reach the log.
#include "LogCapture.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/screen/popins/ApiAccessPopinController.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

using namespace PopinTest;

namespace {

// Both row builders put this key into each address they make, so addressesNeverReachTheLog() can
// search the log for one string. It has to stay a value that ordinary log text would not contain,
// or that test would fail without a leak.
const QString kSecret = QStringLiteral("k3y-5ecr3t-9f27c1");

QList<ApiAccess> listRows()
{
    // The key is appended before arg() runs, so only the marker in the path may look like a place
    // marker: a %1 inside the key would be replaced as well. With "add" the path ends in
    // contacts/add?apikey= followed by the key.
    const QString base = QStringLiteral("https://api.tarvonel.example/lists/6f1c2a/contacts/%1?apikey=") + kSecret;
    return {
        {QStringLiteral("Add a contact"), base.arg(QStringLiteral("add")) + QStringLiteral("&email={email}"),
         QStringLiteral("Call this address with the contact's e-mail address and fields to add it to the list.")},
        {QStringLiteral("Update a contact"), base.arg(QStringLiteral("update")) + QStringLiteral("&email={email}"),
         QStringLiteral("Changes the fields of a contact that is already in the list.")},
        {QStringLiteral("Delete a contact"), base.arg(QStringLiteral("delete")) + QStringLiteral("&email={email}"),
         QStringLiteral("Removes the contact from the list; its statistics are kept.")},
    };
}

// These links end with the key, without the e-mail parameter of the list rows. The order matters:
// the selection test compares the clipboard with the first link.
QList<ApiAccess> blacklistRows()
{
    const QString base = QStringLiteral("https://api.tarvonel.example/blacklists/b8/%1?apikey=") + kSecret;
    return {
        {QStringLiteral("Add an address"), base.arg(QStringLiteral("add")),
         QStringLiteral("The address is never sent to again.")},
        {QStringLiteral("Remove an address"), base.arg(QStringLiteral("delete")),
         QStringLiteral("The address may receive campaigns again.")},
    };
}

// Gives the first y below the widget, in its parent's coordinates: y 20 and height 30 give 50,
// where QRect::bottom() would give 49. The layout checks can therefore add gaps without correcting
// by one.
int bottomOf(const QWidget* widget)
{
    return widget->y() + widget->height();
}

// The anchor of the first link found in the text view, and a point over it.
std::pair<QString, QPoint> findLink(QTextBrowser* view)
{
    // Probes a grid of points, 2 pixels apart downwards and 3 across, so a link has to be larger
    // than one grid cell to be sure of a hit. The points are in viewport coordinates, which both
    // anchorAt() and the later mouse click expect.
    for (int y = 1; y < view->viewport()->height(); y += 2) {
        for (int x = 1; x < view->viewport()->width(); x += 3) {
            const QString anchor = view->anchorAt(QPoint(x, y));
            if (!anchor.isEmpty())
                return {anchor, QPoint(x, y)};
        }
    }
    // An empty anchor means that no probed point was over a link; the point is then (0, 0) and
    // says nothing.
    return {};
}

} // namespace

// Receives the addresses the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Keeps one entry per call, so comparing the whole list also shows a link that was opened
    // twice.
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this slot by the name given to setUrlHandler(), so renaming it means
    // changing that string too.
    void open(const QUrl& url) { opened << url; }
};

// Qt Test runs the private slots as tests and calls init() and cleanup() around each one, and
// around each data row, so every popin is shown over a fresh window. A slot ending in _data fills
// the table for the test of the same name.
class TestApiAccessPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsAndMessagesAreStacked_data();
    void rowsAndMessagesAreStacked();
    void warningLinkOpensTheDetails_data();
    void warningLinkOpensTheDetails();
    void onlyTheAddressesCanBeSelected();
    void addressesNeverReachTheLog();
    void grabApiAccessPopin();

private:
    // Declared before the registration, so that the destructor, which goes in reverse order, also
    // drops the registration first.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

void TestApiAccessPopin::init()
{
    // The window comes first because the registration takes its content. displayWithTitle() is
    // given no window by the tests.
    m_window = std::make_unique<MainWindow>(QSize(1000, 760));
    m_window->show();
    m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
}

void TestApiAccessPopin::cleanup()
{
    // The registration was made from the window's content, so it is released while that content
    // still exists.
    m_registration.reset();
    m_window.reset();
}

void TestApiAccessPopin::rowsAndMessagesAreStacked_data()
{
    QTest::addColumn<QList<ApiAccess>>("rows");
    // Without rows the warning has to follow the explanation directly, which checks the gaps that
    // do not belong to a row.
    QTest::newRow("no rows") << QList<ApiAccess>();
    QTest::newRow("blacklist") << blacklistRows();
    QTest::newRow("list") << listRows();
}

void TestApiAccessPopin::rowsAndMessagesAreStacked()
{
    QFETCH(QList<ApiAccess>, rows);
    auto popin = ApiAccessPopinController::displayWithTitle(QStringLiteral("API access"), rows, QString());
    QVERIFY(popin->isDisplayed());
    QWidget* view = popin->view();
    QWidget* content = popin->contentView();
    const int width = view->width();
    const int total = content->height();
    QCOMPARE(content->geometry(), QRect(0, 0, width, total));
    // The view is 54 points taller than its content, which leaves room for the button: a content
    // of 300 gives a view of 354.
    QCOMPARE(view->height(), total + 54);

    QWidget* explanation = popin->explanationMessage();
    QWidget* warning = popin->warningMessage();
    QCOMPARE(explanation->geometry().topLeft(), QPoint(20, 20));
    QCOMPARE(explanation->width(), width - 40);
    QCOMPARE(warning->x(), 20);
    QCOMPARE(bottomOf(warning), total - 20);
    QCOMPARE(warning->width(), width - 40);
    // The button band below the content.
    QVERIFY(popin->okButton()->y() >= total);

    // Each row: title, 10 points, address in its bar (5 points of bar around it), 5
    // points, caption, 20 points: its three heights + 40.
    const auto shown = popin->rows();
    QCOMPARE(shown.size(), rows.size());
    int rowsHeight = 0;
    // The running top starts 20 points below the explanation and moves down by one row height per
    // turn, so an error in one row also shows in the position of the next.
    int top = bottomOf(explanation) + 20;
    for (const auto& row : shown) {
        QCOMPARE(row.title->y(), top);
        QCOMPARE(row.title->x(), 20);
        QCOMPARE(row.title->width(), width - 40);
        QCOMPARE(row.address->y(), bottomOf(row.title) + 10);
        QCOMPARE(row.address->x(), 40);
        QCOMPARE(row.address->width(), width - 70);
        // At a width of 600 the address spans 40 to 570, this bar 27 to 577 and the accent bar 22
        // to 27, so the two bars touch without overlapping.
        QCOMPARE(row.addressBar->geometry(), QRect(27, row.address->y() - 5, width - 50, row.address->height() + 10));
        QCOMPARE(row.accentBar->geometry(), QRect(22, row.address->y() - 5, 5, row.address->height() + 10));
        QCOMPARE(row.caption->y(), bottomOf(row.addressBar) + 5);
        // The 40 is 10 above the address, 5 of bar below it, 5 above the caption and 20 after it.
        // The 5 points of bar above the address lie within the first 10.
        const int rowHeight = row.title->height() + row.address->height() + row.caption->height() + 40;
        rowsHeight += rowHeight;
        top += rowHeight;
        // Every text fits its field.
        QVERIFY(row.title->attributedString().heightForWidth(row.title->width()) <= row.title->height());
        QVERIFY(row.caption->attributedString().heightForWidth(row.caption->width()) <= row.caption->height());
    }
    // The last 20 points of a row are also the gap above the warning; without rows, the 20 below
    // the explanation take that part.
    QCOMPARE(top, warning->y());
    // The 60 is three gaps of 20: above the explanation, below it, and under the warning.
    QCOMPARE(total, rowsHeight + explanation->height() + warning->height() + 60);

    click(popin->okButton());
    QVERIFY(!popin->isDisplayed());
}

void TestApiAccessPopin::warningLinkOpensTheDetails_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("opened");
    // An empty link makes the popin fall back to the address from the string table; a given link
    // is used unchanged.
    QTest::newRow("none given") << QString()
                                << Strings::text(QStringLiteral("UcListContactsUrlRegistration_WarningDetailsLink"));
    QTest::newRow("the screen's own") << QStringLiteral("https://help.tarvonel.example/blacklists")
                                      << QStringLiteral("https://help.tarvonel.example/blacklists");
}

void TestApiAccessPopin::warningLinkOpensTheDetails()
{
    QFETCH(QString, given);
    QFETCH(QString, opened);
    UrlCatcher catcher;
    // Sends https addresses to the catcher instead of a browser, so it has to be set before the
    // click.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    auto popin = ApiAccessPopinController::displayWithTitle(QStringLiteral("API access"), blacklistRows(), given);
    QCOMPARE(popin->detailsLink(), opened);
    const AttributedString warning = popin->warningMessage()->attributedString();
    // Message and link text are parts of one string; what separates them is left unchecked.
    QVERIFY(warning.string().endsWith(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_WarningDetails"))));
    QVERIFY(warning.string().startsWith(Strings::text(QStringLiteral("UcBlacklistsUrlRegistration_WarningMessage"))));

    const auto [anchor, point] = findLink(popin->warningMessage());
    // Comparing before the click matters: if no link was found, the test stops here instead of
    // clicking at (0, 0).
    QCOMPARE(anchor, opened);
    QTest::mouseClick(popin->warningMessage()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(opened)});
    // The addresses themselves are not links.
    QVERIFY(findLink(popin->rows().first().address).first.isEmpty());
    popin->close();
}

void TestApiAccessPopin::onlyTheAddressesCanBeSelected()
{
    const QList<ApiAccess> rows = blacklistRows();
    auto popin = ApiAccessPopinController::displayWithTitle(QStringLiteral("API access"), rows, QString());
    const auto row = popin->rows().first();
    QVERIFY(row.address->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(row.address->isReadOnly());
    // Mouse events pass through such a widget to what lies below, so no drag can start a selection
    // in it. The warning is not checked here because its link has to receive clicks.
    QVERIFY(row.title->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(row.caption->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(popin->explanationMessage()->testAttribute(Qt::WA_TransparentForMouseEvents));

    row.address->selectAll();
    row.address->copy();
    // Comparing with the exact link shows any line break or extra character the display might have
    // added to the copied text.
    QCOMPARE(QGuiApplication::clipboard()->text(), rows.first().link);
    popin->close();
}

void TestApiAccessPopin::addressesNeverReachTheLog()
{
    // Capturing starts before the popin exists, so messages written while it is built count too.
    LogCapture log;
    auto popin = ApiAccessPopinController::displayWithTitle(QStringLiteral("API access"), listRows(), QString());
    click(popin->okButton());
    QVERIFY(!popin->isDisplayed());
    // Drops the test's hold on the popin before the log is read, so that messages written on its
    // release are searched as well.
    popin.reset();
    QStringList all;
    for (int level : {QVLog::Error, QVLog::Warn, QVLog::Info, QVLog::Debug, QVLog::Verbose})
        all += log.messages(level);
    // With an empty log the loop below would pass without checking anything.
    QVERIFY(!all.isEmpty()); // the click was logged
    for (const QString& message : std::as_const(all))
        QVERIFY2(!message.contains(kSecret), qPrintable(message));
}

void TestApiAccessPopin::grabApiAccessPopin()
{
    auto popin =
        ApiAccessPopinController::displayWithTitle(QStringLiteral("API access to the list"), listRows(), QString());
    // Grabs the whole main window, so the popin is pictured in place over it; the test itself only
    // checks that a picture came back.
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_api_access_popin")).isEmpty());
    popin->close();
}

// Supplies main() with the application object the widgets need. The .moc include below is required
// because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestApiAccessPopin)
#include "tst_ApiAccessPopin.moc"
