#pragma once

#include "session/SessionSaves.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class AttributedTextView;
class PopinSpinner;

// What a sign-out or a quit waits for once the main window has gone: a small window of
// its own with a spinner, the exit's title and one line for each save still under way
// ("Saving the list “Customers”…"). It reads those lines from `waitedFor` on the main
// thread every moment and shows as soon as there is one; an exit still under way after a
// moment shows it too, with a line of its own for work not named: one with nothing to
// wait for ends before that moment and shows nothing, one that waits never leaves an
// empty screen. Once shown it stays until its owner deletes it, as the exit ends.
class ExitWaitingWindow : public QWidget
{
    Q_OBJECT

public:
    using WaitedFor = std::function<QStringList()>;

    ExitWaitingWindow(const QString& title, WaitedFor waitedFor, QWidget* parent = nullptr);

    // The lines of what an exit waits for, in the interface's language.
    static QStringList linesFor(const QList<SaveUnderWay>& saves);

    // The lines shown (empty while hidden).
    QStringList lines() const { return m_lines; }
    // Reads what is waited for again now; the timer does it every moment.
    void refresh();

protected:
    // A frame: without the desktop's own, the white window would melt into a white page.
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    WaitedFor m_waitedFor;
    QElapsedTimer m_since;
    QStringList m_lines;
    QTimer m_poll;
    QPointer<AttributedTextView> m_title;
    QPointer<AttributedTextView> m_text;
    QPointer<PopinSpinner> m_spinner;
};
