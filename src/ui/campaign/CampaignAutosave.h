#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// Keeps an open campaign on disk while the person works: once they have typed or clicked
// in its window and then paused, the campaign is saved, so that an abrupt end of the
// program (a crash, a power cut, a kill) loses seconds of work, not the whole visit. The
// save waits for the pause so that it does not read what the person is changing.
class CampaignAutosave : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kPause{2000};

    // `save` starts a save and says whether it did (false: one runs already, or the
    // campaign cannot be saved now; it is tried again a pause later, and so on until it
    // is).
    CampaignAutosave(QWidget* screenView, std::function<bool()> save, QObject* parent = nullptr);
    ~CampaignAutosave() override;

    // Something was changed since the last save.
    bool isPending() const { return m_touched; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pauseEnded();

    QPointer<QWidget> m_screenView;
    std::function<bool()> m_save;
    QTimer m_pause;
    bool m_touched = false;
};
