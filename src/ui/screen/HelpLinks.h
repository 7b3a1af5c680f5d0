#pragma once

#include <QUrl>

#include <memory>

class LinkNotOpenedPopinController;
class QWidget;

// The notice for an address that nothing opened. Every page and mail the application
// opens goes through LinkOpening; once the notice is installed, an address that no web
// browser or mail program takes is told in a popin that holds the address, selectable
// and with a button that copies it, rather than the person seeing nothing happen.
namespace HelpLinks {

// Makes the notice LinkOpening's way of telling (the application does it at its start).
void installNotOpenedNotice();
// Opens through LinkOpening: true when the address was handed to a program (the notice
// may still come, once the desktop says that none took it).
bool open(const QUrl& url);
// What the notice says for an address nothing opened: that a page, or a new mail, did
// not open; and the address to copy: the page's, or the mail's recipient (its subject
// and body stay out).
QString notOpenedText(const QUrl& url);
QString addressToCopy(const QUrl& url);
// Shows the notice over the window the person works in (the sign-in window before the
// main one shows).
std::shared_ptr<LinkNotOpenedPopinController> tellNotOpened(const QUrl& url);
// The view the notice shows over: the active window, else the main window's content
// when it shows, else another window that shows; null for the main window's content.
QWidget* noticeHost();

} // namespace HelpLinks
