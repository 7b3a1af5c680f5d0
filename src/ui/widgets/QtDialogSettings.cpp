#include "QtDialogSettings.h"

#include "core/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <mutex>

namespace QtDialogSettings {

void keepOffTheDisk()
{
    static std::once_flag done;
    std::call_once(done, [] {
        // Qt's user settings ("QtProject.conf" in this folder) land on a folder of that
        // name: a file that cannot be opened, which Qt neither reads nor writes. The
        // application's own settings name their file and are not concerned.
        const QString folder = QFileInfo(UserDefaults::filePath()).absolutePath() + QStringLiteral("/qt-dialogs");
        if (!QDir().mkpath(folder + QStringLiteral("/QtProject.conf")))
            return;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    });
}

} // namespace QtDialogSettings
