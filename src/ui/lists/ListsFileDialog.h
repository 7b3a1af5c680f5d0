#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the contacts screen, shown without blocking the window: the file
// to import (csv, txt or a vCard address book), the address book alone, and the file to
// write an export to (csv). `chosen` gets the
// path once the user confirms; cancelling calls nothing.
namespace ListsFileDialog {

void chooseImportFile(QWidget* parent, std::function<void(const QString&)> chosen);
void chooseAddressBookFile(QWidget* parent, std::function<void(const QString&)> chosen);
void chooseExportFile(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen);

} // namespace ListsFileDialog
