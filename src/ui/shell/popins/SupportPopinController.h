#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <QString>

#include <functional>

class PointingHandCursorButton;
class QLabel;

// The support toolbox of one campaign: its name and identifier, copying the identifier,
// rebuilding its statistics and archiving its folder as "<id>.zip" beside it, after which
// it says where the archive went (or why there is none) and offers to show it in its
// folder. None of the actions closes the popin. Identifiers that do not have the
// short-identifier shape never reach a path or a request.
class SupportPopinController : public PopinContentController
{
    Q_OBJECT

public:
    // What the popin works with of the open account: its campaigns folder (the archive
    // goes there) and the rebuild of a campaign's statistics.
    struct Account
    {
        QString campaignsFolder;
        std::function<void(const QString& campaignId)> rebuildStatistics;
        // Shows a folder in the system's file browser (the desktop's by default).
        std::function<void(const QString& folder)> showFolder;
    };

    SupportPopinController(const QString& campaignName, const QString& campaignId, Account account);
    static std::shared_ptr<SupportPopinController> displayWithCampaignName(const QString& campaignName,
                                                                           const QString& campaignId, Account account);

    // Archives `<campaigns>/<id>` into `<campaigns>/<id>.zip`; answers the archive's
    // path, or an empty text with `error` set.
    static QString zipCampaignWithID(const QString& campaignsFolder, const QString& campaignId, QString* error);
    // 22 characters of the short identifiers' alphabet.
    static bool isShortIdentifier(const QString& text);

    Q_INVOKABLE void ActionCopy();
    Q_INVOKABLE void ActionRebuildStat();
    Q_INVOKABLE void ActionZipCampaign();
    // Shows the folder of the archive just made.
    Q_INVOKABLE void ActionShowArchive();
    Q_INVOKABLE void ActionClose();

    QString lastArchivePath() const { return m_lastArchivePath; }
    // What the archive's action said, and the offer to show it (shown once there is one).
    QLabel* archiveTextField() const { return m_archiveTextField; }
    PointingHandCursorButton* showArchiveButton() const { return m_showArchiveButton; }
    QLabel* campaignNameTextField() const { return m_campaignNameTextField; }
    QLabel* campaignIDTextField() const { return m_campaignIDTextField; }
    PointingHandCursorButton* copyButton() const { return m_copyButton; }

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QString m_campaignName;
    QString m_campaignId;
    QString m_lastArchivePath;
    Account m_account;
    QLabel* m_campaignNameTextField = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_campaignIDTextField = nullptr;
    PointingHandCursorButton* m_copyButton = nullptr;
    PointingHandCursorButton* m_statButton = nullptr;
    PointingHandCursorButton* m_zipButton = nullptr;
    QLabel* m_archiveTextField = nullptr;
    PointingHandCursorButton* m_showArchiveButton = nullptr;
};
