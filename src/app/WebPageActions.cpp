/*
 * Acts on elements of a web view's page for the interface driver, mixing page scripts with Qt
 * mouse events. Clicks and mouse drags first run a script that scrolls the element into view and
 * returns its centre, then send events at that point once the answer is back. The drop and the
 * text reading do all their page work inside one script. Results come through callbacks, so
 * widgets and windows needed after a wait are held by guarded pointers. An empty error text means
 * success.
 */
#include "WebPageActions.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "ui/screen/WebViewsModule.h"

#include <algorithm>
#include <memory>

namespace {

// The element's centre in the view's CSS pixels (at `height` of it from its top), after
// scrolling it into view; null when nothing matches.
QString centreScript(const QString& selector, double height)
{
    // The selector travels as a JSON string: no text of it can end the script's string.
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{selector}).toJson(QJsonDocument::Compact));
    // The selector sits in a one-element array, hence the [0]. The rectangle is measured after the
    // scroll, since scrolling changes it: left 100, top 200, width 40, height 20 at 0.5 gives
    // [120, 210]. A height outside 0 to 1 is clamped, which keeps the point on the element.
    return QStringLiteral("(function () {"
                          "  var element = document.querySelector(%1[0]);"
                          "  if (!element) return null;"
                          "  element.scrollIntoView({block: 'center', inline: 'center'});"
                          "  var r = element.getBoundingClientRect();"
                          "  return [r.left + r.width / 2, r.top + r.height * %2];"
                          "})()")
        .arg(quoted)
        .arg(std::clamp(height, 0.0, 1.0));
}

// Delivers the event before returning, so consecutive calls reach the target in order. `button` is
// the one that changed, `held` the buttons down after the event: a press names the button in both,
// a release only in the first.
void send(QWidget* target, QEvent::Type type, const QPointF& local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

const QString NoWebView = QStringLiteral("no web view shown");

// The element's centre in the view's pixels, or an error.
void findCentre(QWidget* view, const QString& selector,
                std::function<void(QWidget* view, const QPointF& centre, const QString& error)> found,
                double height = 0.5)
{
    // The script's answer may come after the view is destroyed; the guard is then null and the
    // caller gets an error.
    QPointer<QWidget> guarded(view);
    // Shared because two places may need the callback: the script's answer, and the refusal below
    // when no script could run.
    auto answer = std::make_shared<decltype(found)>(std::move(found));
    const bool running = WebViewsModule::runScript(
        view, centreScript(selector, height), [guarded, selector, answer](const QVariant& result) {
            // A script that returned null gives an empty list, so the size test covers an
            // unmatched selector. The focus proxy is checked here because the click sends its
            // events to it. With a zoom of 1.5, [120, 210] becomes the view point (180, 315).
            const QVariantList centre = result.toList();
            if (!guarded || !guarded->focusProxy())
                (*answer)(nullptr, {}, QStringLiteral("the page is gone"));
            else if (centre.size() != 2)
                (*answer)(nullptr, {}, QStringLiteral("nothing in the page matches ") + selector);
            else // The page's pixels are the view's, times its zoom.
                (*answer)(
                    guarded,
                    QPointF(centre[0].toDouble(), centre[1].toDouble()) * guarded->property("zoomFactor").toReal(), {});
        });
    if (!running)
        (*answer)(nullptr, {}, NoWebView);
}

} // namespace

