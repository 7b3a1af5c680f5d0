#pragma once

class QWidget;

// Integer tags that tell widgets apart in filters, held in the widget's "tag"
// property. A widget without one has tag 0.
namespace ViewTag {

int tag(const QWidget* widget);
void setTag(QWidget* widget, int tag);

} // namespace ViewTag
