/*
 * Turns each call of the sending interface into the Routing function of the same name, adding an
 * environment and moving both callbacks on. The environment is fetched anew through a stored
 * function for each call, so a change in what that function returns reaches the next send and
 * leaves earlier ones alone. The engine itself keeps no state about sends; a static helper derives
 * the identifying part of an environment from a stored sign-in record.
 */
#include "RoutingSendingEngine.h"

#include "Routing.h"

#include "account/Account.h"
#include "account/Store.h"

RoutingSendingEngine::RoutingSendingEngine(EnvironmentSource environment)
    : m_environment(std::move(environment))
{
}

Routing::Environment RoutingSendingEngine::environmentOf(const Store& store)
{
    Routing::Environment environment;
    // Both the licence and its account may be null; either gap gives an empty account identifier,
    // while the login identifier is filled in regardless.
    environment.accountID = store.license && store.license->account ? store.license->account->uid : QString();
    environment.loginID = store.login.uid;
    if (store.license) {
        const License& license = *store.license;
        RoutingAccountFacts& facts = environment.accountFacts;
        facts.defaultTrackingDomain = license.defaultTrackingDomain;
        facts.defaultImageDomain = license.defaultImageDomain;
        facts.defaultSslDomain = license.defaultSslDomain;
        facts.defaultTestTrackingDomain = license.defaultTestTrackingDomain;
        facts.defaultTestImageDomain = license.defaultTestImageDomain;
        facts.defaultTestSslDomain = license.defaultTestSslDomain;
        facts.signature = license.account ? license.account->signature.value_or(QString()) : QString();
    }
    return environment;
}

Routing::Environment RoutingSendingEngine::environment() const
{
    // An empty std::function would throw when called, so an engine built without a source passes
    // on a default environment instead.
    return m_environment ? m_environment() : Routing::Environment();
}

void RoutingSendingEngine::sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                                   const QString& previewRecipient, RoutedSends success,
                                                   Failure failure)
{
    Routing::sendPreviewFromCampaign(campaign, type, previewRecipient, environment(), std::move(success),
                                     std::move(failure));
}

void RoutingSendingEngine::sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                                        Failure failure)
{
    Routing::sendCampaign(campaign, environment(), std::move(success), std::move(failure));
}

void RoutingSendingEngine::sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                                                Failure failure)
{
    Routing::sendTestFromCampaign(campaign, environment(), std::move(success), std::move(failure));
}
