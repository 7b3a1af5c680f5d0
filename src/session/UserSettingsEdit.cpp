#include "UserSettingsEdit.h"

#include "StoreManager.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

#include <QHash>

#include <cstdint>
#include <mutex>

namespace UserSettingsEdit {
namespace {

// The later writes of the settings row, in the order they were asked for. Each carries
// a copy of the whole row, and the pool may run two at once: they write one at a time,
// and a copy older than the one last written is not written (the newer copy holds its
// change), so the last change always wins on disk.
struct LaterWrites
{
    std::mutex lock;
    std::uint64_t asked = 0; // GUI thread only
    int unanswered = 0; // GUI thread only
    // Per repository: the newest copy written and whether it was stored.
    QHash<const MainRepository*, std::pair<std::uint64_t, bool>> written;
};

LaterWrites& laterWrites()
{
    static LaterWrites writes;
    return writes;
}

// Writes copy number `sequence` unless a newer one was written; answers whether the
// row on disk holds it.
bool writeInOrder(MainRepository& repository, const MainUserSettingEntity& row, std::uint64_t sequence,
                  const QString& settingName)
{
    LaterWrites& writes = laterWrites();
    const std::lock_guard guard(writes.lock);
    const auto newest = writes.written.constFind(&repository);
    if (newest != writes.written.constEnd() && newest->first > sequence)
        return newest->second;
    const bool stored = repository.updateUserSetting(row);
    if (!stored)
        QV_LOG_ERROR("The %1 user setting could not be stored", settingName);
    writes.written.insert(&repository, {sequence, stored});
    return stored;
}

} // namespace

bool apply(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
           const QString& settingName)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    const auto repository = store ? store->mainRepository() : nullptr;
    if (!settings || !repository)
        return false;
    change(*settings);
    if (!repository->updateUserSetting(*settings)) {
        QV_LOG_ERROR("The %1 user setting could not be stored", settingName);
        return false;
    }
    return true;
}

void applyLater(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
                const QString& settingName, std::function<void(bool stored)> done)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    std::shared_ptr<MainRepository> repository = store ? store->mainRepository() : nullptr;
    if (!settings || !repository) {
        if (done)
            runOnMainThreadAsync([done = std::move(done)] { done(false); });
        return;
    }
    change(*settings);
    auto row = std::static_pointer_cast<MainUserSettingEntity>(settings->copyWithZone());
    const std::uint64_t sequence = ++laterWrites().asked;
    ++laterWrites().unanswered;
    runInBackground([repository = std::move(repository), row = std::move(row), sequence, settingName,
                     done = std::move(done)]() mutable {
        const bool stored = writeInOrder(*repository, *row, sequence, settingName);
        // The repository is let go of on the GUI thread, as it was taken.
        runOnMainThreadAsync([repository = std::move(repository), stored, done = std::move(done)] {
            --laterWrites().unanswered;
            if (done)
                done(stored);
        });
    });
}

int unansweredLaterWrites()
{
    return laterWrites().unanswered;
}

} // namespace UserSettingsEdit
