// A row of controls too narrow for them: the buttons that may leave go to its "More"
// menu by rank, the menu acts as they do, and the controls left show whole.
#include "ui/kit/OverflowRow.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Order in the row and order of leaving differ on purpose: first, second and third are added in
// that order but carry ranks 1, 3 and 2, so second leaves first, then third, then first. The line
// edit is added without a rank and is expected to stay at any width tried here.
class OverflowRowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // The row is a child of m_window and goes with it, so these raw pointers hold good from init()
    // to cleanup() and must not be used outside a test.
    OverflowRow* m_row = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_second = nullptr;
    QPushButton* m_third = nullptr;
    QLineEdit* m_search = nullptr;

    static QStringList names(const QList<QAbstractButton*>& buttons)
    {
        QStringList found;
        for (const QAbstractButton* button : buttons)
            found << button->objectName();
        return found;
    }
    // The object name is what names() reads back for the comparisons, while the longer text gives
    // the button a width of its own and is what the menu's entries are compared with.
    QPushButton* button(const QString& name, int rank)
    {
        auto* made = new QPushButton(QStringLiteral("The %1 action").arg(name));
        made->setObjectName(name);
        m_row->add(made, rank);
        return made;
    }
    int widthOfAll() const { return m_row->sizeHint().width(); }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_row = new OverflowRow(m_window.get());
        m_first = button(QStringLiteral("first"), 1);
        m_second = button(QStringLiteral("second"), 3);
        m_third = button(QStringLiteral("third"), 2);
        m_row->addStretch();
        m_search = new QLineEdit;
        // A line edit can shrink, so this minimum, and not its size hint, is the width the
        // narrowing test asks of it.
        m_search->setMinimumWidth(120);
        m_row->add(m_search);
        m_window->resize(1200, 60);
        m_window->show();
        // isVisible() is true only when the parents are shown too, so the window must be up before
        // any test asks. A failure here makes Qt Test skip the test function.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void theButtonsLeaveByRankAsTheRowNarrows()
    {
        const int all = widthOfAll();
        const int more = m_row->moreButton()->sizeHint().width();
        const int step = m_second->sizeHint().width();
        // Widths are built from measured hints, so the cases hold under any font. Say all is 500,
        // second is 100 wide and the menu button 40, leaving gaps aside: at 499 dropping second
        // leaves 400 + 40, which fits; at 500 - 100 + 20 = 420 the same 440 does not fit, so third
        // must go as well.
        const struct
        {
            const char* name;
            int width;
            QStringList leaving;
        } cases[] = {
            {"room for all", all, {}},
            {"a point short", all - 1, {QStringLiteral("second")}},
            {"the highest rank gone, room for the menu",
             all - step + more / 2,
             {QStringLiteral("second"), QStringLiteral("third")}},
            {"only what never leaves",
             m_row->minimumSizeHint().width(),
             {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}},
        };
        for (const auto& test : cases) {
            // The row sits in no layout, so the width given here stays until the next case.
            m_row->setGeometry(0, 0, test.width, 40);
            QStringList expected = test.leaving;
            // The menu lists them in the row's order.
            std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
                const QStringList order{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")};
                return order.indexOf(a) < order.indexOf(b);
            });
            QCOMPARE(names(m_row->overflowed()), expected);
            // The menu button takes room only when something has left; at the full width it must
            // be hidden, or the row would not fit.
            QCOMPARE(m_row->moreButton()->isVisible(), !expected.isEmpty());
            QVERIFY2(m_search->isVisible(), test.name);
            // What stays is whole and inside the row, and nothing overlaps.
            QList<QWidget*> shown;
            for (QWidget* widget :
                 {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_second), static_cast<QWidget*>(m_third),
                  static_cast<QWidget*>(m_search), static_cast<QWidget*>(m_row->moreButton())}) {
                if (!widget->isVisible())
                    continue;
                // A button has to keep its whole size hint, since less would cut its text; the
                // search field only its minimum of 120.
                const int wanted =
                    qobject_cast<QLineEdit*>(widget) ? widget->minimumWidth() : widget->sizeHint().width();
                QVERIFY2(widget->width() >= wanted, test.name);
                QVERIFY2(m_row->rect().contains(widget->geometry()), test.name);
                // Each widget is compared with those already accepted, which covers every pair
                // once.
                for (const QWidget* other : std::as_const(shown))
                    QVERIFY2(!other->geometry().intersects(widget->geometry()), test.name);
                shown << widget;
            }
        }
    }

    void theMenuActsAsTheButtonsItHolds()
    {
        // At its minimum width the row holds all three buttons in the menu, so entry 0 is first, 1
        // is second and 2 is third.
        m_row->setGeometry(0, 0, m_row->minimumSizeHint().width(), 40);
        m_third->setEnabled(false);
        QSignalSpy clicked(m_second, &QPushButton::clicked);
        QMenu* menu = m_row->moreButton()->menu();
        QVERIFY(menu);
        // Stands in for opening the menu, which would need a popup. The entries are read only
        // after this signal, so a state changed just before, like third being disabled, must show
        // in them.
        emit menu->aboutToShow();
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{m_first->text(), m_second->text(), m_third->text()}));
        QVERIFY(!menu->actions().at(2)->isEnabled());
        menu->actions().at(1)->trigger();
        QCOMPARE(clicked.count(), 1);
    }

    void aButtonItsOwnerHidesStaysHiddenAndOutOfTheMenu()
    {
        m_row->setShown(m_second, false);
        // At full width nothing overflows, so second can only be hidden because its owner asked
        // for it.
        m_row->setGeometry(0, 0, widthOfAll(), 40);
        QVERIFY(m_row->overflowed().isEmpty());
        QVERIFY(m_second->isHidden());
        m_row->setGeometry(0, 0, m_row->minimumSizeHint().width(), 40);
        QCOMPARE(names(m_row->overflowed()), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        QVERIFY(m_second->isHidden());
        // No setGeometry() follows: the row must lay itself out within this call, and as it is
        // still at its old narrow width, second goes straight to the menu.
        m_row->setShown(m_second, true);
        QCOMPARE(names(m_row->overflowed()),
                 (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    }

    void aLongerTextLaysTheRowOutAgain()
    {
        m_row->setGeometry(0, 0, widthOfAll() + 4, 40);
        QVERIFY(m_row->overflowed().isEmpty());
        // The 4 spare points cannot hold the added words. Nobody sets the geometry again, so the
        // row has to notice the new size hint itself; that may come through a posted event, which
        // is why the next check retries.
        m_first->setText(m_first->text() + QStringLiteral(" with a much longer text"));
        // The highest rank leaves first; the lowest stays, whole.
        QTRY_VERIFY(names(m_row->overflowed()).contains(QStringLiteral("second")));
        QVERIFY(m_first->isVisible());
        QVERIFY(m_first->width() >= m_first->sizeHint().width());
    }
};

QTEST_MAIN(OverflowRowTest)
#include "tst_OverflowRow.moc"
