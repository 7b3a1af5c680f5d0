// A name longer than its room ends with "…" and shows whole in its tool tip, never
// clipped mid-letter; given room again, it reads whole.
#include "ui/kit/ElidedTextButton.h"
#include "ui/kit/ShownTexts.h"

#include <QTest>

#include <memory>

class ElidedTextButtonTest : public QObject
{
    Q_OBJECT

private slots:
    void aNameFitsItsRoomOrEndsWithAnEllipsis_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("a short name") << QStringLiteral("Clients") << 300 << false;
        QTest::newRow("a name of 300 characters")
            << QString(QStringLiteral("Salon de printemps ")).repeated(16).left(300) << 300 << true;
        QTest::newRow("a name without spaces") << QString(120, u'x') << 150 << true;
    }
    void aNameFitsItsRoomOrEndsWithAnEllipsis()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, shortened);
        auto window = std::make_unique<QWidget>();
        window->resize(width + 20, 60);
        auto* button = new ElidedTextButton(name, window.get());
        button->setFlat(true);
        button->setGeometry(10, 10, width, 30);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(button->fullText(), name);
        QCOMPARE(button->text().endsWith(u'…'), shortened);
        QCOMPARE(button->toolTip(), shortened ? name : QString());
        if (!shortened)
            QCOMPARE(button->text(), name);
        // What the reading of a window calls cut, it does not.
        const QList<ShownTextFault> faults = shownTextFaults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.isEmpty() ? QString() : faults.first().why));

        // Wide enough again, it reads whole.
        window->resize(4000, 60);
        button->resize(3900, 30);
        QCOMPARE(button->text(), name);
        QVERIFY(button->toolTip().isEmpty());
    }

    // The same name in a plain push button is clipped without a sign: the reading says so.
    void aPlainButtonClipsWhatThisOneShortens()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(320, 60);
        auto* plain = new QPushButton(QString(QStringLiteral("Salon de printemps ")).repeated(10), window.get());
        plain->setGeometry(10, 10, 300, 30);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QList<ShownTextFault> faults = shownTextFaults(window.get());
        QCOMPARE(faults.size(), 1);
        QVERIFY(faults.first().why.startsWith(QStringLiteral("cut")));
    }
};

QTEST_MAIN(ElidedTextButtonTest)
#include "tst_ElidedTextButton.moc"
