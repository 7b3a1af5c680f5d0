#pragma once

#include "PVWItem.h"
#include "PreviewCaptureLoader.h"
#include "sending/preview/PVWNetwork.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CampaignManager;
class CampaignPreviewEntity;
class CampaignRepository;
class CampaignSendPreviewEntity;

// What the previews page shows and does, without widgets: the set-up exchange with the
// inbox-preview service (token, service account, the local account's folder, the
// capture types, the campaign's test), the tiles of the web mails and of the mail
// programs, and a run: a version of the test, the preview send of message A or B to the
// address the service gave, the run's SendPreview and Preview rows, the checks of the
// version every few seconds and the captures stored with their thumbnails as they end.
// A campaign keeps only its latest run; an unfinished one is checked again when the page
// opens. GUI thread only; captures are downloaded, decoded and scaled by the loader's
// workers.
class PreviewsModel : public QObject
{
    Q_OBJECT

public:
    // The page's states.
    enum State
    {
        Loaded = 0, // no earlier run stored
        Ready = 1, // tiles built, no earlier run
        LoadedWithRun = 2, // an earlier run is stored
        ReadyWithRun = 3, // tiles built from the stored run, or a version creation failed
        Asking = 4, // version creation or preview send under way
        Awaiting = 5, // the preview send is done; captures are awaited
        Over = 6 // the run's checks are over
    };
    // Where a failure shown with the service-error popin happened; its yes retries it.
    enum class Failure
    {
        SetUp,
        VersionCreation,
        PreviewSend
    };
    struct Timing
    {
        int firstCheckMs = 15'000;
        int checkIntervalMs = 5'000;
        // Checks in a row without a capture ending, beyond which the waiting ones fail.
        int maxChecks = 36;
        // An unfinished run this young is not started again for an unchanged message.
        qint64 waitSeconds = 300;
    };
    // The mail domain of the service's preview addresses.
    inline static const QString SeedDomainKey = QStringLiteral("QVPreviewSeedDomain");
    inline static const QString DefaultSeedDomain = QStringLiteral("seed.ravensight.example");

    explicit PreviewsModel(std::shared_ptr<CampaignManager> campaign, QObject* parent = nullptr);
    ~PreviewsModel() override;

    void setTiming(const Timing& timing) { m_timing = timing; }
    // Writes both send settings back, reads the latest run, starts the set-up exchange.
    void load();
    // Starts the set-up exchange again from the sign-in.
    void startSetUp();

    int state() const { return m_state; }
    bool canRun() const { return m_canRun; }
    const QList<PVWItemPtr>& webmails() const { return m_itemsWebm; }
    const QList<PVWItemPtr>& apps() const { return m_itemsApps; }
    // Mail programs first, then web mails.
    QList<PVWItemPtr> allItems() const { return m_itemsApps + m_itemsWebm; }
    // The finished captures, mail programs first, then web mails.
    QList<PVWItemPtr> finishedItems() const;
    const QString& versionId() const { return m_versionId; }
    const QString& testId() const { return m_testID; }
    bool isMessageASelected() const { return m_isMessageASelected; }
    std::shared_ptr<CampaignSendPreviewEntity> sendPreview() const { return m_sendPreview; }

    // Clients that show messages without their images take part while this is on.
    bool noImageAllowed() const { return m_noImageAllowed; }
    void setNoImageAllowed(bool allowed);
    // The key of the disclaimer's text.
    QString disclaimerKey() const;

    // The run button: a campaign split on the message asks which message first
    // (messageChoiceNeeded), any other runs message A.
    void launchPrevi();
    // Starts a run of message A or B, or refuses it (runRefused).
    void runVersion(bool isMessageA);
    // The yes of the service-error popin.
    void retry(Failure failure);

