#pragma once

#include <QString>

#include <functional>

class QWidget;

// The save dialogs of the report's exports (the tabs' CSV tables, the report as a PDF)
// and the opening of a written file, replaceable for tests.
namespace ReportExportDialogs {

// Answers the chosen path later, an empty one when the user cancels.
using SavePanel =
    std::function<void(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)>;
using FileOpener = std::function<void(const QString& path)>;

// An empty function brings the real one back.
void setSavePanel(SavePanel panel);
void setPdfSavePanel(SavePanel panel);
void setFileOpener(FileOpener opener);

// A CSV file's path.
void choosePath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen);
// A PDF file's path.
void choosePdfPath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen);
void openFile(const QString& path);

} // namespace ReportExportDialogs
