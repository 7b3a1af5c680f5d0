/*
 * Keeps a task's caption under a mutex and mirrors it on a panel built at the first request. A
 * rename stores the caption at once and leaves the panel's update to the main thread. The panel
 * paints from its own copy, so painting takes no lock.
 */
#include "Notification.h"

#include "core/Dispatch.h"
#include "ui/kit/FontManager.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

// The panel: a dark rounded rectangle with the caption on one line.
class NotificationPanel : public QWidget
{
public:
    explicit NotificationPanel(QString caption) : m_caption(std::move(caption))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void setCaption(const QString& caption)
    {
        m_caption = caption;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(outline, QColor(45, 45, 45));
        const AttributedString text = FontManager::stringWithNSString(m_caption, 12, false, Qt::white, true);
        const QSizeF size = text.size();
        // Eight pixels stay free on each side, and the line is centred in height: text 16 high in
        // a panel 40 high starts at 12.
        text.draw(painter, QRectF(8, (height() - size.height()) / 2, width() - 16, size.height()));
    }

private:
    QString m_caption;
};

} // namespace

Notification::Notification(QString name) : m_name(std::move(name))
{
}

Notification::~Notification()
{
    // The last holder may be a background thread: the panel goes on the main thread.
    if (QWidget* view = m_view.data())
        view->deleteLater();
}

QString Notification::name() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

void Notification::setName(const QString& name)
{
    // The pointer turns null if the panel is destroyed before the queued update runs. With no
    // panel yet, the update does nothing: the stored name captions the one made later.
    QPointer<QWidget> view;
    {
        std::lock_guard lock(m_mutex);
        m_name = name;
        view = m_view;
    }
    runOnMainThreadAsync([view, name] {
        if (auto* panel = static_cast<NotificationPanel*>(view.data()))
            panel->setCaption(name);
    });
}

QWidget* Notification::progressManagerView()
{
    std::lock_guard lock(m_mutex);
    // Also true after the panel was destroyed elsewhere: a new one then starts with the current
    // name.
    if (!m_view)
        m_view = new NotificationPanel(m_name);
    return m_view.data();
}
