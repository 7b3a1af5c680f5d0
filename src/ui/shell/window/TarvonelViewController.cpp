/*
 * Gives a screen its default behaviour: a widget made on first use, a cached class name for logs
 * and object naming, and appearance and window hooks that log. view() calls loadView() once and
 * keeps the result until the destructor deletes it. The two miniaturise hooks also keep
 * m_isMiniaturize in step with the window.
 */
#include "TarvonelViewController.h"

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

TarvonelViewController::TarvonelViewController(QObject* parent) : QObject(parent)
{
}

TarvonelViewController::~TarvonelViewController()
{
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", className(), isMainThread());
    // A view that was never loaded is null here, and deleting null does nothing.
    delete m_view.data();
}

QString TarvonelViewController::className() const
{
    // While a base constructor or destructor runs, metaObject() answers for the base class, so a
    // cached base name is looked up again.
    if (m_className.isEmpty() || m_className == QLatin1String(staticMetaObject.className()))
        m_className = QString::fromLatin1(metaObject()->className());
    return m_className;
}

QWidget* TarvonelViewController::view()
{
    if (!m_view) {
        // Caches the derived name now, so that the destructor can still log it.
        className();
        m_view = loadView();
        if (m_view)
            m_view->setObjectName(className());
    }
    return m_view.data();
}

QWidget* TarvonelViewController::loadView()
{
    return new QWidget;
}

void TarvonelViewController::didResize()
{
    QV_LOG_INFO("[NAV] %1 DidResize", className());
}

void TarvonelViewController::windowWillMiniaturize()
{
    QV_LOG_INFO("[NAV] %1 WindowWillMiniaturize", className());
    m_isMiniaturize = true;
}

void TarvonelViewController::windowDidDeminiaturize()
{
    QV_LOG_INFO("[NAV] %1 WindowDidDeminiaturize", className());
    m_isMiniaturize = false;
}

void TarvonelViewController::viewWillAppear()
{
    QV_LOG_INFO("[NAV] %1 ViewWillAppear", className());
}

void TarvonelViewController::viewDidAppear()
{
    QV_LOG_INFO("[NAV] %1 ViewDidAppear", className());
}

void TarvonelViewController::viewWillDisappear()
{
    QV_LOG_INFO("[NAV] %1 ViewWillDisappear", className());
}

QString TarvonelViewController::title() const
{
    QV_LOG_ERROR("%1 has no title", QStringLiteral("<%1: %2>").arg(className()).arg(quintptr(this), 0, 16));
    return QStringLiteral("N/A");
}

QString TarvonelViewController::backButtonCaption() const
{
    return Strings::text(QStringLiteral("UcCampHtml_Back"));
}

void TarvonelViewController::viewCouldDisappear(Callback success, Callback)
{
    // Agrees at once, before returning; the failure callback is never used here.
    if (success)
        success();
}
