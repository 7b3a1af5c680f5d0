#pragma once

#include <QUrl>

#include <functional>

// Opening of the addresses that link texts and help bubbles carry. Only web pages and
// mail addresses go out (http, https, mailto); any other scheme (file, javascript, a
// custom handler…) is refused and logged, so a text cannot make the system run
// something by a click.
namespace LinkOpening {

using Opener = std::function<bool(const QUrl&)>;
// Tells the person that nothing opened the address, and lets them take it by hand.
using NotOpenedTeller = std::function<void(const QUrl&)>;

bool isOpenable(const QUrl& url);
// Answers whether the address was handed to the opener and the opener took it; a
// refusal or a failure is logged (without the query, which may hold a whole mail). An
// address of an openable scheme that no program took is told through the teller, at
// once or, as the desktop's opener answers before it knows whether a program took the
// address, once it reports that none did (on this thread). A refused address is only
// logged.
bool open(const QUrl& url);
// The same without telling the person: for a caller that tries another address next.
bool openQuietly(const QUrl& url);
// Addresses the service or the strings table hand over for the browser: opened only
// when they are web pages (http or https with a host); anything else is refused and
// logged ("Failed to open url: …"), as is a page the browser did not take.
bool isWebPage(const QUrl& url);
bool openWebPage(const QString& address);
// Replaces the browser (tests, the interface driver); an empty opener brings the browser
// back.
void setOpener(Opener opener);
// The application's notice for addresses nothing opened; without one, a failure is only
// logged.
void setNotOpenedTeller(NotOpenedTeller teller);

} // namespace LinkOpening
