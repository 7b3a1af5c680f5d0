#pragma once

#include "MessageWrites.h"
#include "SendingEngine.h"
#include "core/Error.h"
#include "storage/Indexable.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CampaignContentEntity;
class CampaignExcludeRecipientEntity;
class CampaignIndexObject;
class CampaignIndexer;
class CampaignMetadata;
class CampaignRecipientEntity;
class CampaignRecipientFieldEntity;
class CampaignRepository;
struct CampaignSaveInput;
class CampaignSendEntity;
class CampaignSendSettingEntity;
class CampaignWizardContentEntity;
class CampaignAttachmentEntity;
class CampaignObjectEntity;
class DispatchQueue;
struct CampaignSession;
struct SendIndexObject;

// One campaign of the account held in memory: its metadata, its database, its sends A
// and B with their settings, contents and builder rows, and the recipient lists the
// recipient screens edit. It is the campaign index's item: it is obtained from its
// index entry (IndexObject::loadBy), saved through the index and shared by every
// retainer of the entry.
//
// No lock guards the fields; saves of one object are serialised by its saving flag.
// The database goes through the repository's own serial queue.
class CampaignManager : public Indexable, public std::enable_shared_from_this<CampaignManager>
{
public:
    using RecipientList = QList<std::shared_ptr<CampaignRecipientEntity>>;
    using ExcludeRecipientList = QList<std::shared_ptr<CampaignExcludeRecipientEntity>>;

    // The class-level operations the campaign index calls, for campaigns of no open
    // account (tools and tests: no settings, no index answer, no task area)...
    static std::shared_ptr<const IndexableClass> itemClass();
    // ...or for the campaigns of an account, which all read `session`.
    static std::shared_ptr<const IndexableClass> itemClass(std::shared_ptr<const CampaignSession> session);
    // The campaign index of an account's campaigns folder: its campaigns read `session`,
    // whose index answer becomes this index.
    static std::shared_ptr<CampaignIndexer> makeIndex(const QString& campaignsFolder, CampaignSession session);

    // --- Creation, loading and removal -------------------------------------------------

