#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

// What a widget's own painting puts on screen, recorded instead of drawn: each run of
// text with the room its painter lets show, and each opaque shape or picture, in the
// order they are painted. What a widget computes it will draw may differ from what it
// draws (a delegate that keeps room for a button, a pencil drawn over a caption): this is
// the drawing itself.
struct DrawnText
{
    QString text;
    QRectF bounds; // the run's line, in the widget's coordinates
    QRectF room; // what the widget's rect and the painter's clip let show
    int order = 0;
};

struct DrawnCover
{
    QRectF bounds; // the opaque part, in the widget's coordinates
    int order = 0;
};

struct DrawnContent
{
    QList<DrawnText> texts;
    QList<DrawnCover> covers;
};

// The widget painted without its children; `order` numbers the drawings on from `first`.
DrawnContent drawnContent(QWidget* widget, int first = 0);
