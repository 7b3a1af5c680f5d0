#include "ListsFileDialog.h"

#include "core/Strings.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QStandardPaths>

namespace ListsFileDialog {

namespace {

void show(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen)
{
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen = std::move(chosen)](const QString& path) { chosen(path); });
    dialog->open();
    // Named once built, so that a driven run finds them.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            const bool accepts = buttons->buttonRole(button) == QDialogButtonBox::AcceptRole;
            button->setObjectName(name + (accepts ? QStringLiteral("Accept") : QStringLiteral("Reject")));
        }
    }
}

} // namespace

void chooseImportFile(QWidget* parent, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcListContacts_File")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv *.txt)"));
    show(dialog, QStringLiteral("listImportFileDialog"), std::move(chosen));
}

void chooseExportFile(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcListContacts_Export")));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(proposedName);
    show(dialog, QStringLiteral("listExportFileDialog"), std::move(chosen));
}

} // namespace ListsFileDialog
