// The credit slider: where its marks stand, which step a point of the bar chooses, and
// that a drag tells each change of step once.
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "ui/shop/CreditsSliderView.h"

#include <QTest>

namespace {

// Builds steps whose uid is the index plus one, so the uids told by the slider can be read back as
// steps. Monthly credits grow by 5,000 a step: four steps end at 20,000 and six at 30,000. Only
// the last step is the largest.
QList<CreditsPack> packs(int count)
{
    QList<CreditsPack> made;
    for (int i = 0; i < count; ++i) {
        CreditsPack pack;
        pack.isMax = i == count - 1;
        pack.inAppShopItem.uid = i + 1;
        InAppShopPack& month = pack.inAppShopItem.month.emplace();
        month.credits = 5000.0 * (i + 1);
        // The same English label goes on each step and for any count. The label test expects "30
        // 000 et plus" for six steps, so the text shown has to come from the credits and not from
        // this label.
        month.label = QStringLiteral("20 000 and more");
        InAppShopPack& year = pack.inAppShopItem.year.emplace();
        year.credits = 60000.0 * (i + 1);
        year.label = QStringLiteral("240 000 and more");
        made.append(pack);
    }
    return made;
}

} // namespace

// The static position functions are tested with plain numbers first, then a slider 454 points wide
// is driven with the mouse. That width leaves 400 points for the steps after the offset of 27.
class tst_PackSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    // Mark i of n stands at 27 + 400 × (i + 1) / n. With four steps that is 127, 227, 327 and 427;
    // a single step falls on the last position, 427.
    void marksStandOneStepRightOfTheLeftEndAndTheLastAtTheRight()
    {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(CreditsSliderView::xForItemIndex(i, 4, 454.f), float(127 + 100 * i));
        QCOMPARE(CreditsSliderView::xForItemIndex(0, 1, 454.f), 427.f);
        // Truncated, not rounded: (1 × 400 / 3) + 27 = 160.33.
        QCOMPARE(CreditsSliderView::xForItemIndex(0, 3, 454.f), 160.f);
        CreditsSliderView slider(packs(4));
        slider.resize(454, 90);
        // The bar leaves 20 points on each side, 454 - 40 = 414, and its top is at 90 - 42 - 9 =
        // 39.
        QCOMPARE(slider.sliderRect(), QRectF(20, 90 - 42 - 9, 414, 9));
    }

    // The two ties do not go the same way. 177 lies midway between 127 and 227 and chooses the
    // left step, while 377 lies midway between 327 and 427 and chooses the last one. Points beyond
    // the marks take the end steps, and an empty slider gives -1.
    void aPointChoosesTheNearestStep_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("left of the first mark") << 4 << 0.f << 0;
        QTest::newRow("on the second mark") << 4 << 227.f << 1;
        QTest::newRow("midway between the first two") << 4 << 177.f << 0;
        QTest::newRow("just past midway") << 4 << 177.5f << 1;
        QTest::newRow("midway between the last two") << 4 << 377.f << 3;
        QTest::newRow("right of the last mark") << 4 << 900.f << 3;
        QTest::newRow("one step") << 1 << 0.f << 0;
        QTest::newRow("no step") << 0 << 100.f << -1;
    }
    void aPointChoosesTheNearestStep()
    {
        QFETCH(int, count);
        QFETCH(float, x);
        QFETCH(int, expected);
        QCOMPARE(CreditsSliderView::nearestIndex(x, count, 454.f), expected);
    }

    void aDragTellsEachChangeOnce()
    {
        TemporaryHome home;
        CreditsSliderView slider(packs(4));
        slider.resize(454, 90);
        slider.show();
        // The window has to be on screen before mouse events are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        QCOMPARE(slider.selectedIndex(), 0);
        QList<qint64> told;
        slider.setSelectedHandler([&told](const CreditsPack& pack) { told.append(pack.inAppShopItem.uid); });
        // The press lands on the first mark, which is already chosen, so the handler must stay
        // silent.
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(127, 45));
        QCOMPARE(told.size(), 0); // already chosen
        // Back and forth across the second mark, with several moves on each side.
        for (int x : {150, 170, 200, 230, 260, 200, 160, 140, 240, 250})
            QTest::mouseMove(&slider, QPoint(x, 45));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(250, 45));
        // The border between the first two steps is at 177. 150 and 170 stay on the first, 200
        // crosses to uid 2, 160 goes back to uid 1 and 240 returns to uid 2. The other moves stay
        // on their side, below the next border at 277, and tell nothing.
        QCOMPARE(told, QList<qint64>({2, 1, 2}));
        QCOMPARE(slider.selectedPack()->inAppShopItem.uid, 2);
        // 440 is right of the last mark at 427, so the click chooses the last step, uid 4.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(440, 45));
        QCOMPARE(told.last(), 4);
        QVERIFY(slider.selectedPack()->isMax);
        slider.setSelectedIndex(1);
        QVERIFY(!grabScreen(&slider, QStringLiteral("pack_slider_4")).isEmpty());
    }

    // Whichever step is chosen (its label bold), in either language, at the popin's width:
    // no label over another, each inside the view, the largest step's in the interface's
    // language.
    void labelsNeverPrintOverEachOther_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("lastMonthly");
        QTest::newRow("English, four steps") << "en" << 4 << "20,000 and more";
        // French groups thousands with a no-break space, U+00A0. A plain space in the expected
        // text would not compare equal.
        QTest::newRow("French, four steps") << "fr" << 4 << QString::fromUtf8("20\u00a0000 et plus");
        QTest::newRow("French, six steps") << "fr" << 6 << QString::fromUtf8("30\u00a0000 et plus");
    }

    void labelsNeverPrintOverEachOther()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(QString, lastMonthly);
        Strings::setLanguage(language);
        CreditsSliderView slider(packs(count));
        slider.resize(454, 90);
        QCOMPARE(slider.label(count - 1, false), lastMonthly);
        // The chosen label is bold and therefore wider, so each step is chosen in turn: a pair
        // that fits in one state might touch in another.
        for (int chosen = 0; chosen < count; ++chosen) {
            slider.setSelectedIndex(chosen);
            for (const bool annual : {false, true}) {
                const QList<QRectF> rects = slider.labelRects(annual);
                // There is one rectangle per step, which the loop relies on when it uses the same
                // index for rectangles and labels.
                QCOMPARE(rects.size(), count);
                for (int i = 0; i < count; ++i) {
                    QVERIFY2(QRectF(slider.rect()).contains(rects[i]), qPrintable(slider.label(i, annual)));
                    // Labels run from left to right and may touch, but not overlap. The first has
                    // no left neighbour to compare with.
                    if (i > 0)
                        QVERIFY2(rects[i - 1].right() <= rects[i].left(),
                                 qPrintable(slider.label(i - 1, annual) + " / " + slider.label(i, annual)));
                }
            }
        }
        slider.setSelectedIndex(count - 1);
        QVERIFY(!grabScreen(&slider, QStringLiteral("pack_slider_%1_%2").arg(language).arg(count)).isEmpty());
        Strings::setLanguage(QStringLiteral("en"));
    }

    // With an empty list the index is -1 and there is no chosen pack, so a caller has to test
    // selectedPack() before using it. A click and a repaint must leave that state as it is.
    void withoutStepsNothingIsChosen()
    {
        CreditsSliderView slider({});
        slider.resize(454, 90);
        QCOMPARE(slider.selectedIndex(), -1);
        QVERIFY(!slider.selectedPack());
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(200, 45));
        QCOMPARE(slider.selectedIndex(), -1);
        QVERIFY(!slider.grab().isNull()); // draws without a step
    }
};

QTEST_MAIN(tst_PackSlider)
#include "tst_PackSlider.moc"
