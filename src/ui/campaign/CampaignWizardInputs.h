#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CampaignManager;
class CampaignMetadata;
class Domain;

// What the campaign screen's menu rules read of a campaign, copied on the GUI thread so
// that the rules can run on a background queue while the pages keep editing the
// campaign. Of the recipient entries only their number is kept.
struct CampaignWizardInputs
{
    // One message's header fields (its send settings).
    struct Header
    {
        bool present = false;
        QString subject;
        QString emailFrom;
        QString emailReplyTo;
        QString emailCC;
        qint64 advancedFieldsUsed = 0;
    };
    struct SendingDomain
    {
        QString uid;
        qint64 validity = 0;
    };

    qint64 shownPages = 0;
    qint64 splitMessageKind = 0;
    qint64 textualContentKind = 0;
    qint64 count = 0;
    std::optional<qint64> splitPercent;
    QString displayName;
    bool useCustomDomain = false;
    QString sendingDomain;
    bool useInboxPreview = false;

    // The recipients read, or, before they are, the stored count (see entryCount).
    qint64 recipientEntryCount = 0;
    Header headerA;
    Header headerB;
    bool hasSendA = false;
    bool hasSendB = false;
    // The send has an HTML content whose editor is set.
    bool editorUsedA = false;
    bool editorUsedB = false;
    bool htmlValidA = false;
    bool htmlValidB = false;
    quint64 textSizeA = 0;
    quint64 textSizeB = 0;
    QList<SendingDomain> domains;

    // The metadata's part only.
    static CampaignWizardInputs fromMetadata(const CampaignMetadata& metadata);
    // The recipient entries the menu and the campaign screen count: those read once
    // they all are, the stored count (or the part read, when more) before.
    static qint64 entryCount(bool loaded, qsizetype objects, qint64 storedCount);
    // The whole copy, with the account's sending domains. GUI thread.
    static CampaignWizardInputs fromCampaign(CampaignManager& campaign,
                                             const QList<std::shared_ptr<Domain>>& accountDomains);
};
