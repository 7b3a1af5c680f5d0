#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class CampaignRepository;

// The builder document between its stored form ("Content.html") and the text the web
// view loads. Stored, a double quote inside attribute values is written "¤" and a typed
// "¤" is "&#164;"; link tags sit in their attribute form in `qvtag` attributes.
// Stateless; any thread.
namespace BuilderDocumentFile {

// Where the Link rows of the document are: the campaign's database and the send's HTML
// content. No repository (a template being modelled): the tags are kept, no row is read
// or written.
struct LinkScope
{
    CampaignRepository* repository = nullptr;
    QString contentID;
};

// The stored document made ready for the page: "¤" back to quotes, every link tag
// matched with its Link row (the row's address, its field tags given the recipient
// fields' current captions; an unknown identifier gets a row of its own), all rows
// written in one transaction, and each tag written back in attribute form. Text
// between "[[" and "]]" that is not a link tag is kept as it is.
QString loadPass(const QString& stored, const LinkScope& scope);

// The stored form of the document's html element markup: rgb() colours in hexadecimal,
// the HTML 4.01 Strict declaration first, a typed "¤" as "&#164;" and "&quot;" as "¤".
// Nothing when the markup has no html element.
std::optional<QString> storedForm(const QString& htmlElementMarkup);

// The text of a stored document's bytes when they are a readable HTML document: UTF-8
// without NUL characters, with an html element. Nothing otherwise.
std::optional<QString> readableDocument(const QByteArray& bytes);

} // namespace BuilderDocumentFile
