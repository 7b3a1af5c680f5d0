#pragma once

#include "ReportCsvFile.h"

#include <QString>

#include <functional>
#include <memory>

class Navigator;
class Notification;
class QObject;

// One CSV export of a report tab: its own notice in the task area showing the rows
// written, the file written off the GUI thread, the notice ended with the success text
// (kind 1) or the failure text (kind 3), and only a written file opened.
namespace ReportExportTask {

// Writes the file, telling the progress; true when written.
using Writer = std::function<bool(const ReportCsvFile::Progress& progress)>;
// Told on the GUI thread once the notice ended, unless the receiver is gone.
using Ended = std::function<void(bool success)>;

// The notice's text while rows are written: "Exporting: 1,200 of 1,785 rows".
QString progressText(qsizetype done, qsizetype total);

std::shared_ptr<Notification> start(Navigator* navigator, qsizetype rows, const QString& path, Writer writer,
                                    QObject* receiver, Ended ended);

} // namespace ReportExportTask
