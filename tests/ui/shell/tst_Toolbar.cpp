// The toolbar's layout from the right edge and its overflow menu.
#include "ui/shell/toolbar/Toolbar.h"

#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/QVMenu.h"

#include "ScreenGrab.h"

#include <QPainter>
#include <QTest>

namespace {

// A control of a given width that names itself in the overflow menu.
class FixedControl : public QWidget, public Toolbarable
{
public:
    // The control becomes a child of the toolbar passed in, and Qt deletes it together with that
    // parent, so the tests create controls with new and never delete them.
    FixedControl(QWidget* parent, float width, QString name)
        : QWidget(parent)
        , m_width(width)
        , m_name(std::move(name))
    {
        // The width of 10 is only a starting value: once laid out, the control has the width that
        // widthInToolbar() reports. The top of 5 and the height of 20 are what the later geometry
        // checks expect to find unchanged.
        setGeometry(0, 5, 10, 20);
    }
    float widthInToolbar() const override { return m_width; }
    // A new item is built on each call and handed over to the caller. Its title is the control's
    // name, which is how menuTitles() can tell which controls were folded.
    std::unique_ptr<QVMenuItem> menuItemForToolbar() override
    {
        return std::make_unique<QVMenuItem>(AttributedString(m_name));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(120, 160, 200));
        painter.drawText(rect(), Qt::AlignCenter, m_name);
    }

private:
    float m_width;
    QString m_name;
};

// Gives an empty list when the toolbar has no menu. An item without a button still adds an empty
// title, so the length of the list equals the number of menu items.
QStringList menuTitles(const Toolbar& toolbar)
{
    QStringList titles;
    if (toolbar.menu())
        for (const auto& item : toolbar.menu()->items())
            titles.append(item->button() ? item->button()->title() : QString());
    return titles;
}

} // namespace

