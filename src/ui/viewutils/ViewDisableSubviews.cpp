/*
 * Walks a widget tree and switches its controls on or off, leaving the starting widget itself
 * unchanged. The overloads by class, tag range and tag list only build a filter and pass it to one
 * recursive function. That walk is synchronous, which is why the filters may capture their
 * arguments by reference.
 */
#include "ViewDisableSubviews.h"

#include "ViewTag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ViewDisableSubviews {

bool canBeEnabled(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

void disableSubviews(QWidget* widget, bool disable, const Filter& filter)
{
    if (!widget)
        return;
    // The list is a snapshot of the direct children; the recursion reaches the deeper levels.
    const QList<QWidget*> children = widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Descends whatever the filter says, so a rejected container doesn't hide the matching
        // controls inside it.
        disableSubviews(child, disable, filter);
        // The filter is asked before the control test, so it also receives containers and other
        // plain widgets.
        if ((!filter || filter(child)) && canBeEnabled(child))
            child->setEnabled(!disable);
    }
}

void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type)
{
    disableSubviews(widget, disable, [&type](QWidget* w) { return w->metaObject()->inherits(&type); });
}

void disableSubviews(QWidget* widget, bool disable, TagRange range)
{
    // An untagged widget reads as tag 0, so a range that includes 0 matches it too.
    disableSubviews(widget, disable, [range](QWidget* w) { return range.contains(ViewTag::tag(w)); });
}

void disableSubviews(QWidget* widget, bool disable, int startTag, int endTag)
{
    // Turns an inclusive end into a length: tags 3 to 5 give length 3, and 5 passes because 5 - 3
    // < 3.
    disableSubviews(widget, disable, TagRange{startTag, endTag - startTag + 1});
}

void disableSubviews(QWidget* widget, bool disable, const QList<int>& tags)
{
    disableSubviews(widget, disable, [&tags](QWidget* w) { return tags.contains(ViewTag::tag(w)); });
}

void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type, TagRange range)
{
    disableSubviews(widget, disable, [&type, range](QWidget* w) {
        return w->metaObject()->inherits(&type) && range.contains(ViewTag::tag(w));
    });
}

void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type, const QList<int>& tags)
{
    disableSubviews(widget, disable, [&type, &tags](QWidget* w) {
        return w->metaObject()->inherits(&type) && tags.contains(ViewTag::tag(w));
    });
}

} // namespace ViewDisableSubviews
