#pragma once

#include <QString>

#include <functional>

class QFileDialog;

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

} // namespace NamedFileDialog
