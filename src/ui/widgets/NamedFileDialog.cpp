#include "NamedFileDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace NamedFileDialog {

namespace {

// GUI thread only, as the dialogs.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString startFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void open(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen,
          std::function<void()> cancelled)
{
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // A dialog made without a folder starts in the process's working folder.
    if (QDir(dialog->directory()) == QDir(QDir::currentPath()))
        dialog->setDirectory(startFolder());
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& path) {
        if (!path.isEmpty())
            lastFolder() = QFileInfo(path).absolutePath();
        chosen(path);
    });
    if (cancelled)
        QObject::connect(dialog, &QDialog::rejected, dialog, std::move(cancelled));
    dialog->open();
    // Named once built.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            const bool accepts = buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
            button->setObjectName(name + (accepts ? QStringLiteral("Accept") : QStringLiteral("Reject")));
        }
    }
}

} // namespace NamedFileDialog
