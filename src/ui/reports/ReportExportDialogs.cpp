#include "ReportExportDialogs.h"

#include "core/Strings.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace ReportExportDialogs {

namespace {

void realSavePanel(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent, Strings::text(QStringLiteral("UcStatSingleTechnology_Export")));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(proposedName);
    // Not blocking the window: the path comes once the user confirms.
    NamedFileDialog::open(dialog, QStringLiteral("reportExportFileDialog"), std::move(chosen));
}

void realFileOpener(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

SavePanel& savePanel()
{
    static SavePanel panel = realSavePanel;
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
    savePanel() = panel ? std::move(panel) : SavePanel(realSavePanel);
}

void setFileOpener(FileOpener opener)
{
    fileOpener() = opener ? std::move(opener) : FileOpener(realFileOpener);
}

void choosePath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)
{
    savePanel()(parent, proposedName, std::move(chosen));
}

void openFile(const QString& path)
{
    fileOpener()(path);
}

} // namespace ReportExportDialogs
