#pragma once

#include <QString>

#include <functional>

class QFileDialog;

namespace NamedFileDialog {

// Shows the dialog without blocking the window: `chosen` gets the path once the user
// confirms; `cancelled`, when given, is told when the user cancels. The dialog takes the
// name, and its buttons the name followed by "Accept" and "Reject", so that a driven
// run finds them.
void open(QFileDialog* dialog, const QString& name, std::function<void(const QString&)> chosen,
          std::function<void()> cancelled = {});

} // namespace NamedFileDialog
