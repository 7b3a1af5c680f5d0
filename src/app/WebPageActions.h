#pragma once

#include <QString>

#include <functional>

class QMimeData;
class QPoint;
class QWidget;

// What a person does with the mouse to an element of a web view's page, for the
// interface driver. A view is a widget of the web views' module, which runs the scripts
// that find the element; any other widget gets an error.

// A click: the
// first element the CSS selector matches is scrolled into view, then the view gets the
// mouse moving onto its centre (the builder shows its frames on hover), a press and a
// release there, twice for a double click. `done` gets an empty text once the click was
// given, else what went wrong; it is called on the GUI thread, once.
struct WebPageClick
{
    QString selector;
    bool rightButton = false;
    bool doubleClick = false;
    // Where the press lands on the element, from its top (0) to its bottom (1).
    double height = 0.5;
};

void clickInWebPage(QWidget* view, const WebPageClick& click, std::function<void(const QString& error)> done);

// A drag from elsewhere in the application dropped on the centre of the element, with
// the text of `data` (taken over). `done` as for a click.
void dropOnWebPage(QWidget* view, const QString& selector, QMimeData* data,
                   std::function<void(const QString& error)> done);

// A person's drag with the mouse, as the window system hands it to the window: a press
// at the point of `from` (the palette's thumbnail), forty small moves to the centre of
// the page's element, the release there. `done` as for a click, once the release is
// given.
void mouseDragToWebPage(QWidget* from, const QPoint& start, QWidget* view, const QString& selector,
                        std::function<void(const QString& error)> done);

// The text a person reads on the page, its frames' (a rich-text editor's) included.
// `done` gets the text, or an empty text and what went wrong; on the GUI thread, once.
void readWebPageText(QWidget* view, std::function<void(const QString& text, const QString& error)> done);
