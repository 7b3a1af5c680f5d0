#pragma once

#include <QString>

// Whether the GUI thread's read of a stored object's file (a metadata file, or the walk
// of the folder that holds them) is a fault that ends the process at once, naming the
// file: a screen or a menu that opens reads them on a worker, since hundreds of lists or
// a slow disk would freeze the window. Off unless a test turns it on around what it
// checks (the fixture's own reads stay outside).
namespace GuiThreadFileReads {

bool fails();
void setFails(bool fails);
// Called by the readers before they touch `path`.
void check(const QString& path);

} // namespace GuiThreadFileReads
