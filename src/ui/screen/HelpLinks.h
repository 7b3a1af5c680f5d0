#pragma once

#include <QUrl>

// The help entries' pages and mails. Opening goes through LinkOpening; when no web
// browser or mail program takes the address, the person is told so in a popin, with
// the address to use by hand, rather than seeing nothing happen.
namespace HelpLinks {

// True when the address was handed to a program (the popin may still come, once the
// desktop says that none took it).
bool open(const QUrl& url);
// What the popin says for an address nothing opened: a page's address, or a mail's
// recipient.
QString notOpenedText(const QUrl& url);

} // namespace HelpLinks
