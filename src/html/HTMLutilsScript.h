#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Calls of functions of the scripts that run in the editors' web views.
namespace HTMLutils {

// "name(arg1,arg2);" with every argument written as a script string literal (JSON
// string encoding, with U+2028 and U+2029 escaped too), so that no argument can end
// its string and run as script.
QString javascriptCallText(const QString& functionName, const QStringList& arguments);

// Hands the call text to `evaluate` (the web view's script evaluation) on the next
// turn of the calling thread's event loop; the result is not read. The calling thread
// must run an event loop (the GUI thread, where the web view lives).
void stringOfJavascriptFunctionWithName(const QString& functionName, const QStringList& arguments,
                                        const std::function<void(const QString& script)>& evaluate);

} // namespace HTMLutils
