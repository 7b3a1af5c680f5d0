#include "UiDriver.h"

#include "TableCellActions.h"
#include "WebPageActions.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "lists/DomainCheck.h"
#include "session/AccountContext.h"
#include "storage/MainEntities.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/kit/Button.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/ShownTexts.h"
#include "ui/recipients/RecipientsMoves.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"
#include "ui/widgets/PopUpButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

// Qt's own entry to its shortcut map, the one its test library uses: a key sent this way
// runs the window's shortcuts as a key typed by a person does.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace {

// A web view of the web views' module, known by its class name: the driver links no web
// engine.
QWidget* webView(QWidget* widget)
{
    return widget && widget->inherits("QWebEngineView") ? widget : nullptr;
}

QList<QWidget*> windowsFrontFirst()
{
    QList<QWidget*> windows;
    if (QWidget* active = QApplication::activeWindow())
        windows.append(active);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !windows.contains(window))
            windows.append(window);
    }
    return windows;
}

QString textOf(const QWidget* widget)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return widget->property("text").toString();
}

QJsonArray itemsOf(const QWidget* widget)
{
    QJsonArray items;
    if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
        for (int row = 0; row < list->count(); ++row)
            items.append(list->item(row)->text());
    } else if (const auto* table = qobject_cast<const QTableView*>(widget); table && table->model()) {
        // A table's rows by the text of their first column.
        for (int row = 0; row < table->model()->rowCount(); ++row)
            items.append(table->model()->index(row, 0).data().toString());
    }
    return items;
}

// A table's rows, each as the texts of its cells.
QJsonArray rowsOf(const QWidget* widget)
{
    QJsonArray rows;
    if (const auto* table = qobject_cast<const QTableView*>(widget); table && table->model()) {
        const QAbstractItemModel& model = *table->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            QJsonArray cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells.append(model.index(row, column).data().toString());
            rows.append(cells);
        }
    }
    return rows;
}

void sendClickAt(QWidget* widget, const QPointF& local)
{
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A second press right after a click: the widget takes the two as a double click.
void sendDoubleClickAt(QWidget* widget, const QPointF& local)
{
    sendClickAt(widget, local);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void sendClick(QWidget* widget)
{
    // A check box or option takes a click on its box or its words only: the middle of a
    // wide one lies past them. Its box is at its left.
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        const int box = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        sendClickAt(widget, QPointF(std::min(box / 2.0 + 1, widget->width() / 2.0), widget->height() / 2.0));
        return;
    }
    sendClickAt(widget, QRectF(widget->rect()).center());
}

// The first cell of the table or list whose text is exactly `text`.
QModelIndex cellWithText(const QAbstractItemView* view, const QString& text)
{
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model)
        return {};
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() == text)
                return index;
        }
    }
    return {};
}