// The expected figures rest on three measures: a control takes its own width plus 20 of spacing,
// the menu button takes 30 at the right edge, and the toolbar overflows as soon as the total need
// reaches its width.
class tst_Toolbar : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a toolbar width and the control widths in the order they are added, then
    // which controls stay shown, how many separators there are and whether the menu button
    // appears.
    void layoutAndOverflow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<float>>("widths");
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<int>("separators");
        QTest::addColumn<bool>("overflow");
        // Need = (40 + 20) + (60 + 20) + (30 + 20) = 190.
        const QList<float> three{40, 60, 30};
        // The need of 190 must be strictly below the width, so 191 is the smallest width that
        // shows all three. Separators stand only between controls here, hence 2 for 3 controls.
        QTest::newRow("room to spare") << 191 << three << QList<bool>{true, true, true} << 2 << false;
        // In overflow the button leaves 190 - 30 = 160. The first two controls use 60 + 80 = 140,
        // and the 20 left cannot hold the 30. The second separator now stands between the last
        // control and the button.
        QTest::newRow("exact fit overflows") << 190 << three << QList<bool>{true, true, false} << 2 << true;
        QTest::newRow("one point short") << 189 << three << QList<bool>{true, true, false} << 2 << true;
        // Room 100 - 30 = 70: the 60 does not fit, and the narrow 5 after it hides too.
        QTest::newRow("a miss hides the rest")
            << 100 << QList<float>{30, 60, 5} << QList<bool>{true, false, false} << 1 << true;
        // Room is 40 - 30 = 10, less than the first control needs, so there is no control left to
        // separate and each one goes to the menu.
        QTest::newRow("all folded") << 40 << three << QList<bool>{false, false, false} << 0 << true;
    }
    void layoutAndOverflow()
    {
        QFETCH(int, width);
        QFETCH(QList<float>, widths);
        QFETCH(QList<bool>, shown);
        QFETCH(int, separators);
        QFETCH(bool, overflow);
        Toolbar toolbar;
        // The toolbar is never shown here, and Qt holds back the resize event of a widget that has
        // not been shown. The width is therefore set before the controls are added, so that
        // addControl() lays out with it.
        toolbar.resize(width, 30);
        QList<FixedControl*> controls;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            controls.append(new FixedControl(&toolbar, widths.at(i), QStringLiteral("C%1").arg(i)));
            toolbar.addControl(controls.last());
        }
        QList<bool> visible;
        QStringList hiddenNames;
        for (FixedControl* control : controls) {
            // isVisibleTo() tells whether the control would appear if the toolbar were shown.
            // isVisible() would be false for each control here, since the toolbar is not on
            // screen.
            visible.append(control->isVisibleTo(&toolbar));
            if (!control->isVisibleTo(&toolbar))
                hiddenNames.append(control->objectName());
        }
        QCOMPARE(visible, shown);
        QCOMPARE(toolbar.separators().size(), separators);
        QCOMPARE(toolbar.menuButton()->isVisibleTo(&toolbar), overflow);
        QCOMPARE(toolbar.menu() != nullptr, overflow);
        if (overflow) {
            // The button fills the last 30 of the width and is centred vertically: (30 - 10) / 2 =
            // 10.
            QCOMPARE(toolbar.menuButton()->geometry(), QRect(width - 30, 10, 30, 10));
            QCOMPARE(menuTitles(toolbar).size(), shown.count(false));
        }
        // Controls keep their vertical place.
        for (FixedControl* control : controls)
            QCOMPARE(control->y(), 5);
    }

    void allShownArePlacedFromTheRightWithSeparatorsBetween()
    {
        // Inside a host: a child's resize reaches it at once.
        QWidget host;
        host.resize(400, 40);
        host.show();
        Toolbar& toolbar = *new Toolbar(&host);
        toolbar.resize(300, 30);
        toolbar.show();
        auto* a = new FixedControl(&toolbar, 40, QStringLiteral("A"));
        auto* b = new FixedControl(&toolbar, 60, QStringLiteral("B"));
        // The controls were only created as children and never passed to addControl(), so this
        // call has to find them among the toolbar's children.
        toolbar.fillControlsWithExistingViews();
        QCOMPARE(toolbar.controls().size(), 2);
        // From the right edge: 300 - 60 = 240 for b, then 240 - 20 - 40 = 180 for a. The separator
        // at 228 lies in the gap from 220 to 240.
        QCOMPARE(b->geometry(), QRect(240, 5, 60, 20));
        QCOMPARE(a->geometry(), QRect(180, 5, 40, 20));
        QCOMPARE(toolbar.separators().size(), 1);
        QCOMPARE(toolbar.separators().first()->geometry(), QRect(228, 5, 1, 19));
        grabScreen(&host, QStringLiteral("toolbar_all_shown"));

        // In overflow the rightmost shown control has a separator before the button.
        toolbar.resize(130, 30);
        // The need is 60 + 80 = 140 against a width of 130. With 100 left beside the button, a
        // fits, but b would bring the total to 40 + 20 + 60 = 120. The control added first is the
        // one kept.
        QVERIFY(!b->isVisibleTo(&toolbar));
        QCOMPARE(a->geometry(), QRect(130 - 30 - 20 - 40, 5, 40, 20));
        QCOMPARE(toolbar.separators().size(), 1);
        QCOMPARE(menuTitles(toolbar), QStringList{QStringLiteral("B")});
        grabScreen(&host, QStringLiteral("toolbar_overflow"));

        // Removing lays out without it but leaves it where it was.
        toolbar.resize(300, 30);
        // Widening the toolbar again first puts b back in its place, so the rectangle saved here
        // is that of a laid out control.
        const QRect before = b->geometry();
        toolbar.removeControl(b);
        QCOMPARE(b->geometry(), before);
        QCOMPARE(a->geometry(), QRect(260, 5, 40, 20));
        // Adding one already listed only lays out again.
        toolbar.addControl(a);
        QCOMPARE(toolbar.controls().size(), 1);
    }

    void aViewThatIsNoControlCountsAsNothing()
    {
        Toolbar toolbar;
        toolbar.resize(100, 30);
        // Declared after the toolbar, so it is destroyed first and leaves its parent's child list.
        // The toolbar then does not try to delete an object that lives on the stack.
        QWidget plain(&toolbar);
        QVERIFY(!Toolbar::isAvailableControl(&plain));
        QCOMPARE(toolbar.widthOfControl(&plain), 0.0f);
    }
};

QTEST_MAIN(tst_Toolbar)
#include "tst_Toolbar.moc"
