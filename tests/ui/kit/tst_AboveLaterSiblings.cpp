// A link kept at a screen's corner stays above the pages the screen makes after it, on
// each screen it moves to: nothing is painted over its caption.
#include "ui/kit/AboveLaterSiblings.h"
#include "ui/kit/ShownTexts.h"

#include <QLabel>
#include <QTest>

#include <memory>

class AboveLaterSiblingsTest : public QObject
{
    Q_OBJECT

    // A screen whose page, made after the link, reaches under the link's corner.
    static QWidget* pageOver(QWidget* screen)
    {
        auto* page = new QWidget(screen);
        page->setAutoFillBackground(true);
        page->setGeometry(0, 0, screen->width(), screen->height() - 8);
        page->show();
        return page;
    }

private slots:
    void theLinkStaysAboveLaterPagesOnEveryScreen()
    {
        QWidget window;
        window.resize(400, 300);
        auto* first = new QWidget(&window);
        first->setGeometry(window.rect());
        auto* second = new QWidget(&window);
        second->setGeometry(window.rect());
        second->hide();
        auto* link = new QLabel(QStringLiteral("Support"), first);
        link->setObjectName(QStringLiteral("supportLink"));
        link->setGeometry(300, 280, 80, 20);
        new AboveLaterSiblings(link);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct
        {
            const char* name;
            QWidget* screen;
        } screens[] = {{"first screen", first}, {"second screen", second}};
        for (const auto& step : screens) {
            if (link->parentWidget() != step.screen) {
                first->hide();
                link->setParent(step.screen);
                link->show();
                step.screen->show();
            }
            QWidget* page = pageOver(step.screen);
            QTRY_COMPARE(step.screen->children().last(), link);
            const QList<ShownTextFault> faults = shownTextFaults(&window);
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step.name), faults.value(0).why)));
            QVERIFY(page->isVisible());
        }
    }
};

QTEST_MAIN(AboveLaterSiblingsTest)
#include "tst_AboveLaterSiblings.moc"