    // Creates a campaign on disk (metadata, database with sends A and B and their rows,
    // send folders) and answers its entry; null when the metadata cannot be created.
    static std::shared_ptr<CampaignIndexObject> createForAccountID(const QString& accountID,
                                                                   std::shared_ptr<const CampaignSession> session);
    // A new entry filled from a campaign folder's ".metadata" and database; null when
    // the metadata file is missing or unreadable.
    // The entry belongs to the index of the account whose campaigns read `session`.
    static std::shared_ptr<CampaignIndexObject> indexObjectFromPath(const QString& path, const QString& accountID,
                                                                    std::shared_ptr<const CampaignSession> session);
    // The campaign of an entry, its modification date stamped now; null when its
    // metadata cannot be read.
    static std::shared_ptr<CampaignManager> loadFromIndexObject(const std::shared_ptr<CampaignIndexObject>& indexObject,
                                                                const QString& accountID,
                                                                std::shared_ptr<const CampaignSession> session);
    // Deletes the campaign folder of the entry's uid.
    static void removeItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject, const QString& accountID);
    // Copies a campaign into a new folder (options 0: without its recipients); the
    // copy's entry, or null with nothing left on disk.
    static std::shared_ptr<CampaignIndexObject> copyItemForIndexObject(const std::shared_ptr<IndexObject>& indexObject,
                                                                       const QString& accountID, std::uint64_t options,
                                                                       std::shared_ptr<const CampaignSession> session);
    // The metadata of a campaign without opening it; null when unreadable.
    static std::shared_ptr<CampaignMetadata> metadataWithCampaignID(const QString& campaignID,
                                                                    const QString& accountID);
    // The synchronisation items of a campaign folder, keyed by RoutingID or send ID.
    static QMap<QString, QVariantMap> itemsForPath(const QString& path, const QString& accountID);

    // Bound to the entry (which it does not keep alive): not saving, not outdated;
    // nothing loaded yet.
    CampaignManager(const std::shared_ptr<CampaignIndexObject>& indexObject, const QString& accountID,
                    std::shared_ptr<const CampaignSession> session = nullptr);
    ~CampaignManager() override;

    // --- Display names --------------------------------------------------------------------

    // The dated default name of a new campaign, numbered when the index has it already.
    static QString newDisplayName(const CampaignSession& session);
    // The name of a copy of a campaign named `name`, numbered when taken.
    static QString copyDisplayName(const QString& name, const CampaignSession& session);

    // What the campaign reads of its account (an empty session without one).
    const CampaignSession& accountSession() const { return *m_session; }

    // --- Indexable ------------------------------------------------------------------------

    QString indexKey() const override;
    std::shared_ptr<IndexObject> indexObject() const override;
    // The uid of the campaign's index entry (empty without one), and whether a save of
    // that entry is running.
    QString indexEntryUid() const;
    bool isIndexEntrySaving() const;
    void makeIndexObjectForAccountID(const QString& accountID) override;
    void reloadIndexObject() override;
    // The same in two halves, for an entry shown on screen: the sends as the database
    // holds them, read on any thread, then the entry refilled with them on the main thread.
    QList<SendIndexObject> indexEntrySends() const;
    void reloadIndexObjectWithSends(QList<SendIndexObject> sends);
    bool saveWithProgressBlock(const Progress& progress, Error* error) override;
    void remove() override;
    bool isOutdated() const override { return m_isOutdated; }
    // Marks the object outdated for good.
    void outdated() { m_isOutdated = true; }

    // --- Save pipeline and close -----------------------------------------------------------

    // The pipeline: recipients, removed recipients, excluded recipients and their
    // removals, metadata (with the recipient count) and the send rows. True on success.
    bool saveWithProgress(const Progress& progress, Error* error);
    // Saves in the background through the campaign index for the campaign screen
    // ("CampaignsViewController"), shown in the task area; the completion runs on the
    // background thread once the save ended. False when the save is refused at once
    // (outdated or released): the completion is then never called.
    // Asked on the main thread. The saves and closes of a campaign write copies of it
    // taken when they are asked (once an import or a load of its recipients has ended),
    // one after the other in the order asked: the window goes on editing the campaign's
    // own objects meanwhile, and what it changes is left for the next save.
    bool saveCampaignWithComplete(std::function<void()> complete = nullptr);
    // The same save, made by the screen on its own while the person works: only a
    // failure shows in the task area. Refused while recipients are still coming in.
    bool saveCampaignQuietly(std::function<void()> complete = nullptr);
    // Saves, releases the retainer and clears the recipient lists (on the main thread),
    // in the background. The completion (for callers that wait) runs at the end, on the
    // save's thread.
    void closeCampaignBy(const QString& retainer, std::function<void()> complete = nullptr);
    // The same, `complete` told whether the campaign was kept: false when its save
    // failed or an import still writes into it.
    void closeCampaignBy(const QString& retainer, std::function<void(bool kept)> complete);
    // The campaign the sending road works on: this one saved through the campaign index
    // for the campaign screen (and, for a real send, released by it), then read afresh
    // from its saved files and held for the road until `giveBack` runs (from any thread).
    // None, with `error` set, when there is no index or entry, or the save failed.
    struct SendingLoan
    {
        std::shared_ptr<CampaignManager> campaign;
        std::function<void()> giveBack;
    };
    std::optional<SendingLoan> lendToSendingRoad(bool releaseFromScreen, Error* error);
    // The same for the window, asked on the main thread: the save writes a copy of the
    // campaign taken now, after the saves asked before; `done` runs on the save's thread.
    void lendToSendingRoadLater(bool releaseFromScreen, std::function<void(std::optional<SendingLoan>, Error)> done);
    // How long a background save or close waits for a running recipient import before
    // giving up (the wait is logged each second).
    static void setImportWaitLimit(std::chrono::milliseconds limit);

    // --- Folder layout ----------------------------------------------------------------------

    QString campaignPath() const;
    static QString pathForCampaignID(const QString& campaignID, const QString& accountID);
    // The send's folder, created when missing; empty for an identifier that is not a
    // single folder name.
    QString sendPathForSendID(const QString& sendID) const;
    QString sendPath(const CampaignSendEntity& send) const;
    void createDirectoriesForSend(const CampaignSendEntity& send) const;
    QString pathForContentOfSend(const CampaignSendEntity& send, bool wizard) const;
    QString textFileForSend(const CampaignSendEntity& send) const;
    QString textFilePath(const CampaignSendEntity& send) const { return textFileForSend(send); }
    QString textFileForSendId(const QString& sendID) const;
    QString htmlWizardFilePath(const CampaignSendEntity& send) const;
    QString htmlStandardFilePath(const CampaignSendEntity& send) const;
    QString htmlWizardFilePathForSendId(const QString& sendID) const;
    QString htmlStandardFilePathForSendId(const QString& sendID) const;
    bool htmlWizardExist(const CampaignSendEntity& send) const;
    bool htmlstandardExist(const CampaignSendEntity& send) const;
    bool htmlExists(const CampaignSendEntity& send) const;
    bool htmlWizardExistAndValid(const CampaignSendEntity& send) const;
    bool htmlStandardExistAndValid(const CampaignSendEntity& send) const;
    void cleanHTMLStandardFileForSend(const CampaignSendEntity& send) const;
    void cleanHTMLWizardFileForSend(const CampaignSendEntity& send) const;
    // Image spaces: 1 the editor folder, 2 its "ModifiedImages", 3 its
    // "OriginalImages", any other the send folder.
    QString imageFolderWithSendID(const QString& sendID, qint64 editorUsed, qint64 space) const;
    QString imageFolderWithSendID(const QString& sendID, qint64 editorUsed) const
    {
        return imageFolderWithSendID(sendID, editorUsed, 1);
    }
    QString imageFolderWithSend(const CampaignSendEntity& send, qint64 space) const;
    QString pathOfObject(const CampaignObjectEntity& object, qint64 editorUsed, const CampaignSendEntity& send) const;
    QString pathOfAttachment(const CampaignAttachmentEntity& attachment, const CampaignSendEntity& send) const;
    static QString thumbnailPathForCampaign(const QString& campaignID, const QString& accountID, bool isSendA);
    static QString capturePathForCampaign(const QString& campaignID, const QString& accountID, bool isSendA);
    // The modification date of the send's HTML file for editor 0, 1 or 2; nothing
    // otherwise or when the file does not exist.
    std::optional<QDateTime> dateOfHTMLMessageOfSend(const CampaignSendEntity& send, quint64 editorUsed) const;
    static QString firstRoutingIDFromCampaignID(const QString& campaignID, const QString& accountID);
    void shownPagesSetTag(qint64 tag, bool on);
    // Brings the HTML of both sends up to date when the campaign is opened for edition:
    // each content with an editor has its HTML file cleaned and written back, its link
    // addresses' tags rewritten, and editor 1 becomes editor 2. A failed write is logged
    // and ends the migration; the contents not reached stay as they were. Slow (reads
    // and writes whole messages): run it off the GUI thread.
    void migrateHtmlContents();
    // The send's HTML content row (Kind 1), or null.
    std::shared_ptr<CampaignContentEntity> htmlContentForSend(const CampaignSendEntity& send) const;

    // --- Content files and their links ----------------------------------------------------
    // Content files are UTF-8, written whole through a temporary file.

    // Whether the send was handed to the service (its row is neither unsent nor refused
    // by the upload). The message of such a send is never written again: a save of the
    // same message succeeds without writing, a save of another one fails with
    // SentMessageKeptCode, and its Link rows stay.
    bool sendHasGoneOut(const QString& sendID) const;
    static constexpr int SentMessageKeptCode = 5;

    // Writes the text to the file of that content (Kind 0 the text file, Kind 1 the
    // HTML of the editor); false (and `error`) when the write failed or no file is named.
    bool saveContent(const QString& text, const QString& sendID, qint64 kind, qint64 editorUsed,
                     Error* error = nullptr) const;
    std::optional<QString> textContentForSendId(const QString& sendID) const;
    // The HTML of the editor (0 builder, 1 or 2 standard); nothing when missing or not UTF-8.
    std::optional<QString> correctHTMLFileForSendId(const QString& sendID, qint64 editorUsed) const;
    std::optional<QString> correctHTMLFileForSend(const CampaignSendEntity& send, qint64 editorUsed) const;
    // Stores a standard editor's HTML: the content's Link rows follow its links (matched
    // by location), then the file is written. False when a step failed.
    bool recordHTMLClassicFileForSend(const CampaignSendEntity& send, const QString& html,
                                      const CampaignContentEntity& content, Error* error = nullptr);
    // Stores the builder's recorded document as the send's "Wizard/Content.html", written
    // whole through a temporary file: on failure (full disk, read-only folder) the
    // previous file stays whole and `error` says why.
    bool recordHTMLWizardFile(const QString& html, const CampaignSendEntity& send, Error* error = nullptr) const;
    // The same for a template's work folder: the file at `fileName`.
    static bool recordHTMLWizardFile(const QString& html, const QString& fileName, Error* error = nullptr);
    // Stores the text version: the content's Link rows follow the text's link tags
    // (matched by their identifier), then the file is written.
    bool recordTextFileForSend(const CampaignSendEntity& send, const QString& text,
                               const CampaignContentEntity& content, Error* error = nullptr);
    // The text version with each link tag filled from its Link row.
    QString textContentWithLoadedLinksForSend(const CampaignSendEntity& send, const CampaignContentEntity& content);
    // The standard HTML with each link's address taken back from its Link row.
    QString htmlContentWithLoadedLinksForSend(const CampaignSendEntity& send, const CampaignContentEntity& content);
    // The recipient-field tags of the send's messages and headers that name no field.
    QStringList unknownMergeTagsForSend(const CampaignSendEntity& send, qint64 editorUsed);
    // The recipient-field tags that name no field in what the recipients get: send A's
    // message and headers, and of send B what the split changes (its sender, its subject
    // or its whole message). Each caption once. Reads the message files and the fields:
    // call it off the GUI thread.
    QStringList unknownMergeTagsOfSentMessages();
    // Whether what the recipients get (as above) holds merge tags of any kind. Reads
    // the message files: call it off the GUI thread.
    bool hasMergeTags();
    // Whether every content sent (send A's, and send B's for a split on message) holds
    // an unsubscribe link; false when there is no content. Reads the Link rows.
    bool hasUnsubscribeLinks() const;
    // Whether a header, text or HTML of sends A and B uses the field.
    bool isRecipientFieldUsed(const CampaignRecipientFieldEntity& field);
    // Renames a field's tags in both sends' headers, texts, HTML and link addresses; the
    // Link rows keep their identifiers. False when a file or a row could not be written.
    bool renameRecipientField(const CampaignRecipientFieldEntity& field, const QString& newCaption);

    // --- Whole sends --------------------------------------------------------------------------

    // Deletes the send's rows in one transaction, then its folder. False (and `error`)
    // when the database refused; the folder then stays.
    bool removeSend(const QString& sendID, Error* error = nullptr);
    // A copy of the send under a new identifier, never routed (State -101, minimum sent
    // date), with the given Kind when one is given: its rows, its folder with the image
    // and attachment files renamed after their new rows, and its messages naming the new
    // link and image identifiers. Empty (and `error`) on failure, nothing left behind.
    QString copySend(const QString& sendID, std::optional<qint64> kind = std::nullopt, Error* error = nullptr);
    // Gives the target send the source's message (contents, links, builder rows, images,
    // attachments, files) and settings, but for the sender (split kind 1) or the subject
    // (split kind 2) that the target keeps. Its Send row stays. The target's message
    // is replaced only once the new rows are committed.
    bool replaceSendId(const QString& targetID, const QString& sourceID, qint64 splitKind, Error* error = nullptr);
    // After the service refused a send: detaches every recipient and puts an unsent
    // copy in place of send A or B (the metadata names it; saving is the caller's).
    bool abortSend(const QString& sendID, Error* error = nullptr);

    // --- Templates ----------------------------------------------------------------------------

    // Makes a template folder the builder message of send A: its files, captures, image
    // rows and builder settings. The previous message stays whole until the new rows
    // are committed; false (and `error`) on failure. The object's rows in memory are not
    // refreshed: the caller releases the campaign and opens it again.
    bool importTemplateFromPath(const QString& templateFolder, Error* error = nullptr);
    // Makes a template folder the builder message of a send (A or B) of the campaign in
    // edition: its "Wizard" folder, capture and thumbnail, image rows, builder settings,
    // and EditorUsed 0 in its HTML content's row. The send's other files (text version,
    // code-editor HTML, attachments) stay; its old builder message stays whole until the
    // new rows are committed. The rows in memory are not touched, so that it may run off
    // the GUI thread: `settings` receives the builder settings row as written, for the
    // caller to put in place of the send's (setSendAWizardProperties) on the GUI thread.
    bool importTemplateIntoSend(const CampaignSendEntity& send, const QString& templateFolder,
                                std::shared_ptr<CampaignWizardContentEntity>* settings = nullptr,
                                Error* error = nullptr);
    // The writes of the sends' messages under way (main thread only): a message's
    // replacement waits for them.
    MessageWrites& messageWrites() { return m_messageWrites; }
    // The one serial queue of the builder's row writes of this campaign (Object and Link
    // rows, their icon files): a write asked for later, a row's removal say, runs after
    // it. Made on first use, from any thread. Used through BuilderRowWrites.
    DispatchQueue& builderRowQueue();

    // --- Hand-off to the sending engine (see SendingEngine) --------------------------------------

    void sendPreviewWithType(quint64 type, const QString& previewRecipient, SendingEngine::RoutedSends success,
                             SendingEngine::Failure failure);
    void sendCampaignWithSuccess(SendingEngine::RoutedSends success, SendingEngine::Failure failure);
    void sendTestWithSuccess(SendingEngine::RoutedSends success, SendingEngine::Failure failure);
    void sendSplitRestFromSendId(const QString& sendID, SendingEngine::Done success, SendingEngine::Failure failure);
    static void cancelRoutingSend(const QString& sendID, const QString& campaignID, SendingEngine::Done success,
                                  SendingEngine::Failure failure);

    // --- Recipients in memory -----------------------------------------------------------------

    // Reads Recipient and ExcludeRecipient into the lists in the background, marked as
    // stored; progress is the fraction of rows read (of Count + ExcludeCount), at most
    // once per whole percent. A load while one runs waits for it; a load once loaded
    // completes at once. Both callbacks run on background threads.
    void loadRecipientsAsyncWithProgress(Progress progress, std::function<void()> complete);

    // --- Archive export -----------------------------------------------------------------------

    // Writes "<campaign id>.zip" beside the campaign folders: every file and empty folder
    // of the campaign folder, names starting with the campaign identifier. False (and
    // `error`) when the archive could not be written whole: a partial archive is removed.
    static bool zipCampaignWithID(const QString& campaignID, const QString& accountID, Error* error = nullptr);
    static QString archivePathForCampaign(const QString& campaignID, const QString& accountID);

    // --- Images of a standard-editor message -------------------------------------------------
    // Files "obj-<ID>-<name>" in the three image spaces of the send's editor folder.

    // Brings the send's Object rows and image files into line with the HTML; answers the
    // HTML to store. A failed image copy sets `error` to code -1100 ("Local images in
    // html. Need storage popin").
    QString saveImagesFromHTML(const QString& html, const CampaignSendEntity& send, qint64 editorUsed,
                               Error* error = nullptr);
    // Copies a local image into the three spaces; false when any copy failed or the
    // file may not be taken (see isAllowedLocalImage).
    bool copyImage(const QString& source, const QString& objectID, qint64 editorUsed, const CampaignSendEntity& send);
    bool existsImage(const QString& source, const QString& objectID, const CampaignSendEntity& send) const;
    void removeImage(const QString& source, const QString& objectID, qint64 editorUsed,
                     const CampaignSendEntity& send) const;
    // Deletes one image file of the builder's folder of the send, in one space (1 the
    // "Wizard" folder, 2 its "ModifiedImages", 3 its "OriginalImages"). A name that is not
    // one plain file name is refused. False on failure (logged).
    bool destroyImageinSend(const QString& fileName, const CampaignSendEntity& send, qint64 space) const;
    // Writes image data into a space of the send (spaces 2 and 3 cascade down to 1);
    // the previous file, when given, is deleted only once the new one is written.
    // Answers the stored file name, empty on failure.
    QString recordImage(const QByteArray& data, const CampaignSendEntity& send, const QString& name,
                        const QString& previousFile, qint64 space);
    // A local image may enter a campaign only from the campaign's or the templates'
    // folders, or when the user picked the file (told here by the file choosers).
    static void allowPickedImage(const QString& path);
    bool isAllowedLocalImage(const QString& path) const;

    // --- Sizes and credits ------------------------------------------------------------------

    static quint64 creditsForContentSize(quint64 size);
    static quint64 sizeOfHeadersForSendSetting(const CampaignSendSettingEntity& setting);
    quint64 sizeOfContentWithKind(qint64 kind, qint64 editorUsed, const CampaignSendEntity& send) const;
    quint64 sizeOfObjectsForSend(const CampaignSendEntity& send, qint64 editorUsed) const;
    quint64 sizeOfCloudStorageForSend(const CampaignSendEntity& send, qint64 editorUsed) const;
    quint64 sizeOfAttachmentsForSend(const CampaignSendEntity& send) const;
    quint64 sizeOfSend(const CampaignSendEntity& send, qint64 editorUsed,
                       const CampaignSendSettingEntity& setting) const;
    quint64 sizeOfSendA() const;
    quint64 sizeOfSendB() const;
    struct SendSizes
    {
        quint64 sizeA = 0;
        quint64 sizeB = 0;
    };
    // sizeOfSendA and sizeOfSendB off the GUI thread: the sends and settings as they are
    // now, their rows and files read on the builder row queue after the writes asked for
    // before. `done` gets them on the main thread. Called on the main thread.
    void readSendSizes(std::function<void(SendSizes)> done);

    // --- State ------------------------------------------------------------------------------

    const std::shared_ptr<CampaignMetadata>& metadata() const { return m_metadata; }
    const QString& accountID() const { return m_accountID; }
    const std::shared_ptr<CampaignRepository>& repository() const { return m_repository; }

    const std::shared_ptr<CampaignSendEntity>& sendA() const { return m_sendA; }
    const std::shared_ptr<CampaignSendEntity>& sendB() const { return m_sendB; }
    void setSendA(std::shared_ptr<CampaignSendEntity> send) { m_sendA = std::move(send); }
    void setSendB(std::shared_ptr<CampaignSendEntity> send) { m_sendB = std::move(send); }
    const std::shared_ptr<CampaignSendSettingEntity>& sendConfigurationA() const { return m_sendConfigurationA; }
    const std::shared_ptr<CampaignSendSettingEntity>& sendConfigurationB() const { return m_sendConfigurationB; }
    void setSendConfigurationA(std::shared_ptr<CampaignSendSettingEntity> s) { m_sendConfigurationA = std::move(s); }
    void setSendConfigurationB(std::shared_ptr<CampaignSendSettingEntity> s) { m_sendConfigurationB = std::move(s); }
    const std::shared_ptr<CampaignContentEntity>& sendAhtmlContent() const { return m_sendAhtmlContent; }
    const std::shared_ptr<CampaignContentEntity>& sendAtextContent() const { return m_sendAtextContent; }
    const std::shared_ptr<CampaignContentEntity>& sendBhtmlContent() const { return m_sendBhtmlContent; }
    const std::shared_ptr<CampaignContentEntity>& sendBtextContent() const { return m_sendBtextContent; }
    void setSendAhtmlContent(std::shared_ptr<CampaignContentEntity> c) { m_sendAhtmlContent = std::move(c); }
    void setSendAtextContent(std::shared_ptr<CampaignContentEntity> c) { m_sendAtextContent = std::move(c); }
    void setSendBhtmlContent(std::shared_ptr<CampaignContentEntity> c) { m_sendBhtmlContent = std::move(c); }
    void setSendBtextContent(std::shared_ptr<CampaignContentEntity> c) { m_sendBtextContent = std::move(c); }
    const std::shared_ptr<CampaignWizardContentEntity>& sendAWizardProperties() const
    {
        return m_sendAWizardProperties;
    }
    const std::shared_ptr<CampaignWizardContentEntity>& sendBWizardProperties() const
    {
        return m_sendBWizardProperties;
    }
    void setSendAWizardProperties(std::shared_ptr<CampaignWizardContentEntity> w)
    {
        m_sendAWizardProperties = std::move(w);
    }
    void setSendBWizardProperties(std::shared_ptr<CampaignWizardContentEntity> w)
    {
        m_sendBWizardProperties = std::move(w);
    }

    bool sendAHtmlContentValid() const { return m_sendAHtmlContentValid; }
    bool sendBHtmlContentValid() const { return m_sendBHtmlContentValid; }
    void setSendAHtmlContentValid(bool valid) { m_sendAHtmlContentValid = valid; }
    void setSendBHtmlContentValid(bool valid) { m_sendBHtmlContentValid = valid; }

    // True while an import of recipients into the campaign runs; saves and closes
    // wait for it. Use ImportMark so that every exit path clears it.
    bool importRecipients() const { return m_importRecipients; }
    void setImportRecipients(bool importing) { m_importRecipients = importing; }
    class ImportMark
    {
    public:
        explicit ImportMark(CampaignManager& campaign)
            : m_campaign(campaign)
        {
            m_campaign.setImportRecipients(true);
        }
        ~ImportMark() { m_campaign.setImportRecipients(false); }
        ImportMark(const ImportMark&) = delete;
        ImportMark& operator=(const ImportMark&) = delete;

    private:
        CampaignManager& m_campaign;
    };

    bool isRecipientsLoaded() const { return m_isRecipientsLoaded; }
    bool isRecipientsLoading() const { return m_isRecipientsLoading; }
    bool isRecipientsChanged() const { return m_isRecipientsChanged; }
    void setIsRecipientsChanged(bool changed) { m_isRecipientsChanged = changed; }
    quint64 progressCount() const { return m_progressCount; }

    RecipientList& recipientObjects() { return m_recipientObjects; }
    RecipientList& recipientObjectsToRemove() { return m_recipientObjectsToRemove; }
    ExcludeRecipientList& recipientExcludeObjects() { return m_recipientExcludeObjects; }
    ExcludeRecipientList& recipientExcludeObjectsToRemove() { return m_recipientExcludeObjectsToRemove; }
    QList<std::shared_ptr<CampaignRecipientFieldEntity>>& recipientFields() { return m_recipientFields; }

    // Fills sends, settings, contents, validity flags and builder rows from the
    // database (sends A and B named by the metadata).
    void setPropertiesFromRepository();
    // The builder row of a content, inserted with the defaults when missing.
    std::shared_ptr<CampaignWizardContentEntity> wizardContentObjectOfContent(const CampaignContentEntity& content);
    // Whether the HTML message of send A (true) or B exists and is valid for its editor.
    bool htmlContentValidity(bool sendA) const;

