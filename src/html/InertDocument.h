#pragma once

#include <QString>
#include <QStringList>

// A stored document made safe to show in an editor whose page runs the editor's own
// scripts: documents come from templates, imports and shared files, and nothing they
// hold may run there, reach the editor's bridge or decide what is saved.
namespace InertDocument {

struct Result
{
    // The document without its script parts; the text given, unchanged, when it had none.
    QString html;
    // What was left out, one line each ("script element", "onerror attribute"...).
    QStringList dropped;
};

// Leaves out the elements that run or embed other documents (script, iframe, frame,
// frameset, object, embed, applet, base, a refreshing meta), every "on..." attribute
// but the editor's own inert onclick ("return false", "false"), and every attribute
// whose value is a javascript:, vbscript: or HTML data: address. Nothing of that is
// sent in a message either, so what is left out is never something the person made.
Result withoutScripts(const QString& html);

} // namespace InertDocument
