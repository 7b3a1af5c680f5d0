#pragma once

#include <QUrl>

#include <functional>

// Opening of the addresses that link texts and help bubbles carry. Only web pages and
// mail addresses go out (http, https, mailto); any other scheme (file, javascript, a
// custom handler…) is refused and logged, so a text cannot make the system run
// something by a click.
namespace LinkOpening {

using Opener = std::function<bool(const QUrl&)>;

bool isOpenable(const QUrl& url);
// Answers whether the address was handed to the opener and the opener took it; a
// refusal or a failure is logged (without the query, which may hold a whole mail). The
// desktop's opener answers before it knows whether a program took the address:
// `failedLater`, when given, runs (on this thread) once it reports that none did.
bool open(const QUrl& url, std::function<void()> failedLater = {});
// Addresses the service or the strings table hand over for the browser: opened only
// when they are web pages (http or https with a host); anything else is refused and
// logged ("Failed to open url: …"), as is a page the browser did not take.
bool isWebPage(const QUrl& url);
bool openWebPage(const QString& address);
// Replaces the browser (tests, the interface driver); an empty opener brings the browser
// back.
void setOpener(Opener opener);

} // namespace LinkOpening
