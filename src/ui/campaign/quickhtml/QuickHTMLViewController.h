#pragma once

#include "QuickHtmlDocument.h"
#include "ui/campaign/html/HTMLPartViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class CampaignLinkEntity;
class QDialog;
class QJsonArray;
class QLabel;
class QStackedLayout;
class QWebEngineView;
class QuickHtmlEditorModel;
class WebBridge;

// The message page of a send whose HTML was made with the quick HTML editor: the
// rich-text editing page in a web view over the send's quick HTML, with sheets for a
// link (address, kind, tracking), an image, the page's colours and margins, and
// erasing. The send's file is put into the page each time the page is shown (once the
// editing page reported ready) and recorded with its links when the page is left;
// nothing is recorded before the editing page is ready, nor while the campaign is not
// being edited (the page is then read-only). Main thread only.
class QuickHTMLViewController : public HTMLPartViewController
{
    Q_OBJECT

public:
    QuickHTMLViewController(const std::shared_ptr<StoreManager>& store,
                            const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                            bool isSendA);
    ~QuickHTMLViewController() override;

    QString sectionTitle() const override { return QString(); }
    QString title() const override;

    void viewDidAppear() override;
    void viewWillDisappear() override;
    void disappearThen(Callback done) override;

    // The command entry of the editing page ("ready", "utils_cmd", "linkedit <id>",
    // "imgadd <id>", "imgedit <id>"); other texts are ignored.
    void logJavaScriptString(const QString& text);
    void goToLinkEditionWithId(const QString& id);
    void goToImageEditionWithId(const QString& id);
    void launchProperties();
    void emptyAction();

    bool instanceReady() const { return m_instanceReady; }
    bool isReadOnly() const;
    QuickHtmlEditorModel& model() const { return *m_model; }
    QWebEngineView* webView() const { return m_webView; }
    WebBridge* bridge() const { return m_bridge; }
    // The sheet shown now, if any.
    QDialog* currentSheet() const;

signals:
    void editorReady();
    // The send's HTML was put into the editing page.
    void contentShown();
    // A sheet's result was written into the editing page.
    void documentEdited();
    // The page's HTML was recorded (or the record failed).
    void recorded(bool success);
    void sheetShown(QDialog* sheet);

protected:
    QWidget* loadView() override;

private:
    void loadEditingPage();
    void setTheContent();
    void recordThen(std::function<void()> done);
    // Reads the document, and hands its HTML on; nothing when the page is gone.
    void withDocument(std::function<void(const QString& html)> work);
    // The document as read when the shown sheet opened, or read again when there is none.
    void withSheetDocument(std::function<void(const QString& html)> work);
    void setTheData(const QString& html);
    void callEditor(const QString& function, const QJsonArray& arguments);
    void showSheet(QDialog* sheet);
    void linkEditorDidFinish(const std::shared_ptr<CampaignLinkEntity>& link, const QString& xpath, bool canceled);
    // A link's row could not be read or written: the person is told.
    void tellRowsNotWritten();
    void openImageSheet(const std::shared_ptr<ImageEditorData>& data);
    void treatImage(const std::shared_ptr<ImageEditorData>& data, bool cancelled);
    void askPhotothequeWithData(const std::shared_ptr<ImageEditorData>& data);

    std::shared_ptr<QuickHtmlEditorModel> m_model;
    QWebEngineView* m_webView = nullptr;
    WebBridge* m_bridge = nullptr;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_waiting = nullptr;
    QPointer<QDialog> m_sheet;
    // A sheet is window-modal: until it closes, the text under it changes only when this
    // page gives the editor something, which bumps the revision. So the text read to open
    // a sheet serves its answer too, without reading the whole message again.
    struct ReadDocument
    {
        QPointer<QDialog> sheet;
        QString html;
        quint64 revision = 0;
        bool valid = false;
    };
    quint64 m_documentRevision = 0;
    ReadDocument m_reading;
    ReadDocument m_sheetDocument;
    // The editor page asked for last: fields read for an older one build nothing.
    quint64 m_pageLoads = 0;
    // An image's row is being read or made: its sheet is not asked for again meanwhile.
    bool m_imageRowAsked = false;
    bool m_instanceReady = false;
    bool m_contentWanted = false;
    bool m_imgIsAdding = false;
    int m_recordsRunning = 0;
};
