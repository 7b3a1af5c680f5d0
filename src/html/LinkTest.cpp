// The reachability test of a link.
#include "Link.h"

#include "LinkTester.h"

#include <QUrl>

void Link::testLinkInCampaign(const LinkTestCampaign& campaign, std::function<void()> success,
                              std::function<void()> failure, LinkTester* tester)
{
    const auto report = [this](int status, const std::function<void()>& callback) {
        m_statusCode = status;
        if (callback)
            callback();
    };

    // Pages the service provides are not requested.
    const bool serviceWebCopy = m_type == int(ItemActivityKindEnum::WEBCOPY) && campaign.webCopyKind == 0;
    const bool serviceUnsubscribe = (m_type == int(ItemActivityKindEnum::UNSUBSCRIBESHOW) ||
                                     m_type == int(ItemActivityKindEnum::UNSUBSCRIBEREAL)) &&
                                    campaign.unsubscriptionKind != 3;
    if (serviceWebCopy || serviceUnsubscribe) {
        report(200, success);
        return;
    }
    if (m_url.isEmpty()) {
        report(-1, failure);
        return;
    }
    // A placeholder the user has not overwritten yet ("<contact-mail>").
    if (m_url.startsWith(u'<') && m_url.endsWith(u'>')) {
        report(200, failure);
        return;
    }

    QString address = m_url;
    if (address.contains(QLatin1String("www")) && !address.contains(QLatin1String("http")))
        address = QStringLiteral("http://%1").arg(address);
    // Tolerant parsing escapes what may not stand in a URL and keeps valid escapes.
    const QUrl url(address, QUrl::TolerantMode);

    const std::weak_ptr<int> alive = m_lifetime;
    (tester ? tester : LinkTester::shared())
        ->test(url, [this, alive, success = std::move(success), failure = std::move(failure)](int status) {
            if (alive.expired())
                return;
            m_statusCode = status;
            const auto& callback = status == -1 ? failure : success;
            if (callback)
                callback();
        });
}
