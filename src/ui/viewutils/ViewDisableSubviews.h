#pragma once

#include <QList>

#include <functional>

class QWidget;
struct QMetaObject;

// Enabling and disabling every control of a widget tree at once. Only controls
// (buttons, fields, sliders, spin and combo boxes, labels, text editors, item views)
// are switched; containers are left alone, so that a filtered call never disables
// what lies inside a box through the box.
namespace ViewDisableSubviews {

// A tag range: location <= tag < location + length.
struct TagRange
{
    int location = 0;
    int length = 0;
    bool contains(int tag) const { return tag >= location && tag - location < length; }
};

using Filter = std::function<bool(QWidget*)>;

// Visits every descendant, deepest first; each control the filter accepts (an empty
// filter accepts all) is disabled when `disable` is true and enabled otherwise.
void disableSubviews(QWidget* widget, bool disable, const Filter& filter = {});
// Controls of that class or a subclass.
void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type);
// Controls whose tag is in the range.
void disableSubviews(QWidget* widget, bool disable, TagRange range);
// Tags from first to last, both included.
void disableSubviews(QWidget* widget, bool disable, int startTag, int endTag);
// Controls whose tag is in the list.
void disableSubviews(QWidget* widget, bool disable, const QList<int>& tags);
void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type, TagRange range);
void disableSubviews(QWidget* widget, bool disable, const QMetaObject& type, const QList<int>& tags);

// True for the widgets these calls switch.
bool canBeEnabled(const QWidget* widget);

} // namespace ViewDisableSubviews
