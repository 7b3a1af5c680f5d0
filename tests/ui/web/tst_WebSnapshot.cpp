#include "ScreenGrab.h"
#include "TemporaryHome.h"
#include "ui/web/WebSnapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

namespace {

QString message(int height)
{
    return QStringLiteral("<html><body style=\"margin:0\"><div style=\"width:600px;height:%1px;"
                          "background:linear-gradient(#3060c0,#f0a020)\">Hello</div></body></html>")
        .arg(height);
}

struct Shot
{
    QSize capture;
    QSize thumbnail;
};

// Every callback of one snapshot, once it has finished rendering.
QList<Shot> render(int height, QImage* last = nullptr)
{
    QList<Shot> shots;
    WebSnapshot::snapshotFromHtml(message(height), QUrl(QStringLiteral("about:blank")),
                                  [&](const QImage& capture, const QImage& thumbnail) {
                                      shots.append({capture.size(), thumbnail.size()});
                                      if (last)
                                          *last = capture;
                                  });
    [] { QTRY_COMPARE_WITH_TIMEOUT(WebSnapshot::activeCount(), 0, 60000); }();
    return shots;
}

void look(const QImage& image, const QString& name)
{
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image));
    label.resize(image.size());
    grabScreen(&label, name);
}

} // namespace

class WebSnapshotTest : public QObject
{
    Q_OBJECT

private slots:
    void shortMessageIsCapturedAgainAtItsThumbnailHeight()
    {
        QImage capture;
        const QList<Shot> shots = render(300, &capture);
        QCOMPARE(shots.size(), 2);
        QCOMPARE(shots[0].capture, QSize(600, 300));
        QCOMPARE(shots[0].thumbnail, QSize(200, 260));
        QCOMPARE(shots[1].capture, QSize(600, 780));
        QCOMPARE(shots[1].thumbnail, QSize(200, 260));
        QVERIFY(capture.pixelColor(300, 290).blue() < 100); // the message's orange end
        QCOMPARE(capture.pixelColor(300, 700), QColor(Qt::white));
        look(capture, QStringLiteral("WebSnapshot-short"));
    }

    void tallMessageIsCapturedOnceAndWhole()
    {
        // Taller than the view shows at once: the capture is put together from parts of the
        // page, the last one overlapping the one before. The gradient's red grows row by row,
        // so a part that lands elsewhere, is missing or is taken twice breaks its steady rise.
        constexpr int height = 3000;
        QImage capture;
        const QList<Shot> shots = render(height, &capture);
        QCOMPARE(shots.size(), 1);
        QCOMPARE(shots[0].capture, QSize(600, height));
        QCOMPARE(shots[0].thumbnail, QSize(200, 260));
        for (int y = 5; y < height; y += 25) {
            const int expected = 0x30 + (0xf0 - 0x30) * y / height;
            const int red = capture.pixelColor(300, y).red();
            if (std::abs(red - expected) > 2)
                QFAIL(qPrintable(QStringLiteral("row %1: red %2 instead of about %3").arg(y).arg(red).arg(expected)));
        }
        look(capture, QStringLiteral("WebSnapshot-tall"));
    }

    void filesAreWrittenAndReplaced()
    {
        TemporaryHome home;
        const QString preview = home.path() + QStringLiteral("/Full.png");
        const QString thumbnail = home.path() + QStringLiteral("/Thumbnail.png");
        QFile old(preview);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QSignalSpy finished(
            WebSnapshot::snapshotFromHtml(message(2000), QUrl::fromLocalFile(home.path() + u'/'), preview, thumbnail),
            &WebSnapshot::finished);
        // The files are there once the snapshot says it is over, not before.
        QVERIFY(!finished.isEmpty() || finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(QImage(preview).size(), QSize(600, 2000));
        QCOMPARE(QImage(thumbnail).size(), QSize(200, 260));
        QTRY_COMPARE_WITH_TIMEOUT(WebSnapshot::activeCount(), 0, 60000);
    }

    void aFileThatCannotBeWrittenIsReportedAndTheOtherStillWritten()
    {
        TemporaryHome home;
        // A folder path through a plain file: no user, root included, can write there.
        QFile blocker(home.path() + QStringLiteral("/plain"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString preview = home.path() + QStringLiteral("/plain/Full.png");
        const QString thumbnail = home.path() + QStringLiteral("/Thumbnail.png");
        QSignalSpy finished(
            WebSnapshot::snapshotFromHtml(message(2000), QUrl::fromLocalFile(home.path() + u'/'), preview, thumbnail),
            &WebSnapshot::finished);
        QVERIFY(!finished.isEmpty() || finished.wait(60000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(!QFileInfo::exists(preview));
        QCOMPARE(QImage(thumbnail).size(), QSize(200, 260));
    }
};

QTEST_MAIN(WebSnapshotTest)
#include "tst_WebSnapshot.moc"
