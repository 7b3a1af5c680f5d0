// The section expand button: its arrow by state, stretched over the button, toggled by a
// click; and the section header cell that keeps the arrow's state in its section row and
// reports when the section opens.
#include "ScreenGrab.h"

#include "lists/ListContactEntity.h"
#include "ui/lists/DRSectionButton.h"
#include "ui/lists/ListsSectionTableCellView.h"
#include "ui/widgets/SelectAllButton.h"

#include <QTest>

namespace {

// The columns in which the button's picture holds any drawn pixel.
std::pair<int, int> drawnColumns(const QImage& image)
{
    int first = image.width();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 200) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

class RecordingDelegate : public ListsSectionTableCellViewDelegate
{
public:
    QList<bool> opens;
    int selects = 0;
    void actionExpandCategory(ListsSectionTableCellView*, bool open) override { opens.append(open); }
    void actionSelectAllContentSection(ListsSectionTableCellView*) override { ++selects; }
};

} // namespace

class tst_SectionExpandButton : public QObject
{
    Q_OBJECT

private slots:
    void theArrowFollowsTheStateAndFillsTheButton()
    {
        QWidget window;
        window.resize(200, 60);
        window.setStyleSheet(QStringLiteral("background: white;"));
        DRSectionButton button(&window);
        button.setFrame(QRectF(10, 10, 20, 20));
        button.setState(true);
        DRSectionButton wide(&window);
        wide.setFrame(QRectF(60, 10, 120, 20));
        wide.setState(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(DRSectionButtonCell::imageNameForState(button.state()), QStringLiteral("arrowExpandClose.png"));

        // A click switches it off: the open arrow is drawn.
        const QImage before = button.grab().toImage();
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(!button.state());
        QCOMPARE(DRSectionButtonCell::imageNameForState(button.state()), QStringLiteral("arrowExpandOpen.png"));
        QVERIFY(button.grab().toImage() != before);

        // Stretched over the whole frame, whatever its size.
        for (DRSectionButton* shown : {&button, &wide}) {
            const QImage image = shown->grab().toImage();
            const auto [first, last] = drawnColumns(image);
            QVERIFY2(first <= image.width() / 4 && last >= image.width() * 3 / 4 - 1,
                     qPrintable(QStringLiteral("%1..%2 of %3").arg(first).arg(last).arg(image.width())));
        }
        QVERIFY(!grabScreen(&window, QStringLiteral("section_expand_button")).isEmpty());
    }

    void theSectionCellKeepsTheStateAndReportsOpening()
    {
        ListsSectionTableCellView cell;
        RecordingDelegate delegate;
        cell.setDelegate(&delegate);
        auto section = std::make_shared<ListContactEntity>(QVariantMap());
        cell.setSectionContact(section);
        cell.resize(300, 30);
        cell.show();
        QCOMPARE(cell.openSectionButton()->frame(), QRectF(30, 5, 20, 20));
        QVERIFY(section->stateOpeningButton);

        // A click turns the arrow off: the section opens.
        QTest::mouseClick(cell.openSectionButton(), Qt::LeftButton);
        QCOMPARE(delegate.opens, QList<bool>{true});
        QVERIFY(!section->stateOpeningButton);
        QTest::mouseClick(cell.openSectionButton(), Qt::LeftButton);
        QCOMPARE(delegate.opens, (QList<bool>{true, false}));
        QVERIFY(section->stateOpeningButton);

        // Without a click: an open arrow is switched off and reported; an off one is left.
        cell.actionExpandCategory();
        QCOMPARE(delegate.opens.size(), 3);
        QVERIFY(delegate.opens.last());
        QVERIFY(!section->stateOpeningButton);
        cell.actionExpandCategory();
        QCOMPARE(delegate.opens.size(), 3);

        section->stateOpeningButton = true;
        cell.refreshStateOpeningButton();
        QVERIFY(cell.openSectionButton()->state());
        cell.refreshWithWidth(120);
        QCOMPARE(cell.openSectionButton()->frame(), QRectF(130, 5, 20, 20));
        QTest::mouseClick(cell.selectAllButton(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(delegate.selects, 1);
    }
};

QTEST_MAIN(tst_SectionExpandButton)
#include "tst_SectionExpandButton.moc"
