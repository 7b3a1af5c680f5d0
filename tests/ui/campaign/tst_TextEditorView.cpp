// The text version's editor: insertions and their spaces, tokens and their settings
// zone, the context menu, copy and paste of tokens, drops from elsewhere.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "html/Link.h"
#include "html/LinkMergeTag.h"
#include "html/SocialNetwork.h"
#include "ui/campaign/text/TextEditorTextView.h"
#include "ui/widgets/QVMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// The default identifier is the one that the test of clicks on a token expects back from ID(), so
// the two must change together.
LinkMergeTagPtr unsubscribeTag(const QString& id = QStringLiteral("UnsubTokenIdentifier00"))
{
    // The last argument, 19, is the link's kind: the test of the unsubscribe entry reads the same
    // number back from kind().
    return std::make_shared<LinkMergeTag>(LinkMergeTag::withID(id, true, QString(), 19));
}

FieldMergeTagPtr cityField()
{
    // Caption and ID hold the same word, so the ((City)) expected further down does not tell which
    // of the two is written between the parentheses.
    auto field = std::make_shared<FieldMergeTag>();
    field->setCaption(QStringLiteral("City"));
    field->setID(QStringLiteral("City"));
    return field;
}

} // namespace

// Lets a QVariant carry the pointer, so that the tests can take the tag out of a spied didSettings
// signal with value<LinkMergeTagPtr>().
Q_DECLARE_METATYPE(LinkMergeTagPtr)

class TextEditorViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its Qt child: it dies with the window in cleanup() and is dangling
    // until the next init().
    TextEditorTextView* m_view = nullptr;

    // Puts the anchor at start and the caret at end; equal values give a bare caret with nothing
    // selected. textCursor() returns a copy, so the change counts only once setTextCursor() hands
    // it back.
    void select(int start, int end)
    {
        QTextCursor cursor = m_view->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        m_view->setTextCursor(cursor);
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        qRegisterMetaType<LinkMergeTagPtr>();
    }
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 400);
        m_view = new TextEditorTextView(m_window.get());
        m_view->setGeometry(10, 10, 580, 380);
        m_window->show();
        // Clicks and token rectangles depend on a window that is really shown and laid out. A
        // failure here makes Qt Test skip the test function that was about to run.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void tokenSizeFollowsItsTitle()
    {
        // The title's width gains 20 in all while the height stays at 14: 80 becomes 100, and an
        // empty title still leaves a token 20 wide.
        QCOMPARE(TextEditorTextView::tokenSizeForTitleWidth(80), QSizeF(100, 14));
        QCOMPARE(TextEditorTextView::tokenSizeForTitleWidth(0), QSizeF(20, 14));
    }

    // Each row selects start to end in the text, then inserts a link or a field. A link is set
    // apart from its neighbours by spaces where none is there yet; a field never is in these rows.
    void insertionsAndTheirSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("expected");
        QTest::newRow("link into an empty text") << QString() << 0 << 0 << true << QStringLiteral("https://");
        QTest::newRow("link between two letters")
            << QStringLiteral("ab") << 1 << 1 << true << QStringLiteral("a https:// b");
        // Nothing is added on either side: the character before position 2 is already a space, and
        // the one after it is a line feed.
        QTest::newRow("link after a space, before a line feed")
            << QStringLiteral("a \nb") << 2 << 2 << true << QStringLiteral("a https://\nb");
        // The link replaces "bc", and the spaces are then judged against what remains around it,
        // "a" and "d".
        QTest::newRow("link over a selection")
            << QStringLiteral("abcd") << 1 << 3 << true << QStringLiteral("a https:// d");
        // A tab before the caret does not count as a space, so one is added after it, unlike the
        // line feed that follows the link in the row above.
        QTest::newRow("link after a tab")
            << QStringLiteral("a\tb") << 2 << 2 << true << QStringLiteral("a\t https:// b");
        QTest::newRow("field exactly at the caret")
            << QStringLiteral("ab") << 1 << 1 << false << QStringLiteral("a((City))b");
    }
    void insertionsAndTheirSpaces()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, link);
        QFETCH(QString, expected);
        m_view->setContent(text);
        select(start, end);
        if (link) {
            auto tag = std::make_shared<LinkMergeTag>(LinkMergeTag::withID(
                QStringLiteral("ClickLinkIdentifier000"), QJsonValue(), QStringLiteral("https://"), 3));
            m_view->insertLink(QStringLiteral("https://"), tag);
            // The link goes out as its tag, wherever it landed.
            QVERIFY(m_view->content().contains(tag->tagString()));
        } else {
            m_view->insertTag(cityField());
        }
        // The plain text shows the link's address, not the tag string that content() gives for the
        // same link.
        QCOMPARE(m_view->toPlainText(), expected);
    }

    void onlyTheTokensLastPointsOpenItsSettings()
    {
        // "Leave: " is seven characters long, so the token sits at position 7, the one asked of
        // tokenRect() and compared with the caret below.
        m_view->setContent(QStringLiteral("Leave: ") + unsubscribeTag()->tagString() + QStringLiteral(" now"));
        QSignalSpy settings(m_view, &TextEditorTextView::didSettings);
        const QRectF token = m_view->tokenRect(7);
        QVERIFY(!token.isEmpty());
        // The title's width is taken back out of the rectangle: for a token 100 wide, 80 goes in
        // and 100 must come out.
        QCOMPARE(token.width(), TextEditorTextView::tokenSizeForTitleWidth(token.width() - 20).width());

        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                          QPoint(int(token.left()) + 3, int(token.center().y())));
        QCOMPARE(settings.size(), 0);
        // Five points inside the right edge falls in the settings zone, while three points inside
        // the left edge did not.
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                          QPoint(int(token.right()) - 5, int(token.center().y())));
        QCOMPARE(settings.size(), 1);
        // The second argument is true for a click on a token already in the text; a token just
        // inserted from the menu sends false.
        QCOMPARE(settings.first().at(1).toBool(), true);
        QCOMPARE(settings.first().at(0).value<LinkMergeTagPtr>()->ID(), QStringLiteral("UnsubTokenIdentifier00"));
        // The caret is placed as well.
        QVERIFY(m_view->textCursor().position() >= 7);
    }

    void theUnsubscribeEntryInsertsATokenAndAsksForItsSettings()
    {
        m_view->setContent(QStringLiteral("Bye"));
        m_view->moveCursor(QTextCursor::End);
        QSignalSpy settings(m_view, &TextEditorTextView::didSettings);
        QVMenuItemButton entry;
        entry.setRepresentedObject(1);
        m_view->selectedLinkNum(&entry);
        // A token takes one position in the document and reads as a single object replacement
        // character in the plain text.
        QCOMPARE(m_view->toPlainText(), QStringLiteral("Bye") + QChar(QChar::ObjectReplacementCharacter));
        QCOMPARE(settings.size(), 1);
        QCOMPARE(settings.first().at(1).toBool(), false);
        QCOMPARE(settings.first().at(0).value<LinkMergeTagPtr>()->kind(), 19);
        // A payload of another kind does nothing.
        entry.setRepresentedObject(QStringLiteral("1"));
        m_view->selectedLinkNum(&entry);
        m_view->selectedLinkNum(nullptr);
        // Still the one signal from the first call: neither the string "1" nor a null button has
        // asked for settings.
        QCOMPARE(settings.size(), 1);
    }

    // The links menu ends with the social networks, each inserting a link of its own
    // kind to its placeholder address.
    void theLinksMenuOffersEachSocialNetwork()
    {
        m_view->setContent(QStringLiteral("Follow us"));
        m_view->openMenuAt(QPoint(20, 20));
        QVERIFY(m_view->menu());
        QVMenu* links = nullptr;
        for (const auto& item : m_view->menu()->items()) {
            QVMenuItemButton* button = item->button();
            if (button && button->subMenu() && button->subMenu()->name() == QStringLiteral("Links Menu"))
                links = button->subMenu();
        }
        QVERIFY(links);
        QList<int> codes;
        for (const auto& item : links->items()) {
            const QVariant payload = item->button() ? item->button()->representedObject() : QVariant();
            // The type is checked first because toInt() would also convert a string. Integers
            // below 6 belong to entries that are not social networks and are left out.
            if (payload.typeId() == QMetaType::Int && payload.toInt() >= 6)
                codes << payload.toInt();
        }
        const QList<SocialNetwork> networks = SocialNetwork::allNetworks();
        // Comparing the sizes first keeps codes.at(i) within range in the loop, which then checks
        // that the menu follows the order of allNetworks().
        QCOMPARE(codes.size(), networks.size());
        for (int i = 0; i < networks.size(); ++i)
            QCOMPARE(codes.at(i), networks.at(i).code);

        const SocialNetwork& chosen = networks.first();
        m_view->moveCursor(QTextCursor::End);
        QVMenuItemButton entry;
        entry.setRepresentedObject(chosen.code);
        m_view->selectedSN(&entry);
        const QString content = m_view->content();
        QVERIFY2(content.contains(chosen.placeholder), qPrintable(content));
        // A link of the network's own kind.
        QVERIFY2(content.contains(Link::verboseEnumOfKind(chosen.officialKind())), qPrintable(content));
        QVERIFY(chosen.officialKind() >= 6);
    }

    void twoRightClicksMakeTwoMenusAndOnePicker()
    {
        m_view->setContent(QStringLiteral("Hi"));
        m_view->openMenuAt(QPoint(20, 20));
        // The QPointer turns null when the menu is destroyed, which shows that opening a second
        // menu deletes the first one at once instead of leaving it hidden.
        QPointer<QVMenu> first = m_view->menu();
        QListWidget* picker = m_view->symbolsPicker();
        QVERIFY(first && picker);
        QCOMPARE(m_view->menu()->items().size(), 11u);
        m_view->openMenuAt(QPoint(30, 30));
        QVERIFY(!first);
        // The same picker must come back, so it has to outlive the menu it was first shown with.
        QCOMPARE(m_view->symbolsPicker(), picker);
        // A symbol goes in at the caret and closes the menu.
        m_view->moveCursor(QTextCursor::End);
        m_view->selectedSymbol(QStringLiteral("★"));
        QCOMPARE(m_view->toPlainText(), QStringLiteral("Hi★"));
        QVERIFY(!m_view->menu() || !m_view->menu()->isOpen());
    }

    void aCopiedTokenPastesBackAsTheSameLink()
    {
        const QString tag = unsubscribeTag()->tagString();
        m_view->setContent(QStringLiteral("A ") + tag);
        // "A " fills positions 0 and 1, and the token is the single position from 2 to 3.
        select(2, 3);
        m_view->copy();
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(TextEditorTextView::kMimeType)));
        m_view->moveCursor(QTextCursor::End);
        m_view->paste();
        QCOMPARE(m_view->content(), QStringLiteral("A ") + tag + tag);

        // Text from elsewhere arrives plain.
        auto* outside = new QMimeData;
        // The clipboard takes ownership of this object in setMimeData(), so it is not deleted
        // here. It offers both text and HTML, and only the text may arrive.
        outside->setText(QStringLiteral(" plain"));
        outside->setHtml(QStringLiteral("<b>bold</b>"));
        QApplication::clipboard()->setMimeData(outside);
        m_view->paste();
        QCOMPARE(m_view->content(), QStringLiteral("A ") + tag + tag + QStringLiteral(" plain"));
    }

    void aDropFromAnotherApplicationIsRefused()
    {
        m_view->setContent(QStringLiteral("Stay"));
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        // No drag is running in this process, so the event has no source widget, as with a drop
        // from another application. It goes straight to the viewport, with no drag enter before
        // it.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(m_view->toPlainText(), QStringLiteral("Stay"));
    }

    void anUnparsableTagStaysText()
    {
        // The JSON between the brackets stops after the colon with no value, so no token can be
        // built from it. Both the shown text and content() must give the string back unchanged, or
        // a save would lose what was typed.
        const QString broken = QStringLiteral("before [[{\"link\":]] after");
        m_view->setContent(broken);
        QCOMPARE(m_view->toPlainText(), broken);
        QCOMPARE(m_view->content(), broken);
    }
};

// Supplies a main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included after it because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TextEditorViewTest)
#include "tst_TextEditorView.moc"
