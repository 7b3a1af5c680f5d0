#pragma once

#include "campaignmanager/BuilderDocumentFile.h"
#include "core/Error.h"

#include <QString>
#include <QUrl>
#include <QWebEngineView>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BridgePage;
class QJsonObject;
class CampaignManager;
class CampaignSendEntity;
class WebBridge;
class WizardSettings;

// The web view of the builder: shows one builder document (a send's "Wizard/Content.html",
// or "Content.html" of a template's work folder), keeps it in the page while the user
// works and records it back. Every change of the document is a function of the page's
// own script, called through the one bridge; nothing here waits for the page.
//
// A load ends once the page has called ready: the end of load gives identifiers, the
// container's width and, for a document without module, the design settings and the
// drop placeholder; then documentLoaded. A page that never calls ready within the
// time limit fails the load (loadFailed): nothing can be recorded until a load ends.
class BuilderWebView : public QWebEngineView
{
    Q_OBJECT

public:
    // The class of the elements the editor adds over the document (hover frames,
    // insertion bar): recording leaves them out.
    static const QString overlayClass;
    // Below this width the mobile view widens the view by 15 pixels, once.
    static constexpr int kNarrowWidth = 320;

    explicit BuilderWebView(QWidget* parent = nullptr);
    ~BuilderWebView() override;

    // Campaign mode: the document of the send of the open campaign, its Link rows those
    // of the send's HTML content.
    void setCampaign(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send);
    // Modelling mode: the document of a template's work folder; no Link row is touched.
    void setModelingFolder(const QString& workFolder);
    // The design settings applied to the document; they must outlive the view's use.
    void setSettings(std::shared_ptr<WizardSettings> settings) { m_settings = std::move(settings); }
    void setReadyTimeout(std::chrono::milliseconds limit) { m_readyTimeout = limit; }

    bool isModeling() const { return m_campaign == nullptr; }
    // The open campaign and its edited send; none while modelling.
    const std::shared_ptr<CampaignManager>& campaign() const { return m_campaign; }
    const std::shared_ptr<CampaignSendEntity>& send() const { return m_send; }
    const std::shared_ptr<WizardSettings>& settings() const { return m_settings; }
    bool isLoaded() const { return m_loaded; }
    bool isCurrentlyMobile() const { return m_mobile; }
    // The folder the document's relative addresses resolve against.
    QUrl getFolder() const;
    WebBridge& bridge() { return *m_bridge; }
    // The stored document's path.
    QString documentPath() const;

    // Loads the stored document when there is one.
    void setInitialContent();
    // Loads the stored document, or the empty starting document when there is none. A
    // stored document that cannot be read is not replaced: storedDocumentUnreadable
    // asks the screen to tell the user, who then goes on with loadStartingDocument.
    void refreshContent();
    // The empty starting document (the stored file stays until a recording succeeds).
    void loadStartingDocument();
    // The empty starting document with its web-copy header and unsubscribe footer (new
    // Link rows in campaign mode).
    void setEmptyHTML();

    // Records the document: the stored form is written whole (the previous file stays
    // when the write fails). `done` gets the recorded text, or the error with nothing
    // written (no document loaded, page gone, write refused).
    using Recorded = std::function<void(const QString& html, const Error& error)>;
    void recordCleanHTML(Recorded done);
    // A change of the document that reaches the page only after its rows are written (a
    // module duplicated or deleted, a block shown): a recording asked meanwhile waits
    // until each change begun has ended, so that it records the document as changed.
    void beginPageChange();
    void endPageChange();

    // Shows the mobile or the desktop style sheet.
    void setCSSmobile(bool mobile, std::function<void()> done = {});
    // The design settings on one element (its identifier; empty: the whole document).
    void applySetting(const QString& elementId, std::function<void()> done = {});
    void applyFontSetting(const QString& elementId, std::function<void()> done = {});

signals:
    void documentLoaded(int modules);
    void enableSaveTemplate(bool enabled);
    void exteriorSpaceRead(int pixels);
    void loadFailed(const QString& message);
    void storedDocumentUnreadable(const QString& message);
    // A change of the person's (a link, a social network, a block) could not write its
    // rows or files: the screen tells them.
    void rowsNotWritten();

private:
    // What an opening shows: the stored document only, the stored one or else the empty
    // starting one, or the starting one whatever is stored.
    enum class Opening
    {
        Stored,
        StoredOrStarting,
        Starting
    };
    struct PreparedPage;
    // Reads, passes and makes inert the document off the GUI thread (on the campaign's
    // queue, after the rows written before, in campaign mode), then shows it; a document
    // shown since wins.
    void open(Opening opening);
    static PreparedPage prepare(Opening opening, const QString& path, const BuilderDocumentFile::LinkScope& scope);
    void showPrepared(const PreparedPage& prepared);
    // The page text made inert (see prepare) loaded, its ready call awaited.
    void showInPage(const QString& page);
    void finishLoad(int generation);
    QJsonObject settingsJson() const;
    // Calls a page function with the settings and the element (null: the whole document).
    void callWithSettings(const QString& function, const QString& elementId, std::function<void()> done);

    BridgePage* m_page = nullptr;
    WebBridge* m_bridge = nullptr;
    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<CampaignSendEntity> m_send;
    std::shared_ptr<WizardSettings> m_settings;
    QString m_workFolder;
    std::chrono::milliseconds m_readyTimeout{std::chrono::seconds(30)};
    int m_generation = 0;
    bool m_waitingForReady = false;
    bool m_loaded = false;
    bool m_mobile = false;
    std::optional<int> m_baseWidth;
    int m_pageChanges = 0;
    // Recordings waiting for the changes under way, with the document they were asked for.
    QList<std::pair<int, Recorded>> m_waitingRecordings;
};
