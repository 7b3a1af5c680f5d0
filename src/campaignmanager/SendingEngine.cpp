/*
 * Keeps one process-wide sending engine behind a mutex and passes the campaign manager's send,
 * test, preview, split and cancel requests to it. Each request first takes its own shared
 * reference to the engine; with none registered, the failure callback gets the error and nothing
 * else happens.
 */
#include "SendingEngine.h"

#include "CampaignManager.h"

#include <mutex>

namespace {

std::mutex& engineMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SendingEngine>& registeredEngine()
{
    static std::shared_ptr<SendingEngine> engine;
    return engine;
}

// True with `engine` set, or false after reporting to `failure`, which may be empty. The callers
// move their callbacks away only on true, so `failure` is still intact here.
template <typename Failure> bool withEngine(std::shared_ptr<SendingEngine>& engine, const Failure& failure)
{
    engine = SendingEngine::current();
    if (!engine && failure)
        failure(SendingEngine::noEngineError());
    return engine != nullptr;
}

} // namespace

void SendingEngine::setCurrent(std::shared_ptr<SendingEngine> engine)
{
    std::lock_guard lock(engineMutex());
    registeredEngine() = std::move(engine);
}

std::shared_ptr<SendingEngine> SendingEngine::current()
{
    std::lock_guard lock(engineMutex());
    // Copied under the lock but used after it: the engine stays alive through a call even if
    // setCurrent() replaces it meanwhile, and it may itself call current() without blocking.
    return registeredEngine();
}

Error SendingEngine::noEngineError()
{
    return Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1, QStringLiteral("No sending engine"));
}

// shared_from_this() needs the manager to be owned by a shared_ptr and throws std::bad_weak_ptr
// otherwise; the same holds for the other hand-offs that pass the campaign.
void CampaignManager::sendPreviewWithType(quint64 type, const QString& previewRecipient,
                                          SendingEngine::RoutedSends success, SendingEngine::Failure failure)
{
    std::shared_ptr<SendingEngine> engine;
    if (withEngine(engine, failure))
        engine->sendPreviewFromCampaign(shared_from_this(), type, previewRecipient, std::move(success),
                                        std::move(failure));
}

void CampaignManager::sendCampaignWithSuccess(SendingEngine::RoutedSends success, SendingEngine::Failure failure)
{
    std::shared_ptr<SendingEngine> engine;
    if (withEngine(engine, failure))
        engine->sendCampaign(shared_from_this(), std::move(success), std::move(failure));
}

void CampaignManager::sendTestWithSuccess(SendingEngine::RoutedSends success, SendingEngine::Failure failure)
{
    std::shared_ptr<SendingEngine> engine;
    if (withEngine(engine, failure))
        engine->sendTestFromCampaign(shared_from_this(), std::move(success), std::move(failure));
}

void CampaignManager::sendSplitRestFromSendId(const QString& sendID, SendingEngine::Done success,
                                              SendingEngine::Failure failure)
{
    std::shared_ptr<SendingEngine> engine;
    if (withEngine(engine, failure))
        engine->sendSplitRestForCampaign(shared_from_this(), sendID, std::move(success), std::move(failure));
}

// Goes by the identifiers alone, so the engine is not given the campaign.
void CampaignManager::cancelRoutingSend(const QString& sendID, const QString& campaignID, SendingEngine::Done success,
                                        SendingEngine::Failure failure)
{
    std::shared_ptr<SendingEngine> engine;
    if (withEngine(engine, failure))
        engine->cancelRoutingSend(sendID, campaignID, std::move(success), std::move(failure));
}