// A press at the widget's centre, `dx` points of travel in a few steps, then the release.
void sendDrag(QWidget* widget, int dx)
{
    const QPointF start = QRectF(widget->rect()).center();
    // The widget may move under the pointer: the pointer's travel is counted on screen.
    const QPointF globalStart = widget->mapToGlobal(start);
    QMouseEvent press(QEvent::MouseButtonPress, start, globalStart, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    constexpr int steps = 4;
    QPointF global = globalStart;
    for (int step = 1; step <= steps; ++step) {
        global = globalStart + QPointF(dx * step / steps, 0);
        QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(global), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The mouse wheel turned, a notch at a time, over the scroll area that holds the widget
// until the widget shows whole (its top, when it is taller than the area) or the area
// goes no further. An error when no scroll area holds it.
QString scrollIntoView(QWidget* widget)
{
    QAbstractScrollArea* area = nullptr;
    for (QWidget* parent = widget->parentWidget(); parent && !area; parent = parent->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(parent);
    if (!area || !area->viewport()->isAncestorOf(widget))
        return QStringLiteral("not in a scroll area");
    QWidget* viewport = area->viewport();
    constexpr int notch = 120;
    for (int turn = 0; turn < 500; ++turn) {
        const QRect shown = viewport->rect();
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        int towards = 0;
        if (at.top() < shown.top())
            towards = notch;
        else if (at.bottom() > shown.bottom() && at.top() > shown.top())
            towards = -notch;
        if (towards == 0)
            return {};
        const QPointF local = QRectF(shown).center();
        QWheelEvent wheel(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, towards), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const int before = area->verticalScrollBar()->value();
        QApplication::sendEvent(viewport, &wheel);
        if (area->verticalScrollBar()->value() == before)
            return {};
    }
    return {};
}

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

QAction* menuAction(const QString& objectName)
{
    for (QWidget* window : windowsFrontFirst()) {
        // A pop-up menu on screen (an item's actions menu), its submenus' entries with
        // its own: a person reaches them by pointing at the submenu.
        if (auto* menu = qobject_cast<QMenu*>(window)) {
            for (QAction* action : menu->actions()) {
                if (action->objectName() == objectName)
                    return action;
                if (action->menu()) {
                    for (QAction* entry : action->menu()->actions()) {
                        if (entry->objectName() == objectName)
                            return entry;
                    }
                }
            }
            continue;
        }
        for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
            for (QAction* action : bar->findChildren<QAction*>(objectName))
                return action;
            for (QAction* top : bar->actions()) {
                if (!top->menu())
                    continue;
                for (QAction* action : top->menu()->actions()) {
                    if (action->objectName() == objectName)
                        return action;
                }
            }
        }
    }
    return nullptr;
}

// The clickable controls a person sees and can reach in the application's windows (tool
// tips aside), each named by its object name, else by its class and text (or tool tip),
// numbered when several share a name.
QList<QPair<QString, QAbstractButton*>> visibleControls()
{
    QList<QPair<QString, QAbstractButton*>> controls;
    QHash<QString, int> seen;
    for (QWidget* window : windowsFrontFirst()) {
        if (window->windowType() == Qt::ToolTip)
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || !button->isEnabled() || button->visibleRegion().isEmpty())
                continue;
            // Under a popin's veil (or any widget over it), out of a person's reach.
            const QWidget* top = window->childAt(button->mapTo(window, button->rect().center()));
            if (top && top != button && !button->isAncestorOf(top))
                continue;
            QString name = button->objectName();
            if (name.isEmpty()) {
                const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
                name = QStringLiteral("%1 \u201c%2\u201d")
                           .arg(QString::fromLatin1(button->metaObject()->className()), label);
            }
            const int earlier = seen[name]++;
            controls.append({earlier ? QStringLiteral("%1 #%2").arg(name).arg(earlier + 1) : name, button});
        }
    }
    return controls;
}

// What a person sees: the pictures of the shown windows, the open menu, the web pages
// opened.
QJsonObject visibleState(int openedLinks)
{
    QCryptographicHash pictures(QCryptographicHash::Md5);
    QJsonArray windows;
    for (QWidget* window : windowsFrontFirst()) {
        const QImage picture = window->grab().toImage();
        pictures.addData(QByteArrayView(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
        windows.append(window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                      : window->objectName());
    }
    const QWidget* popup = QApplication::activePopupWidget();
    return QJsonObject{
        {QStringLiteral("pictures"), QString::fromLatin1(pictures.result().toHex())},
        {QStringLiteral("windows"), windows},
        {QStringLiteral("menu"), popup ? QString::fromLatin1(popup->metaObject()->className()) : QString()},
        {QStringLiteral("pagesOpened"), openedLinks}};
}

QJsonObject failure(const QString& error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// The answer to a command that ends after the call returned.
void answerLater(QLocalSocket* client, const QString& error)
{
    if (!client)
        return;
    const QJsonObject done = error.isEmpty() ? QJsonObject{{QStringLiteral("ok"), true}} : failure(error);
    client->write(QJsonDocument(done).toJson(QJsonDocument::Compact) + '\n');
    client->flush();
}

} // namespace

bool UiDriver::listen(const QString& socketName)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketName);
    if (!m_server->listen(socketName)) {
        QV_LOG_ERROR("The interface driver cannot listen on %1: %2", socketName, m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                while (client->canReadLine())
                    answer(client, client->readLine().trimmed());
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    // A steady caret: two pictures of an unchanged window are then the same.
    QApplication::setCursorFlashTime(0);
    // A driven run opens no browser: the pages it would open are counted instead.
    LinkOpening::setOpener([this](const QUrl& url) {
        QV_LOG_INFO("The interface driver takes the page %1", url.toString(QUrl::RemoveQuery));
        ++m_openedLinks;
        return true;
    });
    // Watched from the first turn of the event loop: the launch before it is the start's
    // business, measured by its own benchmark.
    QTimer::singleShot(0, this, [this] { m_watchdog.start(); });
    QV_LOG_INFO("The interface driver listens on %1", socketName);
    return true;
}

QWidget* UiDriver::findVisible(const QString& objectName)
{
    for (QWidget* window : windowsFrontFirst()) {
        if (window->objectName() == objectName)
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>(objectName)) {
            if (widget->isVisible())
                return widget;
        }
    }
    return nullptr;
}

void UiDriver::answer(QLocalSocket* client, const QByteArray& line)
{
    const QJsonObject command = JsonText::read(line).object();
    QJsonObject reply{{QStringLiteral("ok"), true}};
    const auto name = [&command](const char* key) { return command.value(QLatin1String(key)).toString(); };

    // What the driver only reads or pictures is its own work, not a stall a person sees.
    static const QStringList readings{QStringLiteral("find"), QStringLiteral("grab"), QStringLiteral("controls"),
                                      QStringLiteral("shownTextFaults"), QStringLiteral("state")};
    const bool reading = std::any_of(readings.cbegin(), readings.cend(),
                                     [&command](const QString& key) { return command.contains(key); });
    if (reading)
        m_watchdog.beginDriverWork();

    if (command.contains(QStringLiteral("find"))) {
        QWidget* widget = findVisible(name("find"));
        if (!widget)
            reply = failure(QStringLiteral("not shown"));
        else {
            reply.insert(QStringLiteral("visible"), widget->isVisible());
            reply.insert(QStringLiteral("enabled"), widget->isEnabled());
            reply.insert(QStringLiteral("text"), textOf(widget));
            reply.insert(QStringLiteral("items"), itemsOf(widget));
            if (qobject_cast<const QTableView*>(widget))
                reply.insert(QStringLiteral("rows"), rowsOf(widget));
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                reply.insert(QStringLiteral("checked"), button->isChecked());
        }
    } else if (command.contains(QStringLiteral("click"))) {
        QWidget* widget = findVisible(name("click"));
        if (!widget || !widget->isEnabled())
            reply = failure(widget ? QStringLiteral("disabled") : QStringLiteral("not shown"));
        else
            sendClick(widget);
    } else if (command.contains(QStringLiteral("clickCell"))) {
        // A person's click (or double click) on the cell showing that text: the view
        // takes the focus.
        auto* view = qobject_cast<QAbstractItemView*>(findVisible(name("clickCell")));
        const QModelIndex index = cellWithText(view, name("text"));
        if (!index.isValid()) {
            reply = failure(view ? QStringLiteral("no such cell") : QStringLiteral("not shown"));
        } else {
            view->scrollTo(index);
            view->setFocus(Qt::MouseFocusReason);
            const QPointF centre = QRectF(view->visualRect(index)).center();
            if (command.value(QStringLiteral("double")).toBool())
                sendDoubleClickAt(view->viewport(), centre);
            else
                sendClickAt(view->viewport(), centre);
        }
    } else if (command.contains(QStringLiteral("drag"))) {
        QWidget* widget = findVisible(name("drag"));
        if (!widget || !widget->isEnabled())
            reply = failure(widget ? QStringLiteral("disabled") : QStringLiteral("not shown"));
        else
            sendDrag(widget, command.value(QStringLiteral("dx")).toInt());
    } else if (command.contains(QStringLiteral("hover"))) {
        QWidget* widget = findVisible(name("hover"));
        if (!widget) {
            reply = failure(QStringLiteral("not shown"));
        } else {
            const QPointF local = QRectF(widget->rect()).center();
            QEnterEvent enter(local, widget->mapTo(widget->window(), local), widget->mapToGlobal(local));
            QApplication::sendEvent(widget, &enter);
        }
    } else if (command.contains(QStringLiteral("scrollTo"))) {
        QWidget* widget = findVisible(name("scrollTo"));
        const QString error = widget ? scrollIntoView(widget) : QStringLiteral("not shown");
        if (!error.isEmpty())
            reply = failure(error);
    } else if (command.contains(QStringLiteral("clickInPage"))) {
        QWidget* view = webView(findVisible(name("clickInPage")));
        if (!view) {
            reply = failure(QStringLiteral("no web view shown"));
        } else {
            // Answered once the page told where its element is.
            const WebPageClick click{name("selector"), name("button") == QStringLiteral("right"),
                                     command.value(QStringLiteral("double")).toBool(),
                                     command.value(QStringLiteral("height")).toDouble(0.5)};
            QPointer<QLocalSocket> guarded(client);
            clickInWebPage(view, click, [guarded](const QString& error) { answerLater(guarded, error); });
            return;
        }
    } else if (command.contains(QStringLiteral("pageText"))) {
        QWidget* view = webView(findVisible(name("pageText")));
        if (!view) {
            reply = failure(QStringLiteral("no web view shown"));
        } else {
            QPointer<QLocalSocket> guarded(client);
            readWebPageText(view, [guarded](const QString& text, const QString& error) {
                if (!guarded)
                    return;
                const QJsonObject done = error.isEmpty()
                                             ? QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("text"), text}}
                                             : failure(error);
                guarded->write(QJsonDocument(done).toJson(QJsonDocument::Compact) + '\n');
                guarded->flush();
            });
            return;
        }
    } else if (command.contains(QStringLiteral("dragToPage"))) {
        // An item of a list (the builder's module palette) dragged onto a page element.
        QWidget* view = webView(findVisible(name("dragToPage")));
        auto* list = qobject_cast<QAbstractItemView*>(findVisible(name("from")));
        const int row = command.value(QStringLiteral("row")).toInt();
        QMimeData* data = list && list->model() && row < list->model()->rowCount()
                              ? list->model()->mimeData({list->model()->index(row, 0)})
                              : nullptr;
        if (!view || !data) {
            delete data;
            reply = failure(view ? QStringLiteral("no such item to drag") : QStringLiteral("no web view shown"));
        } else {
            QPointer<QLocalSocket> guarded(client);
            dropOnWebPage(view, name("selector"), data,
                          [guarded](const QString& error) { answerLater(guarded, error); });
            return;
        }
    } else if (command.contains(QStringLiteral("mouseDragToPage"))) {
        // A person's drag of a list's item (the builder's module palette) onto a page
        // element, with the mouse's own events.
        QWidget* view = webView(findVisible(name("mouseDragToPage")));
        auto* list = qobject_cast<QAbstractItemView*>(findVisible(name("from")));
        const int row = command.value(QStringLiteral("row")).toInt();
        const QModelIndex item =
            list && list->model() && row < list->model()->rowCount() ? list->model()->index(row, 0) : QModelIndex();
        if (!view || !item.isValid()) {
            reply = failure(view ? QStringLiteral("no such item to drag") : QStringLiteral("no web view shown"));
        } else {
            QPointer<QLocalSocket> guarded(client);
            mouseDragToWebPage(list->viewport(), list->visualRect(item).center(), view, name("selector"),
                               [guarded](const QString& error) { answerLater(guarded, error); });
            return;
        }
    } else if (command.contains(QStringLiteral("clickRowAction"))) {
        QStringList tips;
        for (const QJsonValue& tip : command.value(QStringLiteral("tips")).toArray())
            tips.append(tip.toString());
        // The search for the spot shows a tool tip at each point tried: the driver's
        // work, not the click's.
        m_watchdog.beginDriverWork();
        const QString error = clickRowSpotWithTip(qobject_cast<QAbstractItemView*>(findVisible(name("clickRowAction"))),
                                                  command.value(QStringLiteral("row")).toInt(), tips,
                                                  [this] { m_watchdog.endDriverWork(); });
        m_watchdog.endDriverWork();
        if (!error.isEmpty())
            reply = failure(error);
    } else if (command.contains(QStringLiteral("type"))) {
        QWidget* widget = findVisible(name("type"));
        if (!widget || !widget->isEnabled()) {
            reply = failure(widget ? QStringLiteral("disabled") : QStringLiteral("not shown"));
        } else {
            widget->activateWindow();
            widget->setFocus(Qt::MouseFocusReason);
            // A web view's keys go to the widget that shows its page.
            QWidget* keys = webView(widget) && widget->focusProxy() ? widget->focusProxy() : widget;
            sendKey(keys, Qt::Key_A, Qt::ControlModifier);
            sendKey(keys, Qt::Key_Backspace, Qt::NoModifier);
            for (const QChar character : name("text")) {
                // A person's keys come one at a time, the window turning between them.
                m_watchdog.markTurn();
                // A line break is the Return key, as typed.
                if (character == QLatin1Char('\n'))
                    sendKey(keys, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                else
                    sendKey(keys, 0, Qt::NoModifier, QString(character));
            }
        }
    } else if (command.contains(QStringLiteral("key"))) {
        const QKeySequence sequence = QKeySequence::fromString(name("key"), QKeySequence::PortableText);
        QWidget* target = QApplication::activeWindow();
        if (!target) {
            const QList<QWidget*> windows = windowsFrontFirst();
            target = windows.isEmpty() ? nullptr : windows.first();
        }
        if (sequence.isEmpty() || !target) {
            reply = failure(QStringLiteral("no key or no window"));
        } else {
            const QKeyCombination combination = sequence[0];
            // A shortcut of a shown window runs as Qt's shortcut map would run it: without
            // a window manager no window is active, and the map answers only for the
            // active one. Any other key goes to the focused widget.
            QAction* shortcut = nullptr;
            for (QWidget* window : windowsFrontFirst()) {
                for (QAction* action : window->findChildren<QAction*>()) {
                    if (action->shortcut() == sequence && action->isEnabled() &&
                        action->shortcutContext() != Qt::WidgetShortcut) {
                        shortcut = action;
                        break;
                    }
                }
                if (shortcut)
                    break;
            }
            if (shortcut) {
                shortcut->trigger();
            } else {
                QWidget* focus = target->focusWidget() ? target->focusWidget() : target;
                // A letter, digit or sign without a modifier key types itself.
                const int key = combination.key();
                const bool printable = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
                                       !(combination.keyboardModifiers() & ~Qt::ShiftModifier);
                const QString text = printable ? QString(QChar(key)).toLower() : QString();
                sendKey(focus, key, combination.keyboardModifiers(), text);
            }
        }
    } else if (command.contains(QStringLiteral("trigger"))) {
        QAction* action = menuAction(name("trigger"));
        if (!action || !action->isVisible() || !action->isEnabled())
            reply = failure(action ? QStringLiteral("hidden or disabled") : QStringLiteral("no such item"));
        else
            action->trigger();
    } else if (command.contains(QStringLiteral("grab"))) {
        QWidget* widget = command.contains(QStringLiteral("widget")) ? findVisible(name("widget")) : nullptr;
        if (!widget) {
            const QList<QWidget*> windows = windowsFrontFirst();
            widget = windows.isEmpty() ? nullptr : windows.first();
        }
        if (!widget || !widget->grab().save(name("grab"), "PNG"))
            reply = failure(QStringLiteral("nothing grabbed"));
    } else if (command.contains(QStringLiteral("controls"))) {
        QJsonArray names;
        for (const auto& [controlName, button] : visibleControls()) {
            // A choice already made: clicking it again may rightly change nothing.
            const auto* kitButton = qobject_cast<const Button*>(button);
            const bool chosen = (button->isCheckable() && button->isChecked()) || (kitButton && kitButton->state());
            names.append(QJsonObject{{QStringLiteral("name"), controlName}, {QStringLiteral("chosen"), chosen}});
        }
        reply.insert(QStringLiteral("controls"), names);
    } else if (command.contains(QStringLiteral("shownTextFaults"))) {
        QJsonArray faults;
        for (QWidget* window : windowsFrontFirst()) {
            if (window->windowType() == Qt::ToolTip)
                continue;
            for (const ShownTextFault& fault : shownTextFaults(window))
                faults.append(QJsonObject{{QStringLiteral("widget"), fault.widget},
                                          {QStringLiteral("text"), fault.text},
                                          {QStringLiteral("why"), fault.why}});
        }
        reply.insert(QStringLiteral("faults"), faults);
    } else if (command.contains(QStringLiteral("resize"))) {
        QVAppDelegate* application = QVAppDelegate::instance();
        TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr;
        if (!window || !window->window())
            reply = failure(QStringLiteral("no main window"));
        else
            window->window()->resize(command.value(QStringLiteral("resize")).toInt(),
                                     command.value(QStringLiteral("height")).toInt());
    } else if (command.contains(QStringLiteral("clickControl"))) {
        QAbstractButton* target = nullptr;
        for (const auto& [controlName, button] : visibleControls()) {
            if (controlName == name("clickControl"))
                target = button;
        }
        if (!target) {
            reply = failure(QStringLiteral("not shown"));
        } else if (command.value(QStringLiteral("later")).toBool()) {
            // Clicked once this answer is sent: a click that opens a modal dialog (a folder
            // chooser) would hold the answer until the dialog closes.
            QTimer::singleShot(0, target, [shown = QPointer<QAbstractButton>(target)] {
                if (shown)
                    sendClick(shown);
            });
        } else {
            sendClick(target);
        }
    } else if (command.contains(QStringLiteral("state"))) {
        reply.insert(QStringLiteral("state"), visibleState(m_openedLinks));
    } else if (command.contains(QStringLiteral("closeMenus"))) {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // The pop-ups drawn inside a window (the user menu), as a click beside one closes it.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (PopUpButtonMenu* menu : window->findChildren<PopUpButtonMenu*>()) {
                if (menu->isVisible())
                    menu->close();
            }
        }
        // A file or colour chooser a click opened.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
        }
    } else if (command.contains(QStringLiteral("home"))) {
        QVAppDelegate* application = QVAppDelegate::instance();
        if (TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr)
            window->backToHome();
        else
            reply = failure(QStringLiteral("no main window"));
    } else if (command.contains(QStringLiteral("recipientsPicked"))) {
        // What the recipients page does once the user picked recipients: addresses added
        // to the open campaign as by hand until it holds that many, its count, then its
        // menu's rules run again. Real recipients, not a count alone: each save of the
        // campaign (one runs whenever the person pauses) counts its stored rows, and a
        // count without rows went back to none under the person's next pages.
        QVAppDelegate* application = QVAppDelegate::instance();
        TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr;
        const auto screen =
            window ? std::dynamic_pointer_cast<CampaignsViewController>(window->currentScreen()) : nullptr;
        const auto campaign = screen ? screen->campaignManager() : nullptr;
        if (!campaign || !campaign->metadata()) {
            reply = failure(QStringLiteral("no campaign open"));
        } else if (campaign->isRecipientsLoading() || campaign->importRecipients()) {
            reply = failure(QStringLiteral("the campaign's recipients are still coming in"));
        } else {
            const qsizetype wanted = command.value(QStringLiteral("recipientsPicked")).toInt();
            for (qsizetype i = campaign->recipientObjects().size(); i < wanted; ++i)
                recipientsmoves::addRecipientByHand(*campaign, QStringLiteral("picked%1@example.com").arg(i + 1));
            campaign->metadata()->setCount(campaign->recipientObjects().size());
            screen->reloadLeftInfoPanel();
            screen->refreshMenu();
        }
    } else if (command.contains(QStringLiteral("offerSplit"))) {
        // What the extensions settings leave once the user switched the split test on.
        QVAppDelegate* application = QVAppDelegate::instance();
        TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr;
        const auto& context = window ? window->accountContext() : nullptr;
        if (!context || !context->userSettings)
            reply = failure(QStringLiteral("no account open"));
        else
            context->userSettings->setSplitActivated(true);
    } else if (command.contains(QStringLiteral("offerInboxPreview"))) {
        // What the extensions settings leave once the user switched the inbox preview on.
        QVAppDelegate* application = QVAppDelegate::instance();
        TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr;
        const auto& context = window ? window->accountContext() : nullptr;
        if (!context || !context->userSettings)
            reply = failure(QStringLiteral("no account open"));
        else
            context->userSettings->setPreviewActivated(true);
    } else if (command.contains(QStringLiteral("messageStarted"))) {
        // What the header and creation mode pages leave once the user went through them:
        // a subject, a sender and a reply address, and a message made with the builder.
        QVAppDelegate* application = QVAppDelegate::instance();
        TarvonelWindowController* window = application ? application->tarvonelWindowController() : nullptr;
        const auto screen =
            window ? std::dynamic_pointer_cast<CampaignsViewController>(window->currentScreen()) : nullptr;
        const auto campaign = screen ? screen->campaignManager() : nullptr;
        if (!campaign || !campaign->sendConfigurationA() || !campaign->sendAhtmlContent()) {
            reply = failure(QStringLiteral("no campaign open"));
        } else {
            const QString sender = command.value(QStringLiteral("messageStarted")).toString();
            campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring arrivals"));
            campaign->sendConfigurationA()->setEmailFrom(sender);
            campaign->sendConfigurationA()->setEmailReplyTo(sender);
            campaign->sendAhtmlContent()->setEditorUsed(command.value(QStringLiteral("editorUsed")).toInt(0));
            campaign->metadata()->setShownPages(campaign->metadata()->ShownPages() | 0x10 | 0x20);
            screen->reloadLeftInfoPanel();
            screen->refreshMenu();
        }
    } else if (command.contains(QStringLiteral("resolver"))) {
        // The domain checks ask the walk's own DNS responder instead of the system's.
        DomainCheck::setResolverServer(command.value(QStringLiteral("resolver")).toString());
    } else {
        reply = failure(QStringLiteral("unknown command"));
    }
    if (reading)
        m_watchdog.endDriverWork();
    const StallWatchdog::Report stall = m_watchdog.takeReport();
    reply.insert(QStringLiteral("stallMs"), stall.longestMs);
    if (!stall.stack.isEmpty())
        reply.insert(QStringLiteral("stallStack"), stall.stack);
    client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    client->flush();
}
