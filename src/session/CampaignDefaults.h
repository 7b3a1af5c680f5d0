#pragma once

#include <QString>

#include <memory>
#include <optional>

class StoreManager;

// The account's defaults every new campaign starts from, as the settings' campaign tabs
// read and write them: the sending options and reply-to of the campaign settings row,
// and its analytics tagging. Plain values: the screens never hold the stored row. The
// row is the session's one shared object, so a value put there is seen by the whole
// session at once; a write stores it in the main database.
namespace CampaignDefaults {

// Bits of the tracking value: opens, then link clicks.
inline constexpr qint64 TrackOpens = 1;
inline constexpr qint64 TrackOpensAndClicks = 3;

struct Sending
{
    std::optional<bool> removeDuplicate;
    std::optional<bool> authenticated;
    // 0 no tracking, 1 opens, 2 clicks, 3 both; none: never chosen.
    std::optional<qint64> monitorEvents;
    QString replyAddress;
    QString replyName;
};
// None of the values without an open account.
Sending sending(const std::shared_ptr<StoreManager>& store);
// Puts the values into the session's row, in memory only.
void putSending(const std::shared_ptr<StoreManager>& store, const Sending& values);

struct Analytics
{
    // Yes: new campaigns tag their links with these values; no: the user is asked each
    // time; none: never chosen.
    std::optional<bool> activated;
    QString source;
    QString medium;
    QString name;
};
Analytics analytics(const std::shared_ptr<StoreManager>& store);
void putAnalytics(const std::shared_ptr<StoreManager>& store, const Analytics& values);

// Writes the session's row to the main database. False without an open
// account or when the write failed; the session keeps the values in memory either way.
bool write(const std::shared_ptr<StoreManager>& store);

} // namespace CampaignDefaults
