/*
 * Watches input events across the whole application and calls the save callback once the
 * campaign's window has had no such input for one pause. The event filter sets the touched flag
 * and restarts the single-shot timer; when the timer ends, the flag is cleared if the callback
 * returns true, otherwise the timer starts again.
 */
#include "CampaignAutosave.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// What a person does to change a campaign: typing, clicking, dropping.
bool changesSomething(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

CampaignAutosave::CampaignAutosave(QWidget* screenView, std::function<bool()> save, QObject* parent)
    : QObject(parent)
    , m_screenView(screenView)
    , m_save(std::move(save))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPause);
    connect(&m_pause, &QTimer::timeout, this, [this] { pauseEnded(); });
    // The campaign's pages, its popins over the window and the window's own shortcuts.
    qApp->installEventFilter(this);
}

CampaignAutosave::~CampaignAutosave()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool CampaignAutosave::eventFilter(QObject* watched, QEvent* event)
{
    if (changesSomething(event) && m_screenView && m_screenView->isVisible()) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget && widget->window() == m_screenView->window()) {
            m_touched = true;
            // Restarting pushes the save back: input at 0 s and at 1.5 s gives one attempt at 3.5
            // s.
            m_pause.start();
        }
    }
    return QObject::eventFilter(watched, event);
}

void CampaignAutosave::pauseEnded()
{
    if (!m_touched)
        return;
    if (m_save && m_save())
        m_touched = false;
    else
        m_pause.start();
}
