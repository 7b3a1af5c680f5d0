// The result screens' search panel and title-bar button.
#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/lists/DestiResultViews.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each call makes a new icon with its own cache key, so two icons can be told apart by key even
// where their colours are equal.
QIcon filled(const QColor& color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

// Checks what the result screens' search panel paints and how their title-bar button reacts. The
// panel is judged by pixels of a grabbed window, the button by the icon, title style and font it
// holds after each pointer event.
class tst_ResultSearchView : public QObject
{
    Q_OBJECT

private slots:
    // White inside its rounded corners, the parent's colour outside them.
    void thePanelIsWhiteAndRounded()
    {
        QWidget window;
        // A style sheet without a selector also reaches child widgets, so the panel has to paint
        // its own white over the inherited red.
        window.setStyleSheet(QStringLiteral("background: rgb(200,30,30);"));
        window.resize(200, 60);
        auto* panel = new DestiResultSearchView(&window);
        panel->setAttribute(Qt::WA_TranslucentBackground);
        panel->setGeometry(10, 10, 180, 40);
        window.show();
        const QImage image = window.grab().toImage();
        // The panel covers x 10 to 189 and y 10 to 49, so (100, 30) is its middle and (10, 10) its
        // outermost corner pixel.
        QCOMPARE(image.pixelColor(100, 30), QColor(Qt::white));
        QVERIFY(image.pixelColor(10, 10) != QColor(Qt::white));
    }

    // Over an enabled button the highlighted image shows, over a disabled one the static
    // one; leaving and pressing show the static one; the title's style follows each.
    void theButtonFollowsThePointer_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void theButtonFollowsThePointer()
    {
        QFETCH(bool, enabled);
        DestiResultTitleBarTableViewButton button;
        button.setText(QStringLiteral("Columns"));
        const QIcon still = filled(Qt::gray);
        const QIcon lit = filled(Qt::red);
        button.setStaticImage(still);
        button.setHighlightedImage(lit);
        button.setEnabled(enabled);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        // Sent straight to the button, so the real pointer's position plays no part.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        // Copies of an icon share its cache key, which makes the key a test of identity; QIcon has
        // no equality operator.
        QCOMPARE(button.icon().cacheKey(), (enabled ? lit : still).cacheKey());
        QCOMPARE(button.titleStyle(), 232);
        // 232 names no style: plain text.
        QCOMPARE(button.font(), QApplication::font());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        QCOMPARE(button.icon().cacheKey(), still.cacheKey());
        QCOMPARE(button.titleStyle(), 230);
        // A disabled button takes no clicks, so the press is tried on the enabled one alone.
        if (!enabled)
            return;
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.resize(80, 20);
        // The pointer enters again so that the lit image is showing and the press has something to
        // change back.
        QApplication::sendEvent(&button, &enter);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(button.icon().cacheKey(), still.cacheKey());
        QCOMPARE(button.titleStyle(), 22);
        QCOMPARE(button.font(), *FontManagerCreateCampaign::styledText(button.text(), 22).attributesAt(0).font);
    }
};

QTEST_MAIN(tst_ResultSearchView)
#include "tst_ResultSearchView.moc"
