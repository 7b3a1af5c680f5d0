// The sign-in and account windows' check boxes show the kit's check image once checked,
// read without asking every image plugin: a style sheet's image would load all their
// libraries before the first window.
#include "ScreenGrab.h"

#include "ui/kit/KitImages.h"
#include "ui/shell/login/SplashStyle.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QTest>

namespace {

bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return !maps.open(QIODevice::ReadOnly) || maps.readAll().contains("/imageformats/");
}

} // namespace

class tst_SplashCheckBox : public QObject
{
    Q_OBJECT

private slots:
    void aCheckedBoxShowsTheCheckImage()
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        QCheckBox* unchecked = SplashStyle::checkBox(QStringLiteral("Stay signed in"), &window);
        QCheckBox* checked = SplashStyle::checkBox(QStringLiteral("Rester connecté"), &window);
        checked->setChecked(true);
        layout->addWidget(unchecked);
        layout->addWidget(checked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage mark = KitImages::imageNamed(QStringLiteral("checkboxChecked"));
        QVERIFY(!mark.isNull());
        // The check image's middle at the middle of the box's square.
        const QImage drawn = checked->grab().toImage();
        const QPoint middle(8, drawn.height() / 2);
        QCOMPARE(drawn.pixelColor(middle).rgb(), mark.pixelColor(7, 7).rgb());
        QVERIFY(unchecked->grab().toImage().pixelColor(middle) != drawn.pixelColor(middle));
        QVERIFY2(!imagePluginLoaded(), "an image plugin was loaded to draw a check box");
        // Saving the picture may load them: after the check.
        grabScreen(&window, QStringLiteral("splash_check_boxes"));
    }
};

QTEST_MAIN(tst_SplashCheckBox)
#include "tst_SplashCheckBox.moc"
