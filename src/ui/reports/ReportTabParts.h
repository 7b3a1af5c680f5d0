#pragma once

#include <QString>

class QPushButton;
class QWidget;

// The parts the report tabs share: their white page, the framed buttons of their top
// bar (export, new list, refresh…) and the thin separators between them.
namespace ReportTabParts {

// A white page named for the walk and the tests.
QWidget* page(const QString& objectName);
// A framed button; a checkable one shows its checked state in the highlight colour.
QPushButton* button(const QString& objectName, const QString& title, QWidget* parent);
// The refresh button: lit (checked and enabled) only once new activity came in.
QPushButton* refreshButton(const QString& objectName, QWidget* parent);
QWidget* separator(QWidget* parent);

} // namespace ReportTabParts
