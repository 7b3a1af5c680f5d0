/*
 * Gives screens their default behaviour: a view built on first use and deleted with the screen,
 * log lines for appearing, disappearing and resizing, and plain answers for subclasses to
 * override. view() also caches the class name, which the destructor needs for its log line.
 */
#include "Screen.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

namespace {

QString isMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return QVLog::toText(application && QThread::currentThread() == application->thread());
}

} // namespace

Screen::Screen(QObject* parent)
    : QObject(parent)
{
}

Screen::Screen(Navigator& navigator, QObject* parent)
    : QObject(parent)
    , m_navigator(&navigator)
{
}

void Screen::finish(Callback done, std::function<void(const QString&)>)
{
    if (done)
        done();
}

Screen::~Screen()
{
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", className(), isMainThread());
    // The screen's own part is gone by now, while its connections to the view's widgets
    // stay until QObject's destructor: the view closing (a header's geometry changing, a
    // field losing the focus) must not call the screen's slots on what is left of it.
    if (QWidget* const view = m_view.data()) {
        QObject::disconnect(view, nullptr, this, nullptr);
        for (QObject* const part : view->findChildren<QObject*>())
            QObject::disconnect(part, nullptr, this, nullptr);
    }
    delete m_view.data();
}

QString Screen::className() const
{
    // metaObject() is virtual: while this class's own constructor or destructor runs, it names
    // only Screen. The real name is therefore kept once known, and a cached base name is looked up
    // again.
    if (m_className.isEmpty() || m_className == QLatin1String(staticMetaObject.className()))
        m_className = QString::fromLatin1(metaObject()->className());
    return m_className;
}

QWidget* Screen::view()
{
    if (!m_view) {
        className();
        // loadView must not call view(): m_view is still empty there and the calls would recurse
        // without end. A null result is not remembered, so the next call tries again.
        m_view = loadView();
        if (m_view)
            m_view->setObjectName(className());
    }
    return m_view.data();
}

QWidget* Screen::loadView()
{
    return new QWidget;
}

void Screen::didResize()
{
    QV_LOG_INFO("[NAV] %1 DidResize", className());
}

void Screen::windowWillMiniaturize()
{
    QV_LOG_INFO("[NAV] %1 WindowWillMiniaturize", className());
    m_isMiniaturize = true;
}

void Screen::windowDidDeminiaturize()
{
    QV_LOG_INFO("[NAV] %1 WindowDidDeminiaturize", className());
    m_isMiniaturize = false;
}

void Screen::viewWillAppear()
{
    QV_LOG_INFO("[NAV] %1 ViewWillAppear", className());
}

void Screen::viewDidAppear()
{
    QV_LOG_INFO("[NAV] %1 ViewDidAppear", className());
}

void Screen::viewWillDisappear()
{
    QV_LOG_INFO("[NAV] %1 ViewWillDisappear", className());
}

QString Screen::title() const
{
    QV_LOG_ERROR("%1 has no title", QStringLiteral("<%1: %2>").arg(className()).arg(quintptr(this), 0, 16));
    return QStringLiteral("N/A");
}

QString Screen::backButtonCaption() const
{
    return Strings::text(QStringLiteral("UcCampHtml_Back"));
}

void Screen::viewCouldDisappear(Callback success, Callback)
{
    // The default agrees to be left at once, before returning; the second callback is not used.
    if (success)
        success();
}
