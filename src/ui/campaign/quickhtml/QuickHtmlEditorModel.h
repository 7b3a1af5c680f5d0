#pragma once

#include "QuickHtmlDocument.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CampaignContentEntity;
class CampaignLinkEntity;
class CampaignManager;
class CampaignObjectEntity;
class CampaignSendEntity;

// What the quick HTML editor stores for one send (A or B) of a campaign: the send's
// quick HTML file, the content's Link rows and the send's Object rows. It writes only
// while the campaign is being edited (its State present and 0); otherwise the editor is
// read-only and every write is refused. Called on the GUI thread; its rows and files are
// read and written on the campaign's builder row queue.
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
    // The recipient fields (ID and caption) in their order, read on the campaign's
    // queue; `done` on the GUI thread (none without a campaign).
    void recipientFields(std::function<void(QList<std::pair<QString, QString>> fields)> done) const;
    // The send's quick HTML; empty when there is none.
    QString storedHtml() const;
    // Records the HTML and brings the content's Link rows in line with its links, on the
    // campaign's queue; `done` (if any) on the GUI thread: false, writing nothing, when
    // the editor is read-only; false when a step failed (logged).
    void record(const QString& html, std::function<void(bool recorded)> done = {});

    // The content's row of the link (the last one at that location, letter case aside),
    // or a new default row, stored; read and written on the campaign's queue, `done` back
    // on the GUI thread with the recipient fields (ID and caption) read there too. Null
    // when read-only or when the row cannot be read or made.
    using LinkRow =
        std::function<void(std::shared_ptr<CampaignLinkEntity> row, QList<std::pair<QString, QString>> fields)>;
    void linkRowFor(const QuickHtmlDocument::LinkElement& link, LinkRow done);
    // The row's address, kind and tracking on the campaign's queue; `done` (if any) on the
    // GUI thread with whether they were written.
    void saveLink(const CampaignLinkEntity& row, std::function<void(bool saved)> done = {});
    // The send's row of the image: the last at that location, else the last of that file,
    // else a new embedded row, stored; read and written on the campaign's queue, `done`
    // on the GUI thread. Null when read-only or when the row cannot be read or made.
    using ObjectRow = std::function<void(std::shared_ptr<CampaignObjectEntity> row)>;
    void objectRowFor(const QuickHtmlDocument::ImageElement& image, ObjectRow done);
    void saveObject(const CampaignObjectEntity& row, std::function<void(bool saved)> done = {});
    // The row of an image just imported into the send (embedded, from a file or an
    // address): its identifier and where it came from, on the campaign's queue. False
    // when read-only or not written.
    void recordImport(const QString& id, const QString& uri, std::function<void(bool recorded)> done);

private:
    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
};
