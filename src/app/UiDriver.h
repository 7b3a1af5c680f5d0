#pragma once

#include "StallWatchdog.h"

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QWidget;

// Lets the application walk test drive the real executable as a person would: widgets
// are found by object name among the visible windows and get mouse and key events.
// Started only when the executable is given "--ui-driver <socket name>"; the local
// socket is reachable by the same user only. One command a line, in JSON:
//   {"find": name}                 → {"ok", "visible", "enabled", "text", "items"},
//                                    and a table's "rows" (the texts of each row's cells)
//   {"click": name}                → a left click at the widget's centre
//   {"hover": name}                → the mouse entering the widget
//   {"scrollTo": name}             → the wheel turned over the scroll area holding
//                                    the widget until the widget shows
//   {"clickCell": name, "text": t, "double": true}
//                                  → a left click (double when told) on the first cell
//                                    of the table or list showing exactly t, the view
//                                    taking the focus
//   {"drag": name, "dx": n}        → a press at the widget's centre, n points of
//                                    travel to the right (left when negative), release
//   {"clickInPage": web view name, "selector": css, "button": "right", "double": true,
//    "height": 0 to 1}             → a click on the page's element (left, single and at
//                                    its middle unless told; "height" from its top),
//                                    answered once given
//   {"pageText": web view name}    → {"ok", "text"}: what the page reads, its frames'
//                                    (a rich-text editor's) included
//   {"dragToPage": web view name, "from": list view name, "row": n, "selector": css}
//                                  → the list's item dragged onto the page's element,
//                                    answered once dropped
//   {"mouseDragToPage": web view name, "from": list view name, "row": n, "selector": css}
//                                  → the same with the mouse: a press on the item, small
//                                    moves and the release on the element, given to the
//                                    window; answered once released
//   {"clickRowAction": table name, "row": n, "tips": [texts]}
//                                  → a click on the spot of the table's row whose tool
//                                    tip reads one of the texts (an action glyph drawn
//                                    in a cell)
//   {"type": name, "text": t}      → focus, select all, then the text typed key by key
//                                    (a line break as the Return key); a web view's
//                                    keys go to its page
//   {"key": "Ctrl+Q"}              → the key pressed in the active window
//   {"trigger": name}              → a menu bar item, when shown and enabled
//   {"grab": path}                 → the active window (or {"widget": name}) to PNG
//   {"controls": true}             → the front window's shown, enabled buttons, each
//                                    {"name", "chosen" (checked: a choice made)}
//   {"clickControl": name}         → a click on one of them
//   {"shownTextFaults": true}      → the texts a person would read wrong in the shown
//                                    windows, each {"widget", "text", "why"}: cut, a
//                                    strings-table key, an unfilled placeholder
//   {"resize": width, "height": h} → the main window to that size
//   {"state": true}                → what a person sees: a digest of the windows'
//                                    pictures, the windows, the open menu,
//                                    the web pages opened (a driven run opens no
//                                    browser: it counts them)
//   {"closeMenus": true}           → closes the open menus and dialogs
//   {"home": true}                 → the main window back to the account's home
//   {"recipientsPicked": n}        → the open campaign holds n recipients (or more),
//                                    added as by hand on its recipients page
//   {"offerSplit": true}           → the open account offers the split test in its
//                                    campaigns' settings (until the extensions
//                                    settings exist)
//   {"offerInboxPreview": true}    → the open account offers the inbox preview in its
//                                    campaigns' settings (until the extensions
//                                    settings exist)
//   {"messageStarted": sender}     → the open campaign's message A has a subject, the
//                                    sender and reply address, and its creation mode
//                                    chose the builder, or the editor "editorUsed"
//                                    names (until that page exists)
//   {"resolver": "host:port"}      → the domain checks' DNS questions go to that server
//                                    (empty: the system's resolvers again)
// Every answer is one JSON line with "ok" and, on failure, "error". Each direct answer
// also carries "stallMs", the longest time the event loop stood still since the previous
// answer, and "stallStack", where the GUI thread stood in that stall when it was long
// (see StallWatchdog): a walk fails a step that froze the window.
class UiDriver : public QObject
{
    Q_OBJECT

public:
    // Listens on the socket name; false (logged) when it cannot.
    bool listen(const QString& socketName);

    // The visible widget of that object name in the application's windows, popins
    // included; the most recently shown window first.
    static QWidget* findVisible(const QString& objectName);

private:
    void answer(QLocalSocket* client, const QByteArray& line);
    QLocalServer* m_server = nullptr;
    int m_openedLinks = 0;
    StallWatchdog m_watchdog;
};
