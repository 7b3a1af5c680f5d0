#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QAbstractItemView;

// What a person does with an action drawn inside a table's row (a glyph painted by the
// cell's delegate, with no widget of its own), for the interface driver: the pointer
// rests along the row until the tool tip reads one of `tips`, then a click there.
// Empty when the click was given, else what went wrong. `found`, when given, is told
// once the spot is found, before the click.
QString clickRowSpotWithTip(QAbstractItemView* view, int row, const QStringList& tips,
                            const std::function<void()>& found = {});
