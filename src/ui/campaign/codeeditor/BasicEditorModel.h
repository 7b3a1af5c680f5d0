#pragma once

#include "campaignmanager/CodeEditorImageSources.h"
#include "campaignmanager/RecipientFieldChoices.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class CampaignContentEntity;
class CampaignManager;
class CampaignSendEntity;

// What the code editor page does for one send, without its widgets: the source text
// it edits, the preview's document and base address, the check of the send's image
// files, the send's validity flag and the recording of the edited source. A campaign
// that is no longer a draft is never written. GUI thread; the page reads and records
// through the campaign's builder row queue (readStored, readImages, record), the other
// reads and the save are for a thread that may wait for the database.
class BasicEditorModel : public QObject
{
    Q_OBJECT

public:
    BasicEditorModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent = nullptr);

    bool isEditable() const;
    std::shared_ptr<CampaignSendEntity> send() const;
    std::shared_ptr<CampaignContentEntity> htmlContent() const;

    // The stored message as the editor shows it: field chips as "((caption))", links
    // with their stored addresses and without their bookkeeping attributes, images
    // without their original-source attribute and by the sources they were copied
    // from (a path, a web address; other sources without their escapes). Nothing else of the text is decoded, so that
    // what the user wrote
    // ("&lt;", "%26") comes back as written.
    QString sourceForEditing() const;
    // Whether the text is the empty page pasted HTML starts with (any letter case).
    static bool isEmptyPage(const QString& html);

    // What the page shows on arrival, read on the campaign's builder row queue after
    // the rows written before: the source for editing, the send's image rows, how many
    // of their files are missing and the recipient fields; `done` on the GUI thread.
    struct Stored
    {
        QString source;
        QList<CodeEditorImageSources::StoredImage> images;
        int missingImages = 0;
        RecipientFieldChoices::Fields fields;
    };
    void readStored(std::function<void(Stored stored)> done);
    // The send's image rows read again on the queue (an image was edited), then `done`.
    void readImages(std::function<void()> done);
    // The image rows as last read, for the swaps between written sources and copies.
    const QList<CodeEditorImageSources::StoredImage>& images() const { return m_images; }

    // The send's image rows, read for the swaps between written sources and copies.
    QList<CodeEditorImageSources::StoredImage> storedImages() const;
    // The text with the local copies named back by the sources they were copied from
    // (the image rows as last read).
    QString withOriginalSources(const QString& html) const;

    // The preview's document for the editor's text (the images' local copies, with
    // fresh cache-busting suffixes) and the folder its relative sources resolve against.
    static QString previewHtml(const QString& source, const QList<CodeEditorImageSources::StoredImage>& images);
    QUrl previewBaseUrl() const;
    QString previewFolder() const;
    // Where the preview's document numbered `number` is written, inside that folder so
    // that its sources resolve alike; empty when nothing may be written there (a
    // campaign no longer a draft, no folder).
    QString previewFile(int number) const;
    // Writes the document there; false when it could not be written whole.
    static bool writePreviewFile(const QString& path, const QByteArray& html);
    // Removes the preview documents a page that ended abruptly left in that folder.
    void removeLeftPreviewFiles() const;

    // The send's images whose stored file is missing or empty.
    int missingImageCount() const;

    // Keeps the send's validity flag in step with the text; true when it changed.
    bool updateValidity(const QString& source);

    // Records the editor's text as the send's message (links, images by their local
    // copies, and file), then
    // starts its capture and thumbnail. False when nothing was written.
    bool save(const QString& source);
    // The same on the campaign's builder row queue; `done` (if any) on the GUI thread.
    void record(const QString& source, std::function<void(bool recorded)> done = {});

signals:
    void saved();

private:
    // The capture and thumbnail of a recorded message, then `saved`.
    void recorded(const QString& html);

    std::weak_ptr<CampaignManager> m_campaign;
    bool m_isSendA;
    QList<CodeEditorImageSources::StoredImage> m_images;
};
