#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// What the sign-in window's views share, the first ones and those made later.
namespace SignInWindowParts {

// The side margin of a view of the container.
constexpr int Margin = 48;

QString text(const char* key);
// A view of the container: a title, a caption, then what the caller adds.
QVBoxLayout* titledView(QWidget* view, const QString& title, const QString& caption);

} // namespace SignInWindowParts
