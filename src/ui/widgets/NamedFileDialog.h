#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

namespace NamedFileDialog {

// Shows the dialog without blocking the window: `chosen` gets the path once the user
// confirms; `cancelled`, when given, is told when the user cancels. The dialog takes the
// name, and its buttons the name followed by "Accept" and "Reject", so that a driven
// run finds them. A dialog whose caller set no folder opens in startFolder().
void open(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen,
          std::function<void()> cancelled = {});

// Where a file dialog opens: the folder of the last file chosen in one, else the
// person's documents (their home when there is no such folder) — never the folder the
// program was started from.
QString startFolder();

// The same widget dialog shown and waited for, for callers that need the answer at once:
// the files chosen (one at most unless `several`), none when cancelled. It opens in
// startFolder() and remembers the folder as open() does.
QStringList chooseExistingFiles(QWidget* parent, const QString& caption, const QString& filter, bool several = false);
QString chooseExistingFile(QWidget* parent, const QString& caption, const QString& filter);
// A folder, starting in `current` (startFolder() when empty); empty when cancelled.
QString chooseFolder(QWidget* parent, const QString& caption, const QString& current);

} // namespace NamedFileDialog
