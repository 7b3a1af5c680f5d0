/*
 * Builds the styled buttons of a report header and moves the checked state of their menus in and
 * out as sets of integers. Each menu entry carries its key in the action's data, written when the
 * menu is built and read back by both key functions, so those two need a button that already has
 * its menu.
 */
#include "ReportHeaderButtons.h"

#include "ui/kit/MenuCloseRule.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString ButtonStyle = QStringLiteral(
    "QPushButton, QToolButton { padding: 4px 12px; border: 1px solid rgb(190, 190, 190); border-radius: 3px; "
    "background: white; color: rgb(60, 60, 60); } QPushButton:disabled { color: rgb(170, 170, 170); }"
    "QPushButton:checked { background: rgb(240, 130, 40); color: white; border-color: rgb(220, 110, 20); }"
    "QToolButton::menu-indicator { subcontrol-position: right center; right: 6px; }");

} // namespace

namespace ReportHeaderButtons {

// The button isn't made checkable here, so the orange style shows only once the caller makes it
// checkable and checks it.
QPushButton* headerButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(ButtonStyle);
    return button;
}

QToolButton* choiceButton(const QString& name, const QString& title, const QStringList& entries,
                          const QSet<int>& chosen, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(title);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setCursor(Qt::PointingHandCursor);
    // This later rule overrides the 12px right padding of ButtonStyle, which keeps the title clear
    // of the menu indicator.
    button->setStyleSheet(ButtonStyle + QStringLiteral("QToolButton { padding-right: 22px; }"));
    auto* menu = new QMenu(button);
    for (int key = 0; key < entries.size(); ++key) {
        QAction* action = menu->addAction(entries.at(key));
        action->setCheckable(true);
        action->setChecked(chosen.contains(key));
        action->setData(key);
    }
    button->setMenu(menu);
    MenuCloseRule::follow(menu, button);
    return button;
}

QSet<int> checkedKeys(const QToolButton* button)
{
    QSet<int> keys;
    for (const QAction* action : button->menu()->actions()) {
        if (action->isChecked())
            keys.insert(action->data().toInt());
    }
    return keys;
}

void checkKeys(QToolButton* button, const QSet<int>& keys)
{
    for (QAction* action : button->menu()->actions()) {
        // Blocks the action's signals for this one change, so handlers of a user's toggle don't
        // run when code sets the state.
        const QSignalBlocker blocker(action);
        action->setChecked(keys.contains(action->data().toInt()));
    }
}

} // namespace ReportHeaderButtons
