#pragma once

// The longest the GUI thread stayed away from its event loop while the probe ran: a
// timer ticking every millisecond on it measures the gaps between its ticks. Started and
// stopped around each measured stretch; the longest gap is kept across them.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class GuiGapProbe
{
public:
    GuiGapProbe()
    {
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestNs = std::max(m_longestNs, m_tick.nsecsElapsed());
            m_tick.restart();
        });
    }
    void start()
    {
        m_tick.start();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double longestMs() const { return double(m_longestNs) / 1e6; }

private:
    QElapsedTimer m_tick;
    QTimer m_ticker;
    qint64 m_longestNs = 0;
};
