#pragma once

class QApplication;
class QWidget;

// Smooth text in every text view: antialiased glyphs placed at fractional positions.
// Widget geometry is whole pixels in Qt, so the frames are aligned already.
namespace TextViewAntialiasing {

// Applies the smooth-text font settings to one text view (QTextEdit, QPlainTextEdit,
// QLineEdit).
void applySmoothText(QWidget* textView);
// Applies them to every text view of the application as it is polished.
void installForApplication(QApplication* application);

} // namespace TextViewAntialiasing
