#pragma once

#include "SplitGeometry.h"

#include <QString>

#include <functional>
#include <memory>

class CampaignManager;
class CampaignMetadata;

// What the split-test page reads and writes of its campaign: what is split, the
// percent the two test groups take, how and when the winner is chosen. Only an unsent
// campaign (State present and 0) is written. Main thread only.
class SplitTestModel
{
public:
    // The stored values of SplitMessageKind.
    enum Kind : qint64
    {
        NoSplit = 0,
        Sender = 1,
        Subject = 2,
        Message = 3,
    };
    // The stored values of SplitTriggerKind.
    enum Trigger : qint64
    {
        Manual = 0,
        BestOpenRate = 1,
        BestClickRate = 2,
    };
    // The stored values of SplitDelayKind (minutes are offered by no page).
    enum DelayKind : qint64
    {
        Hours = 0,
        Days = 1,
        Minutes = 2,
    };
    static constexpr int MinimumDelay = 1;
    static constexpr int MaximumDelay = 99;

    explicit SplitTestModel(std::shared_ptr<CampaignManager> campaign);

    // Reads the campaign's settings again (the page does it when it is made).
    void load();

    bool writable() const;
    qint64 percent() const { return m_percent; }
    void setPercent(qint64 percent) { m_percent = percent; }
    // The recipients of the campaign, read from its metadata on each showing.
    qint64 recipientCount() const { return m_count; }
    void readRecipientCount();

    // The split kind the page selects: the stored one when subject or message, else the
    // sender.
    qint64 selectedKind() const;
    // Sets the kind in the metadata and in both sends' settings, in memory.
    void setKind(qint64 kind);
    // Drops the split: kind 0 in the metadata and in both sends' settings.
    void dropSplit();

    qint64 trigger() const { return m_trigger; }
    void setTrigger(qint64 trigger) { m_trigger = trigger; }
    // The delay as stored (0 when absent): the field's first text.
    qint64 storedDelay() const { return m_storedDelay; }
    qint64 delayKind() const { return m_delayKind; }
    void setDelayKind(qint64 kind) { m_delayKind = kind; }

    SplitGeometry::Groups groupsFor(float percent) const { return SplitGeometry::groupsFor(m_count, percent); }
    // Whether the page offers its warning: an unsent campaign of 300 recipients or fewer.
    bool offersWarning() const;

    // Writes the percent, the trigger, the delay (the stepper's value) and its unit, then
    // saves the metadata file off the GUI thread; nothing for a campaign that is no longer
    // a draft (false). `done` hears on the GUI thread whether the file was written, and
    // the file.
    bool save(qint64 delay, std::function<void(bool written, const QString& file)> done = {});

private:
    std::shared_ptr<CampaignMetadata> metadata() const;

    std::shared_ptr<CampaignManager> m_campaign;
    qint64 m_percent = SplitGeometry::DefaultPercent;
    qint64 m_count = 0;
    qint64 m_trigger = BestOpenRate;
    qint64 m_storedDelay = 0;
    qint64 m_delayKind = Hours;
};
