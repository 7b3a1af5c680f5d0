#pragma once

#include "QuickHtmlDocument.h"

#include <QString>

#include <memory>

class CampaignContentEntity;
class CampaignLinkEntity;
class CampaignManager;
class CampaignObjectEntity;
class CampaignSendEntity;

// What the quick HTML editor stores for one send (A or B) of a campaign: the send's
// quick HTML file, the content's Link rows and the send's Object rows. It writes only
// while the campaign is being edited (its State present and 0); otherwise the editor is
// read-only and every write is refused. GUI thread only.
class QuickHtmlEditorModel
{
public:
    QuickHtmlEditorModel(std::shared_ptr<CampaignManager> campaign, bool isSendA);

    std::shared_ptr<CampaignManager> campaign() const { return m_campaign.lock(); }
    // The edited send and its HTML content, as the campaign holds them now.
    std::shared_ptr<CampaignSendEntity> send() const;
    std::shared_ptr<CampaignContentEntity> content() const;
    bool canWrite() const;

    // The send's folder of the standard editors, where its HTML and images live.
    QString editorFolder() const;
    // The recipient fields (ID and caption) in their order.
    QList<std::pair<QString, QString>> recipientFields() const;
    // The send's quick HTML; empty when there is none.
    QString storedHtml() const;
    // Records the HTML and brings the content's Link rows in line with its links. False,
    // writing nothing, when the editor is read-only; false when a step failed (logged).
    bool record(const QString& html);

    // The content's row of the link (the last one at that location, letter case aside),
    // or a new default row, stored. Null when read-only or when the row cannot be made.
    std::shared_ptr<CampaignLinkEntity> linkRowFor(const QuickHtmlDocument::LinkElement& link);
    bool saveLink(const CampaignLinkEntity& row);

    // The send's row of the image: the last at that location, else the last of that file,
    // else a new embedded row, stored. Null when read-only.
    std::shared_ptr<CampaignObjectEntity> objectRowFor(const QuickHtmlDocument::ImageElement& image);
    bool saveObject(const CampaignObjectEntity& row);
    // The row of an image just imported into the send (embedded, from a file or an
    // address): its identifier and where it came from. False when read-only.
    bool recordImport(const QString& id, const QString& uri);

private:
    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
};
