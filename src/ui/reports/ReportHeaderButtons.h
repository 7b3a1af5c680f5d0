#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QPushButton;
class QToolButton;
class QWidget;

// The buttons of the global report's tab headers: plain framed buttons (orange while
// checked) and menu buttons whose entries are checked on and off, keyed by position.
namespace ReportHeaderButtons {

QPushButton* headerButton(const QString& name, const QString& text, QWidget* parent);
// A menu of `entries`, entry k keyed k, those in `chosen` checked.
QToolButton* choiceButton(const QString& name, const QString& title, const QStringList& entries,
                          const QSet<int>& chosen, QWidget* parent);
QSet<int> checkedKeys(const QToolButton* button);
// Checks exactly the entries of `keys`, without telling anyone.
void checkKeys(QToolButton* button, const QSet<int>& keys);

} // namespace ReportHeaderButtons
