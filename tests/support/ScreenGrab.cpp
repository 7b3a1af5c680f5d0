/*
 * Renders a widget into a PNG file, creating the folder first; a null widget or a failed save
 * gives an empty path.
 */
#include "ScreenGrab.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString grabScreen(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens"));
    if (!widget || !QDir().mkpath(folder))
        return {};
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}
