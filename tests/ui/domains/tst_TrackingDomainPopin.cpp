// The campaign's sending-domain choice on fixture campaigns: OK only for the default
// domains or a valid dedicated domain, and what OK writes into the campaign, its two
// sends and the account's chosen domain.
#include "CampaignFixture.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "domains/Domain.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainMetadata.h"
#include "ui/domains/TrackingDomainPopinController.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QDir>
#include <QJsonObject>
#include <QRadioButton>
#include <QTest>

namespace {

const QString kAccount = QStringLiteral("acc-1");

std::shared_ptr<Domain> domain(const QString& name, qint64 validity, const QString& expiration = QString())
{
    QJsonObject object{{"Id", name},
                       {"Validity", validity},
                       {"Purchased", !expiration.isEmpty()},
                       {"TrackingDomain", "t." + name},
                       {"ImgDomain", "img." + name}};
    if (!expiration.isEmpty())
        object.insert("Expiration", expiration);
    return Domain::fromJsonObject(object);
}

} // namespace

class tst_TrackingDomainPopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<StoreManager> m_store;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<MainMetadata> m_main;
    FakeNavigator m_navigator;
    QList<int> m_results;

    std::shared_ptr<CampaignManager> openCampaign(const QString& sendingDomain, const QString& sender)
    {
        campaignfixture::FixtureSend sendA;
        campaignfixture::FixtureSend sendB;
        sendB.kind = 3;
        auto metadata = campaignfixture::writeCampaign(kAccount, QStringLiteral("Spring"), {sendA, sendB});
        if (!metadata)
            return nullptr;
        metadata->setSendingDomain(sendingDomain);
        if (!metadata->saveToMetadata())
            return nullptr;
        m_index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, kAccount),
                                                    CampaignManager::itemClass());
        m_store->setSessionObject(&StoreManager::SessionObjects::campaignIndexer, m_index);
        const auto entry = m_index->objectForKey(metadata->getID());
        auto campaign =
            entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test"))) : nullptr;
        if (!campaign)
            return nullptr;
        campaign->setSendConfigurationA(std::make_shared<CampaignSendSettingEntity>());
        campaign->setSendConfigurationB(std::make_shared<CampaignSendSettingEntity>());
        campaign->sendConfigurationA()->setEmailFrom(sender);
        campaign->sendConfigurationB()->setEmailFrom(sender);
        return campaign;
    }

    std::shared_ptr<TrackingDomainPopinController> open(const std::shared_ptr<CampaignManager>& campaign,
                                                        const QList<std::shared_ptr<Domain>>& domains)
    {
        m_store->setSessionObject(&StoreManager::SessionObjects::domains, domains);
        AccountContext context;
        context.storeManager = m_store;
        context.mainMetadata = m_main;
        context.clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
        auto popin = TrackingDomainPopinController::open(m_navigator, context, campaign,
                                                         [this](int result) { m_results.append(result); });
        popin->view()->show();
        return popin;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_store = std::make_shared<StoreManager>(Store());
        m_main = std::make_shared<MainMetadata>(kAccount);
        m_store->setSessionObject(&StoreManager::SessionObjects::mainMetadata, m_main);
        m_results.clear();
    }
    void cleanup()
    {
        m_navigator.popins.clear();
        m_index.reset();
        m_store.reset();
        m_home.reset();
    }

    void theSenderKeepsItsLocalPart_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("oldDomain");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a@old.com"
                               << "old.com"
                               << "a@new.com";
        QTest::newRow("old domain as local part") << "old.com@old.com"
                                                  << "old.com"
                                                  << "old.com@new.com";
        QTest::newRow("old domain inside the host") << "old.com@x.old.com"
                                                    << "x.old.com"
                                                    << "old.com@new.com";
        QTest::newRow("another host") << "old.com@x.old.com"
                                      << "old.com"
                                      << "old.com@x.old.com";
        QTest::newRow("letter case") << "a@OLD.com"
                                     << "old.com"
                                     << "a@new.com";
        QTest::newRow("no address") << ""
                                    << "old.com"
                                    << "";
    }
    void theSenderKeepsItsLocalPart()
    {
        QFETCH(QString, address);
        QFETCH(QString, oldDomain);
        QFETCH(QString, expected);
        QCOMPARE(CampaignSendingDomains::replaceSenderDomain(address, oldDomain, QStringLiteral("new.com")), expected);
    }

    void okFollowsTheChosenDomainsValidity()
    {
        m_main->setSendingDomain_ID(QStringLiteral("NEWS.example"));
        const auto campaign = openCampaign(QString(), QStringLiteral("shop@tarvonel.example"));
        QVERIFY(campaign);
        const auto popin =
            open(campaign, {domain("promo.example", Domain::Invalid), domain("news.example", Domain::Valid),
                            domain("old.example", Domain::Expired, "2020-03-01T00:00:00Z"),
                            domain("zen.example", Domain::DelegationRequested)});
        // No sending domain yet: the default domains, which may always be taken.
        QVERIFY(popin->defaultRadio()->isChecked());
        QVERIFY(popin->selectionView()->isHidden());
        QVERIFY(popin->okButton()->isEnabled());

        // The account's chosen domain (in other letters) is preselected and marked.
        popin->dedicatedRadio()->click();
        QVERIFY(!popin->selectionView()->isHidden());
        QCOMPARE(popin->choice().selectedKey(), QStringLiteral("news.example"));
        QVERIFY(popin->okButton()->isEnabled());
        const auto items = popin->choice().items();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.first().key, QStringLiteral("news.example"));
        QVERIFY(items.first().isDefault);
        QCOMPARE(int(items.at(1).expiry), int(TrackingDomainChoice::Expiry::Passed));
        grabScreen(popin->view(), QStringLiteral("tracking_domain_popin"));

        for (const char* invalid : {"promo.example", "old.example", "zen.example"}) {
            popin->selectDomain(QString::fromLatin1(invalid));
            QVERIFY2(!popin->okButton()->isEnabled(), invalid);
        }
        // A name that is no domain changes nothing.
        popin->selectDomain(QStringLiteral("gone.example"));
        QCOMPARE(popin->choice().selectedKey(), QStringLiteral("zen.example"));
        popin->defaultRadio()->click();
        QVERIFY(popin->okButton()->isEnabled());
    }

    void choosingADomainWritesTheCampaignBothSendsAndTheAccount()
    {
        const auto campaign = openCampaign(QStringLiteral("old.com"), QStringLiteral("old.com@old.com"));
        QVERIFY(campaign);
        const auto popin = open(campaign, {domain("old.com", Domain::Valid), domain("new.com", Domain::Valid)});
        QVERIFY(popin->dedicatedRadio()->isChecked());
        popin->selectDomain(QStringLiteral("new.com"));
        QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        QCOMPARE(m_results, QList<int>{1});

        const auto metadata = CampaignMetadata::withCampaignID(campaign->metadata()->getID(), kAccount);
        QVERIFY(metadata);
        QCOMPARE(metadata->SendingDomain(), QStringLiteral("new.com"));
        QCOMPARE(metadata->TrackingDomain(), QStringLiteral("t.new.com"));
        QCOMPARE(metadata->ObjectDomain(), QStringLiteral("img.new.com"));
        QVERIFY(metadata->UseCustomDomain());
        QVERIFY(metadata->Authenticated());
        for (const auto& send : {campaign->sendConfigurationA(), campaign->sendConfigurationB()}) {
            QCOMPARE(send->SendingDomain(), QStringLiteral("new.com"));
            QCOMPARE(send->TrackingDomain(), QStringLiteral("t.new.com"));
            QCOMPARE(send->ObjectDomain(), QStringLiteral("img.new.com"));
            QVERIFY(send->UseCustomDomain());
            QCOMPARE(send->EmailFrom(), QStringLiteral("old.com@new.com"));
        }
        QCOMPARE(m_main->SendingDomain_ID(), QStringLiteral("new.com"));
        QCOMPARE(m_main->TrackingDomain_ID(), QStringLiteral("t.new.com"));

        // Back to the default domains: the campaign's and the account's are cleared; the
        // sender keeps its domain.
        const auto again = open(campaign, {domain("new.com", Domain::Valid)});
        again->defaultRadio()->click();
        QTest::mouseClick(again->okButton(), Qt::LeftButton);
        QCOMPARE(m_results, (QList<int>{1, 1}));
        QVERIFY(campaign->metadata()->SendingDomain().isEmpty());
        QVERIFY(!campaign->metadata()->UseCustomDomain());
        QVERIFY(!campaign->sendConfigurationA()->UseCustomDomain());
        QCOMPARE(campaign->sendConfigurationB()->EmailFrom(), QStringLiteral("old.com@new.com"));
        QVERIFY(m_main->SendingDomain_ID().isEmpty());
    }

    void aChoiceTheAccountCannotStoreLeavesTheCampaignAsItWas()
    {
        m_main->setSendingDomain_ID(QStringLiteral("old.com"));
        const auto campaign = openCampaign(QStringLiteral("old.com"), QStringLiteral("news@old.com"));
        QVERIFY(campaign);
        const auto popin = open(campaign, {domain("old.com", Domain::Valid), domain("new.com", Domain::Valid)});
        // The account's metadata file cannot be written: a folder stands in its place.
        QVERIFY(QDir().mkpath(QDir(m_main->getMetadaPath()).filePath(MainMetadata::metadataFileName())));
        popin->selectDomain(QStringLiteral("new.com"));
        QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        QCOMPARE(m_results, QList<int>{-1});

        QCOMPARE(m_main->SendingDomain_ID(), QStringLiteral("old.com"));
        const auto stored = CampaignMetadata::withCampaignID(campaign->metadata()->getID(), kAccount);
        QVERIFY(stored);
        QCOMPARE(stored->SendingDomain(), QStringLiteral("old.com"));
        for (const auto& send : {campaign->sendConfigurationA(), campaign->sendConfigurationB()}) {
            QCOMPARE(send->EmailFrom(), QStringLiteral("news@old.com"));
            QVERIFY(send->SendingDomain().isEmpty());
            QVERIFY(!send->UseCustomDomain());
        }
    }

    void withoutDomainsNothingCanBeChosen()
    {
        const auto campaign = openCampaign(QString(), QStringLiteral("a@old.com"));
        const auto popin = open(campaign, {});
        popin->dedicatedRadio()->click();
        QVERIFY(!popin->noDomainView()->isHidden());
        QVERIFY(popin->selectionView()->isHidden());
        QVERIFY(!popin->okButton()->isEnabled());
        // Cancel tells nothing and writes nothing.
        QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
        QVERIFY(m_results.isEmpty());
        QVERIFY(campaign->metadata()->SendingDomain().isEmpty());
    }
};

QTEST_MAIN(tst_TrackingDomainPopin)
#include "tst_TrackingDomainPopin.moc"
