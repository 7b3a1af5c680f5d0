#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a person would read wrong on screen, for the interface driver: a label, button
// or column header whose text is wider (or, wrapped, taller) than the space it is given,
// or than what the boxes holding it let show, and any shown text that is a strings-table
// key or a placeholder left unfilled. A control that elides on purpose and shows its
// whole text in its tool tip is not cut, nor a text a scroll away.
struct ShownTextFault
{
    QString widget; // object name, else class and text
    QString text;
    QString why;
};

// The faults of the shown widgets of `window` and its children.
QList<ShownTextFault> shownTextFaults(QWidget* window);

// Whether the text reads as a key of the strings table or an unfilled placeholder
// ("/FileLocation", "%1"): the reason, empty when it reads as a person's text.
QString unfinishedTextReason(const QString& text);
