#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BuilderWebView;
class CKEditorWebViewContainer;
class CampaignManager;
class ContentImageEditor;
class ContentLinkEditor;
class ContentShareButtonEditor;
class EditorTextRewrites;
class ImageSpaceStore;
class Navigator;
class StoreManager;
class QJsonValue;
class QLabel;
class QStackedLayout;
class QTimer;
class QWebEngineView;
class WebBridge;
class WizardSettings;
class ModuleContentEditionViewController;

// What the content panel asks of the builder screen. Empty bodies: a host answers what
// it handles.
class ModContentEditViewDelegate
{
public:
    virtual ~ModContentEditViewDelegate() = default;
    // The editor page finished loading and can edit.
    virtual void editorWebViewDidFinishLoad(ModuleContentEditionViewController*) {}
    // The editor's text was written into the document element (inner HTML); its hover
    // zones may need refreshing.
    virtual void saveNode(const QString& /*nodeId*/, const QString& /*content*/, bool /*refreshHovers*/) {}
    // An image of the text is to be edited in the image panel (the text is in the
    // document already).
    virtual void WYSIWYGaskedForImageEditionWithId(const QString& /*imageId*/) {}
    // A button of the text is to be edited in the button panel (the text is in the
    // document already); withTheme for a button just inserted.
    virtual void askForButtonEditionFromContent(const QString& /*spanId*/, bool /*withTheme*/) {}
    // The edition ends (the panel's cancel with no sub-editor open).
    virtual void cancelEdition() {}
};

// The builder's content panel: the text of one module (an element of class
// "editContenu") in a rich-text editor page, a second web view running the editor
// unpacked into the support folder. Typed text reaches the document element: the page
// tells the panel that its text changed, and once typing pauses (or after a while of
// continuous typing) the panel reads it (one read at a time) and writes it into the
// document when it differs from the last read. Reading and writing a long text costs
// far more than a key, so a burst of keys is written once; whoever needs the text in
// the document (leaving the panel, another element, recording the message) asks for it
// with updateContent, which writes what is pending at once. The page's commands
// (buttons, images and links of the text, log lines) arrive through window.Cocoa.
//
// Without the editor in the support folder the panel shows an error text instead of
// the editor and never touches the document.
class ModuleContentEditionViewController : public QWidget
{
    Q_OBJECT

public:
    // How long typing pauses before its text is written, and how long continuous typing
    // goes on at most before it is written anyway.
    static constexpr int kWriteDelayMs = 250;
    static constexpr int kWriteMaxDelayMs = 1000;

    explicit ModuleContentEditionViewController(QWidget* parent = nullptr);
    ~ModuleContentEditionViewController() override;

    void setDelegate(ModContentEditViewDelegate* delegate) { m_delegate = delegate; }
    // The builder's document, which the panel reads and writes.
    void setGlobalWebView(BuilderWebView* document);
    // The design settings (background, text and link colours).
    void setSettings(std::shared_ptr<WizardSettings> settings);
    // Where the link editor's settings popins read and write: the campaign's send (none
    // while a template is modelled), the account, the window's popins.
    void setLinkContext(const std::shared_ptr<CampaignManager>& campaign, bool isSendA,
                        const std::shared_ptr<StoreManager>& store, Navigator* navigator);
    // Where the images added to the text and the icons of new share buttons go: the
    // document's image store, and the window's popins (photo library, crop).
    void setImageContext(const ImageSpaceStore& store, Navigator* navigator);
    // The recipient fields (ID and caption) offered after the e-mail field, in order.
    void setRecipientFields(const QList<std::pair<QString, QString>>& fields) { m_recipientFields = fields; }
    // The folder the editor archive is unpacked into (ending with "/"); by default the
    // application's support folder.
    void setSupportFolder(const QString& folder) { m_supportFolder = folder; }

