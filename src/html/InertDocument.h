#pragma once

#include <QString>
#include <QStringList>

class Html5Node;

// A document from outside made inert: documents come from templates, imports and shared
// files, and nothing they hold may run in an editor, reach the editor's bridge, decide
// what is saved, or leave in a message. The editors' views, the import of a page, the
// code editor's save and the sending of a message all leave out the same things.
namespace InertDocument {

struct Result
{
    // The document without its script parts; the text given, unchanged, when it had none
    // and held no form that other readers read otherwise (see Html5Document).
    QString html;
    // What was left out, one line each ("script element", "onerror attribute"...).
    QStringList dropped;
};

// Leaves out the elements that run or embed other documents (script, iframe, frame,
// frameset, object, embed, applet, base, a refreshing meta), also when only a lenient
// reader reads their tag so ("<x:script>"), conditional comments whose markup holds
// any of what is left out here, every "on..." attribute
// but the editor's own inert onclick ("return false", "false"), every attribute
// whose value is a javascript:, vbscript: or HTML data: address, and every attribute
// whose value ends a raw-text element or a comment ("</style", "-->"), which a reader
// whose parser places the element otherwise would read as markup. Nothing of that is
// sent in a message either, so what is left out is never something the person made.
Result withoutScripts(const QString& html);
// The same on a parsed document, in place; what was left out.
QStringList removeScripts(Html5Node* root);
// The document as it is stored: the last step before a file is written, on the text
// written. Left out is what runs as the HTML5 rules read the text and as libxml2 reads
// it (the send, the link and image lists read stored files that way), until neither
// reading finds any: a document a reader would read as other markup is written back as
// read, so that a later reading of the stored file finds what this one checked.
Result forStorage(const QString& html);

// The content-security policy every view of a stored or outside document loads it
// under: no script, plugin, frame, base address or form target of the document's own.
QString scriptPolicy();
// The document with that policy as the first element of its head, so that it holds
// before anything the document says; the policy element carries `markerClass` (the
// editor's mark of its own elements, which recording leaves out) when one is given.
QString withScriptPolicy(const QString& html, const QString& markerClass = QString());
// The document as a view shows it: without its scripts, under the policy.
QString shown(const QString& html, const QString& markerClass = QString());

} // namespace InertDocument
