// iconrender: draws the application's scalable icon at the sizes of the hicolor icon theme,
// one PNG a size, into the output folder (<size>x<size>/apps/tarvonel.png).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

// Renders one SVG file into square transparent images of eight sizes and saves each as a PNG in
// its own folder, returning 2 for a wrong call and 1 for an unreadable icon or a failed write.
int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when built; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: iconrender <icon.svg> <output folder>\n";
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        QTextStream(stderr) << "iconrender: cannot read " << arguments.at(1) << '\n';
        return 1;
    }
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 512}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Drawing must be finished before the image is saved.
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(2)).arg(side);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/tarvonel.png"))) {
            QTextStream(stderr) << "iconrender: cannot write into " << folder << '\n';
            return 1;
        }
    }
    return 0;
}
