#pragma once

#include <QSizeF>

class QLabel;
class QLineEdit;

// Measures of a text field's value (rich text included) laid out as wide as the field
// and at most 9,000 points high, wrapping at words; a field without text measures 0.
namespace TextFieldSize {

QSizeF sizeAttributedString(const QLabel* field);
QSizeF sizeAttributedString(const QLineEdit* field);
// The width plus 4 points.
float widthAttributedString(const QLabel* field);
float widthAttributedString(const QLineEdit* field);
float heightAttributedString(const QLabel* field);
float heightAttributedString(const QLineEdit* field);
// Sets the field's width to widthAttributedString, keeping its height.
void resizeToFit(QLabel* field);
void resizeToFit(QLineEdit* field);

} // namespace TextFieldSize

namespace TextFieldLines {

using TextFieldSize::heightAttributedString;
using TextFieldSize::sizeAttributedString;
// The wrapped height over the height of the text laid out without wrapping.
int nbLines(const QLabel* field);

} // namespace TextFieldLines