void clickInWebPage(QWidget* view, const WebPageClick& click, std::function<void(const QString& error)> done)
{
    findCentre(
        view, click.selector,
        [click, done = std::move(done)](QWidget* found, const QPointF& local, const QString& error) {
            if (!found) {
                done(error);
                return;
            }
            // The mouse events go to the focus proxy, the inner widget that handles the web view's
            // input, rather than to the view itself.
            QWidget* target = found->focusProxy();
            const Qt::MouseButton button = click.rightButton ? Qt::RightButton : Qt::LeftButton;
            send(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton);
            // The page handles the move (and shows what a hover shows) before the press.
            QTimer::singleShot(150, target, [target, local, button, click, done] {
                // A single click is press, release. A double click is press, release, press,
                // double-click, release, all sent within this one timer call.
                for (int time = 0; time < (click.doubleClick ? 2 : 1); ++time) {
                    send(target, QEvent::MouseButtonPress, local, button, button);
                    if (time == 1)
                        send(target, QEvent::MouseButtonDblClick, local, button, button);
                    send(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
                }
                // Tells that the events were delivered, not that the page reacted to them.
                done({});
            });
        },
        click.height);
}

void dropOnWebPage(QWidget* view, const QString& selector, QMimeData* data,
                   std::function<void(const QString& error)> done)
{
    // The pointer is over the page while it drags, as a person's is: what the item gives
    // is read there (on the part of the view that is on its screen).
    const QRect onScreen = QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) & view->screen()->geometry();
    // Must come before the text is read below. The clipping matters for a view partly off its
    // screen: 800 wide at x 1600 on a 1920-wide screen, its own centre would be x 1999, while the
    // visible part's centre is x 1759.
    QCursor::setPos(onScreen.center());
    // The text is copied out and the data, owned by this function, deleted at once, so no later
    // return has to free it.
    const QString text = data->text();
    delete data;
    if (text.isEmpty()) {
        // Read back rather than reusing the point asked for, so the message shows where the
        // pointer really is.
        const QPoint pointer = QCursor::pos();
        done(QStringLiteral("the dragged item gives no text (pointer at %1,%2, over %3)")
                 .arg(pointer.x())
                 .arg(pointer.y())
                 .arg(QGuiApplication::topLevelAt(pointer) ? QStringLiteral("a window") : QStringLiteral("nothing")));
        return;
    }
    // The engine's own drag needs a platform drag session, which an offscreen run lacks:
    // the page gets the drag's events at the element's centre from its own script, with
    // the item's text in their data, which is all its drop handling reads.
    const QString arguments =
        QString::fromUtf8(QJsonDocument(QJsonArray{selector, text}).toJson(QJsonDocument::Compact));
    // The three events share one DataTransfer, so the drop carries the text set before the first.
    // They bubble, so a handler on an ancestor gets them too. Coordinates stay in the page's own
    // pixels, so no zoom is applied, unlike the mouse paths. True means the events were
    // dispatched, whether or not the page accepted the drop.
    const QString script = QStringLiteral("(function (a) {"
                                          "  var element = document.querySelector(a[0]);"
                                          "  if (!element) return false;"
                                          "  element.scrollIntoView({block: 'center'});"
                                          "  var r = element.getBoundingClientRect();"
                                          "  var data = new DataTransfer();"
                                          "  data.setData('text/plain', a[1]);"
                                          "  ['dragenter', 'dragover', 'drop'].forEach(function (type) {"
                                          "    element.dispatchEvent(new DragEvent(type, {bubbles: true,"
                                          "      cancelable: true, clientX: r.left + r.width / 2,"
                                          "      clientY: r.top + r.height / 2, dataTransfer: data}));"
                                          "  });"
                                          "  return true;"
                                          "})(%1)")
                               .arg(arguments);
    auto answer = std::make_shared<std::function<void(const QString& error)>>(std::move(done));
    if (!WebViewsModule::runScript(view, script, [selector, answer](const QVariant& dropped) {
            (*answer)(dropped.toBool() ? QString() : QStringLiteral("nothing in the page matches ") + selector);
        }))
        (*answer)(NoWebView);
}

