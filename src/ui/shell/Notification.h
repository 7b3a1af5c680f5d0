#pragma once

#include <QPointer>
#include <QString>

#include <mutex>

class QWidget;

// A running task as the main window's task area shows it: a caption on a dark panel.
// The code running the task may hold and name it from any thread; its panel is made
// on the main thread, when the task area first shows it.
class Notification
{
public:
    explicit Notification(QString name = {});
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    QString name() const;
    void setName(const QString& name);

    // The panel (main thread only).
    QWidget* progressManagerView();

private:
    mutable std::mutex m_mutex;
    QString m_name;
    QPointer<QWidget> m_view;
};
