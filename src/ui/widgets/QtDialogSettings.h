#pragma once

// Qt's own dialogs (the file dialog above all) keep their state in a settings file of
// Qt's, written and flushed on the GUI thread each time a dialog is destroyed: close to a
// second on a busy disk. The application keeps what matters of it itself (the folder a
// file dialog opens in, NamedFileDialog), so that file is pointed at a place that cannot
// be written, and Qt skips the write.
namespace QtDialogSettings {

// Once per process, before the first dialog is destroyed; later calls do nothing.
void keepOffTheDisk();

} // namespace QtDialogSettings