void mouseDragToWebPage(QWidget* from, const QPoint& start, QWidget* view, const QString& selector,
                        std::function<void(const QString& error)> done)
{
    QWidget* top = from ? from->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    // Both ends of the drag are expressed in the top window's coordinates and sent to its one
    // native window, so the two widgets must share it. A null `from` ends here too, through the
    // null window.
    if (!window || !view || view->window() != top) {
        done(QStringLiteral("the palette and the page are not in one shown window"));
        return;
    }
    const QPointer<QWindow> guardedWindow(window);
    const QPoint origin = from->mapTo(top, start);
    findCentre(view, selector,
               [guardedWindow, top, origin, done = std::move(done)](QWidget* found, const QPointF& local,
                                                                    const QString& error) {
                   // When the view was found but the window has gone, the error is still empty, so
                   // a text is supplied.
                   if (!found || !guardedWindow) {
                       done(error.isEmpty() ? QStringLiteral("the window is gone") : error);
                       return;
                   }
                   const QPoint end = found->mapTo(top, local.toPoint());
                   // Each event as the window system gives it to the window: the window
                   // finds the widget under the pointer, or the one the press holds.
                   const auto give = [guardedWindow](QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                                                     Qt::MouseButtons held) {
                       // Checked at every event, because handling an earlier one may have closed
                       // the window.
                       if (!guardedWindow)
                           return;
                       QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(guardedWindow->mapToGlobal(at)),
                                         button, held, Qt::NoModifier);
                       QCoreApplication::sendEvent(guardedWindow, &event);
                   };
                   give(QEvent::MouseMove, origin, Qt::NoButton, Qt::NoButton);
                   give(QEvent::MouseButtonPress, origin, Qt::LeftButton, Qt::LeftButton);
                   // Forty moves at 15 ms make the drag last about 600 ms, with the event loop
                   // running between moves so the application can follow it.
                   constexpr int steps = 40;
                   auto step = std::make_shared<int>(0);
                   // The window owns the timer, so the moves stop if the window is destroyed
                   // during the drag.
                   auto* timer = new QTimer(guardedWindow);
                   timer->setInterval(15);
                   QObject::connect(timer, &QTimer::timeout, timer, [timer, step, origin, end, give, done] {
                       ++*step;
                       // Each point is computed from the origin, so rounding does not build up.
                       // From (100, 300) to (500, 100), the first move is at (110, 295) and the
                       // fortieth exactly at the end.
                       const QPoint at = origin + (end - origin) * *step / steps;
                       // No button changes during a move, but the left one stays held, which is
                       // what makes it a drag.
                       give(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                       if (*step < steps)
                           return;
                       // Stopped before the release, so no further tick can follow even if
                       // handling the release runs an event loop. Deletion is deferred because
                       // this code is running inside the timer's own signal.
                       timer->stop();
                       timer->deleteLater();
                       give(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
                       done({});
                   });
                   timer->start();
               });
}

// Reads the page and the frames directly in it, joined by line breaks. A page without a body
// counts as empty text, and a frame that throws is skipped without losing the others.
void readWebPageText(QWidget* view, std::function<void(const QString& text, const QString& error)> done)
{
    // Frames of another origin cannot be read, and are left out.
    static const QString script = QStringLiteral("(function () {"
                                                 "  var texts = [document.body ? document.body.innerText : ''];"
                                                 "  document.querySelectorAll('iframe').forEach(function (frame) {"
                                                 "    try { texts.push(frame.contentDocument.body.innerText); }"
                                                 "    catch (e) {}"
                                                 "  });"
                                                 "  return texts.join('\\n');"
                                                 "})()");
    auto answer = std::make_shared<std::function<void(const QString&, const QString&)>>(std::move(done));
    if (!WebViewsModule::runScript(view, script, [answer](const QVariant& text) {
            // The type is tested rather than the content: an empty page is a success with empty
            // text, while a result that is no string is an error.
            if (text.userType() == QMetaType::QString)
                (*answer)(text.toString(), {});
            else
                (*answer)({}, QStringLiteral("the page gave no text"));
        }))
        (*answer)({}, NoWebView);
}