    // The capture files of a tile; empty when its names are not plain names.
    QString capturePathOf(const PVWItem& item) const;
    QString thumbnailPathOf(const PVWItem& item) const;
    PreviewCaptureLoader& loader() { return *m_loader; }
    quint64 checkRetryCount() const;
    // `then` runs on the main thread once the rows asked for so far are written.
    void whenRowsWritten(std::function<void()> then);

signals:
    void tilesChanged();
    void tileChanged(PVWItem* item);
    void stateChanged(int state);
    void canRunChanged(bool canRun);
    void serviceFailed(PreviewsModel::Failure failure);
    void runRefused();
    // Paths of the thumbnails of messages A and B.
    void messageChoiceNeeded(const QString& thumbnailA, const QString& thumbnailB);
    // A capture stored while a run goes on.
    void captureRetrieved(const PVWItemPtr& item);

private:
    class Relay;
    friend class Relay;

    // Set-up exchange.
    void didProvideToken(const QString& token);
    void didProvideAccountID(const QString& id);
    void didRetrieveFolder(const QString& id);
    void didFailRetrieveFolder();
    void didRetrieveCaptureTypes(const QList<PVWCaptureType>& types);
    void didListTests(const QJsonArray& tests);
    void didCreateTest(const QString& id);
    void setUpFailed(const char* logLine);
    void buildTiles(std::function<void()> then);
    void placeTiles(const QList<std::shared_ptr<CampaignPreviewEntity>>& stored);
    // The run's rows are read and written on the campaign's row queue, in the order asked;
    // `then` runs on the main thread afterwards, while the model lives.
    using RowWork = std::function<void(CampaignRepository& repository)>;
    void onRows(RowWork work, std::function<void()> then = {});
    // The run.
    void askVersion();
    void didCreateVersion(const QString& versionId, const QString& generatedId, int credits);
    void didFailCreatingVersion();
    void sendPreviewMessage();
    void didSendSend(const QString& sendId);
    void previewSendFailed();
    void triggerVersionCheck();
    void scheduleCheck(int delayMs);
    void didCheckVersion(const QJsonArray& captures);
    void didFailCheckingVersion();
    void captureFinal(const PVWItemPtr& item, const QString& fileName);
    void captureStored(const PVWItemPtr& item, bool ok, const QImage& thumbnail);
    void failTile(const PVWItemPtr& item);
    void finishRunWhenStored();
    void finishRun();
    void loadStoredThumbnails();
    bool isOfCurrentRun(const PVWItem& item) const;
    void updateRow(const PVWItem& item);
    void setState(int state);
    void setCanRun(bool canRun);
    void incrementCheckRetryCount();
    void resetCheckRetryCount();
    QString campaignId() const;
    QString accountId() const;

    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<Relay> m_relay;
    std::unique_ptr<PreviewCaptureLoader> m_loader;
    Timing m_timing;
    int m_state = Loaded;
    bool m_canRun = false;
    bool m_noImageAllowed = false;
    bool m_isMessageASelected = true;
    QList<PVWItemPtr> m_itemsWebm;
    QList<PVWItemPtr> m_itemsApps;
    QList<PVWCaptureType> m_capturesTypes;
    QString m_token;
    QString m_accountID;
    QString m_folderID;
    QString m_testID;
    QString m_versionId;
    QString m_generatedId;
    int m_credits = 0;
    std::shared_ptr<CampaignSendPreviewEntity> m_sendPreview;
    QList<PVWItemPtr> m_selectedSendPreviews;
    // Tiles whose capture is being downloaded and stored.
    QList<PVWItem*> m_storing;
    bool m_finishWhenStored = false;
    // The latest reading of a stored run's tiles.
    quint64 m_tilesRequest = 0;
    quint64 m_checkRetryCount = 0;
    mutable std::mutex m_checkRetryCountLock;
    QTimer m_checkTimer;
    std::unique_ptr<PVWNetwork> m_tokenNetwork;
    std::unique_ptr<PVWNetwork> m_accountNetwork;
    std::unique_ptr<PVWNetwork> m_folderCheckNetwork;
    std::unique_ptr<PVWNetwork> m_folderNetwork;
    std::unique_ptr<PVWNetwork> m_captureTypesNetwork;
    std::unique_ptr<PVWNetwork> m_testListingNetwork;
    std::unique_ptr<PVWNetwork> m_testCreationNetwork;
    std::unique_ptr<PVWNetwork> m_versionCreationNetwork;
    std::unique_ptr<PVWNetwork> m_checkNetwork;
};