    // Builds the editor page and loads it (empty until the next setWithNode).
    void loadCKwithModeling(bool modeling);
    // Opens the document element with that identifier in the editor; the text still
    // pending for the element open before is written into that element first.
    void setWithNode(const QString& nodeId);
    // Acts on the editor's changes again, and writes the text now.
    void startLoop();
    // Stops acting on the editor's changes.
    void stopLoop();
    // The host's cancel while the panel shows: ends the edition.
    void closePanel();
    // The host is about to show the panel.
    void viewWillDisplay();
    // One command of the page (window.Cocoa.dispatch).
    void callFromJavascriptWithCommand(const QString& command, const QString& data);
    void goToImageEditionWithId(const QString& imageId);

    // Writes the editor's text into the document when it changed since the last read,
    // then runs `done` (also when there is nothing to write).
    void updateContent(std::function<void()> done = {});

    bool isModeling() const { return m_isModeling; }
    bool isLooping() const { return m_loop; }
    // Whether an edit of the text waits for typing to pause before it is written.
    bool hasPendingEdit() const;
    QString nodeId() const { return m_nodeId.value_or(QString()); }
    // Whether the editor is in the support folder (otherwise the error text shows).
    bool isEditorAvailable() const { return m_editorAvailable; }
    bool isEditorReady() const { return m_editorReady; }
    CKEditorWebViewContainer* editorContainer() const { return m_container; }
    QWebEngineView* editorWebView() const { return m_editorView; }
    WebBridge& editorBridge() const { return *m_editorBridge; }
    // The link sub-editor laid over the panel.
    ContentLinkEditor* linkEditor() const { return m_linkEditor; }
    // The share-button sub-editor and the image sub-editor.
    ContentShareButtonEditor* shareButtonEditor() const { return m_shareEditor; }
    ContentImageEditor* imageEditor() const { return m_imageEditor; }

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // The editor page can edit.
    void editorReady();
    // A text was written into the document element.
    void contentWritten(const QString& nodeId);

private:
    void pageChanged(const QJsonValue& detail);
    void noteEdit();
    void openNode(const QString& nodeId);
    void nodeOpened();
    // The read asked for while another was under way, once none is.
    void readAgainIfAsked();
    bool canWrite() const;
    void readEditor();
    void finishUpdate();
    QString setting(const char* name) const;
    void refreshEditorMargins();

    ModContentEditViewDelegate* m_delegate = nullptr;
    QPointer<BuilderWebView> m_document;
    std::shared_ptr<WizardSettings> m_settings;
    QList<std::pair<QString, QString>> m_recipientFields;
    QString m_supportFolder;

    QStackedLayout* m_stack = nullptr;
    QLabel* m_error = nullptr;
    CKEditorWebViewContainer* m_container = nullptr;
    QWebEngineView* m_editorView = nullptr;
    WebBridge* m_editorBridge = nullptr;
    EditorTextRewrites* m_rewrites = nullptr;
    ContentLinkEditor* m_linkEditor = nullptr;
    ContentShareButtonEditor* m_shareEditor = nullptr;
    ContentImageEditor* m_imageEditor = nullptr;
    int m_imagePanelHeight = 0;

    std::optional<QString> m_nodeId;
    // The last text read, and the element it was read for.
    std::optional<QString> m_oldData;
    QString m_oldDataNode;
    std::optional<QString> m_pendingNode;
    // Edits told while looping wait here until typing pauses.
    QTimer* m_writeTimer = nullptr;
    QElapsedTimer m_pendingSince;
    // From setWithNode until the editor is given the new element's text: the editor
    // still holds the element before, so no read is made meanwhile.
    bool m_opening = false;
    bool m_loop = false;
    bool m_isModeling = false;
    bool m_editorAvailable = false;
    // Whether loadCKwithModeling was called: an element opened before it waits for it.
    bool m_pageAsked = false;
    bool m_editorReady = false;
    // One read of the editor at a time; a change told meanwhile asks for one more.
    bool m_reading = false;
    bool m_readAgain = false;
    int m_writing = 0;
    QList<std::function<void()>> m_afterUpdate;
};

// The builder screen's panel for the text of a module: a content panel on the
// document, with the design settings and the host as its delegate.
ModuleContentEditionViewController* makeModuleContentPanel(BuilderWebView* document,
                                                           std::shared_ptr<WizardSettings> settings,
                                                           ModContentEditViewDelegate* host, QWidget* parent);