private:
    friend class CampaignRecipientsLoader;
    void fillIndexObject(CampaignIndexObject& entry) const;
    // Both saves of the screen: `shown` puts their progress and end in the task area.
    bool saveCampaignInBackground(std::function<void()> complete, bool shown);
    bool saveLinksFromHTML(const QString& html, const QString& contentID, Error* error);
    // Nothing when the send has not gone out; otherwise what a save of `text` at `path`
    // answers (see sendHasGoneOut).
    std::optional<bool> keepSentMessage(const QString& sendID, const QString& path, const QString& text,
                                        Error* error) const;
    // The texts the merge-tag checks read: each send's text, HTML and header fields.
    struct CheckedText
    {
        QString text;
        bool isHtml = false;
    };
    QList<CheckedText> checkedTextsOfSends();
    // Only the texts that reach the recipients: the contents the message kind sends, and
    // of send B only what the split changes.
    QList<CheckedText> sentTextsOfSends();
    QStringList checkedTexts();
    bool rewriteCopiedMessages(const QString& sendID, const QList<std::pair<QString, QVariantMap>>& contents,
                               const QHash<QString, QString>& links, const QHash<QString, QString>& objects,
                               Error* error) const;
    quint64 sizeOfObjects(const CampaignSendEntity& send, qint64 editorUsed, quint64 storageType) const;
    // What a save writes: copies taken now (snapshot), or the campaign's own objects.
    CampaignSaveInput saveInput(bool snapshot);
    bool runSavePipeline(const std::shared_ptr<CampaignSaveInput>& input, const Progress& progress, Error* error);
    // After a committed save: the campaign's objects learn what it wrote (on the window's
    // thread for a snapshot).
    void settleSave(const CampaignSaveInput& input);
    // The metadata a quiet save writes, on the thread that writes it; null elsewhere.
    std::shared_ptr<const CampaignMetadata> metadataSavedOnThisThread() const;
    // Waits for a running recipient import; false when the limit passed first.
    bool waitForImport(const QString& tag) const;
    // Hands `then` a copy of the campaign for a save: at once, or once the recipients
    // still coming in are all there (on the main thread); `gaveUp`, on a worker, when an
    // import outlasted its limit.
    void snapshotWhenRecipientsAreIn(const QString& tag, std::function<void(std::shared_ptr<CampaignSaveInput>)> then,
                                     std::function<void()> gaveUp);
    // Waits while another road (the hand-over to a send) saves the campaign.
    void waitForOtherSaves(const IndexObject& entry) const;
    // The one serial queue of the campaign's saves and closes, made on first use.
    DispatchQueue& saveQueue();
    void clearRecipientLists();
    // The template import into a send: with wholeSend the send's folder is replaced by
    // the staged one (a new campaign), else only its "Wizard" folder.
    bool importTemplate(const CampaignSendEntity& send, const QString& templateFolder, bool wholeSend,
                        std::shared_ptr<CampaignWizardContentEntity>* settings, Error* error);

    std::atomic<bool> m_isSaving = false;
    std::atomic<bool> m_isOutdated = false;
    std::atomic<bool> m_importRecipients = false;
    bool m_sendAHtmlContentValid = false;
    bool m_sendBHtmlContentValid = false;
    std::atomic<bool> m_isRecipientsLoaded = false;
    std::atomic<bool> m_isRecipientsLoading = false;
    bool m_isRecipientsChanged = false;
    std::shared_ptr<CampaignMetadata> m_metadata;
    std::shared_ptr<CampaignSendSettingEntity> m_sendConfigurationA;
    std::shared_ptr<CampaignSendSettingEntity> m_sendConfigurationB;
    std::shared_ptr<CampaignSendEntity> m_sendA;
    std::shared_ptr<CampaignSendEntity> m_sendB;
    std::shared_ptr<CampaignRepository> m_repository;
    MessageWrites m_messageWrites;
    std::once_flag m_builderRowQueueMade;
    std::unique_ptr<DispatchQueue> m_builderRowQueue;
    std::once_flag m_saveQueueMade;
    std::unique_ptr<DispatchQueue> m_saveQueue;
    RecipientList m_recipientObjects;
    QString m_accountID;
    std::shared_ptr<const CampaignSession> m_session;
    std::shared_ptr<CampaignContentEntity> m_sendAhtmlContent;
    std::shared_ptr<CampaignContentEntity> m_sendAtextContent;
    std::shared_ptr<CampaignContentEntity> m_sendBhtmlContent;
    std::shared_ptr<CampaignContentEntity> m_sendBtextContent;
    std::shared_ptr<CampaignWizardContentEntity> m_sendAWizardProperties;
    std::shared_ptr<CampaignWizardContentEntity> m_sendBWizardProperties;
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> m_recipientFields;
    RecipientList m_recipientObjectsToRemove;
    ExcludeRecipientList m_recipientExcludeObjects;
    ExcludeRecipientList m_recipientExcludeObjectsToRemove;
    std::atomic<quint64> m_progressCount = 0;
    // The entry holds its loaded campaign; the campaign refers back to it weakly, so that
    // both go once the index and the last user let go. An entry the campaign made for
    // itself has no other holder: the campaign keeps it.
    std::weak_ptr<CampaignIndexObject> m_indexObject;
    std::shared_ptr<CampaignIndexObject> m_ownIndexObject;
};
