/*
 * Opens file dialogs, either without blocking through open() or waited for through the choose
 * functions, and gives them one shared starting place. A file chosen through open() or
 * chooseExistingFiles() updates lastFolder(), which startFolder() reads for the next dialog;
 * chooseFolder() reads it but does not update it. Each path calls
 * QtDialogSettings::keepOffTheDisk() first and installs the dialog texts before showing anything.
 */
#include "NamedFileDialog.h"

#include "FileDialogTexts.h"
#include "QtDialogSettings.h"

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
    // The remembered folder is checked at each call, since it may have been deleted or unmounted
    // since the last choice.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void open(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen,
          std::function<void()> cancelled)
{
    QtDialogSettings::keepOffTheDisk();
    dialog->setObjectName(name);
    FileDialogTexts::installOn(dialog);
    // The dialog deletes itself once closed, so it must be created with new and not be used by the
    // caller afterwards.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // A dialog made without a folder starts in the process's working folder.
    if (QDir(dialog->directory()) == QDir(QDir::currentPath()))
        dialog->setDirectory(startFolder());
    // With the dialog as context object, the connection and the captured callback go when the
    // dialog does.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [chosen = std::move(chosen)](const QString& path) {
        if (!path.isEmpty())
            lastFolder() = QFileInfo(path).absolutePath();
        chosen(path);
    });
    // An empty std::function throws when called, so it is not connected.
    if (cancelled)
        QObject::connect(dialog, &QDialog::rejected, dialog, std::move(cancelled));
    dialog->open();
    // Named once built.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            // For the name "export", the accepting button becomes "exportAccept" and any other
            // "exportReject".
            const bool accepts = buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
            button->setObjectName(name + (accepts ? QStringLiteral("Accept") : QStringLiteral("Reject")));
        }
    }
}

QStringList chooseExistingFiles(QWidget* parent, const QString& caption, const QString& filter, bool several)
{
    QtDialogSettings::keepOffTheDisk();
    QFileDialog dialog(parent, caption, startFolder(), filter);
    FileDialogTexts::installOn(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        lastFolder() = QFileInfo(files.constFirst()).absolutePath();
    return files;
}

QString chooseExistingFile(QWidget* parent, const QString& caption, const QString& filter)
{
    // value(0) gives an empty string for the empty list of a cancelled dialog, where first() would
    // not be allowed.
    return chooseExistingFiles(parent, caption, filter).value(0);
}

QString chooseFolder(QWidget* parent, const QString& caption, const QString& current)
{
    QtDialogSettings::keepOffTheDisk();
    QFileDialog dialog(parent, caption, current.isEmpty() ? startFolder() : current);
    FileDialogTexts::installOn(&dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace NamedFileDialog
