#pragma once

#include <QString>

#include <functional>

class QWidget;

// The save dialog of the report tabs' CSV exports and the opening of a written file,
// replaceable for tests.
namespace ReportExportDialogs {

// Answers the chosen path later, or never when the user cancels.
using SavePanel =
    std::function<void(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen)>;
using FileOpener = std::function<void(const QString& path)>;

// An empty function brings the real one back.
void setSavePanel(SavePanel panel);
void setFileOpener(FileOpener opener);

void choosePath(QWidget* parent, const QString& proposedName, std::function<void(const QString&)> chosen);
void openFile(const QString& path);

} // namespace ReportExportDialogs
