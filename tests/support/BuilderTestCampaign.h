#pragma once

// What the builder's tests share: a new campaign of a temporary account, open for
// edition (its send A has the builder's folder), and calls into a builder page that
// wait for the page's answer.
#include "EventLoopWait.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEnginePage>

#include <memory>

class BuilderTestCampaign
{
public:
    explicit BuilderTestCampaign(const QString& owner)
    {
        if (!SettingsManager::paths())
            return;
        CampaignSession session;
        session.currentLoginID = [] { return QStringLiteral("login-7"); };
        m_index =
            CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc-1")), session);
        if (const std::shared_ptr<IndexObject> entry = m_index->createItem())
            m_campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(owner));
    }
    ~BuilderTestCampaign()
    {
        m_campaign.reset();
        m_index.reset();
    }

    // None when the campaign could not be made.
    const std::shared_ptr<CampaignManager>& campaign() const { return m_campaign; }
    QString wizardFile() const { return m_campaign->htmlWizardFilePath(*m_campaign->sendA()); }
    bool writeWizardFile(const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(wizardFile()).absolutePath());
        QFile file(wizardFile());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray readWizardFile() const
    {
        QFile file(wizardFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    TemporaryHome m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<CampaignManager> m_campaign;
};

namespace builderpage {

// The page function's answer (undefined when the page did not answer in time).
inline QJsonValue call(WebBridge& bridge, const QString& function, const QJsonArray& arguments = {})
{
    QJsonValue result = QJsonValue::Undefined;
    bool done = false;
    bridge.call(function, arguments, [&](const QJsonValue& value, const QString&) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; }, 30000);
    return result;
}

// The script's value in the page's main world.
inline QVariant run(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitUntil([&] { return done; }, 30000);
    return result;
}

} // namespace builderpage
