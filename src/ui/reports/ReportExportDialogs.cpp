/*
 * Asks the user where to save an export and opens the finished file, each through a function held
 * in a static that can be swapped. choosePath, choosePdfPath and openFile call whichever function
 * is current, and the setters replace it for later calls. The real panels share one non-blocking
 * dialog, so the path arrives through a callback after the call has returned.
 */
#include "ReportExportDialogs.h"

#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace ReportExportDialogs {

namespace {

// The dialog of every export, told apart by its title and the kind of file it saves.
void showSavePanel(QWidget* parent, const QString& title, const QString& filter, const QString& suffix,
                   const QString& proposedName, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(filter);
    // Completes a name typed without an extension: "june" saved as CSV comes back as "june.csv".
    dialog->setDefaultSuffix(suffix);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(proposedName);
    // Not blocking the window: the path comes once the user confirms, an empty one when
    // the user cancels (an export waiting for it can then end).
    const auto answer = std::make_shared<std::function<void(const QString&)>>(std::move(chosen));
    // Both handlers share one callback through the pointer; moving it into the first would leave
    // the cancel handler empty. It must hold a function, as it is called unchecked.
    NamedFileDialog::open(
        dialog, QStringLiteral("reportExportFileDialog"), [answer](const QString& path) { (*answer)(path); },
        [answer] { (*answer)(QString()); });
}

void realSavePanel(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    showSavePanel(parent, Strings::text(QStringLiteral("UcStatSingleTechnology_Export")), QStringLiteral("CSV (*.csv)"),
                  QStringLiteral("csv"), proposedName, std::move(chosen));
}

void realPdfSavePanel(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    showSavePanel(parent, Strings::text(QStringLiteral("UcStatExportEmailPdf_Title")), QStringLiteral("PDF (*.pdf)"),
                  QStringLiteral("pdf"), proposedName, std::move(chosen));
}

void realFileOpener(const QString& path)
{
    // The path is converted as a local file, so characters such as "#" stay part of the name
    // instead of being parsed as URL syntax.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Returned by reference so that setSavePanel can assign to it; the static is built on first use,
// whatever the initialisation order of other files.
SavePanel& savePanel()
{
    static SavePanel panel = realSavePanel;
    return panel;
}

SavePanel& pdfSavePanel()
{
    static SavePanel panel = realPdfSavePanel;
    return panel;
}

FileOpener& fileOpener()
{
    static FileOpener opener = realFileOpener;
    return opener;
}

} // namespace

void setSavePanel(SavePanel panel)
{
    // The stored function is thus never empty, and choosePath can call it without a check.
    savePanel() = panel ? std::move(panel) : SavePanel(realSavePanel);
}

void setPdfSavePanel(SavePanel panel)
{
    pdfSavePanel() = panel ? std::move(panel) : SavePanel(realPdfSavePanel);
}

void setFileOpener(FileOpener opener)
{
    fileOpener() = opener ? std::move(opener) : FileOpener(realFileOpener);
}

void choosePath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    savePanel()(parent, proposedName, std::move(chosen));
}

void choosePdfPath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    pdfSavePanel()(parent, proposedName, std::move(chosen));
}

void openFile(const QString& path)
{
    fileOpener()(path);
}

} // namespace ReportExportDialogs
