/*
 * Builds the three file dialogs of the contacts screen. Each function creates a dialog under the
 * given parent, sets its mode and filters, and hands it to NamedFileDialog::open with an object
 * name of its own and the caller's callback. The functions return no path: the answer comes
 * through the callback.
 */
#include "ListsFileDialog.h"

#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace ListsFileDialog {

void chooseImportFile(QWidget* parent, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcListContacts_File")));
    // One file, which must already exist.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Address books are read too, as on the recipients page.
    dialog->setNameFilters(
        {QStringLiteral("CSV, vCard (*.csv *.txt *.vcf)"), QStringLiteral("CSV (*.csv *.txt)"),
         Strings::text(QStringLiteral("UcCampRecipients_AddressBookFilter")) + QStringLiteral(" (*.vcf)")});
    NamedFileDialog::open(dialog, QStringLiteral("listImportFileDialog"), std::move(chosen));
}

void chooseAddressBookFile(QWidget* parent, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcCampRecipients_AddressBookFilter")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(Strings::text(QStringLiteral("UcCampRecipients_AddressBookFilter")) +
                          QStringLiteral(" (*.vcf)"));
    NamedFileDialog::open(dialog, QStringLiteral("listAddressBookFileDialog"), std::move(chosen));
}

void chooseExportFile(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcListContacts_Export")));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, as a new export needs.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    // A name typed without an extension gets this one: "contacts" becomes "contacts.csv".
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Selected after the directory is set, so a bare file name is proposed inside the documents
    // folder.
    dialog->selectFile(proposedName);
    NamedFileDialog::open(dialog, QStringLiteral("listExportFileDialog"), std::move(chosen));
}

} // namespace ListsFileDialog
