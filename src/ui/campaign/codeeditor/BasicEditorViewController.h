#pragma once

#include "BasicEditorModel.h"
#include "CodeEditorView.h"
#include "html/FieldMergeTag.h"
#include "ui/campaign/html/HTMLPartViewController.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QWebEngineView>

#include <memory>
#include <optional>

class PopinContentController;

// The code editor page of a send (its HTML content made by the code editor): the
// source beside a live preview, a menu of personalised fields, and the storage and
// attachments popins. The stored message is loaded when the editor is ready and each
// time the page is shown again; the send's image files are checked once per showing
// (missing ones open the storage popin); the preview follows the typing once it pauses
// for 300 ms, and at least every 1.5 s of continuous typing: loading a long message in
// the preview takes cores the editor's page needs for the keys. Leaving the page, or
// opening a popin, records the source. A
// campaign that is no longer a draft is masked and never written.
class BasicEditorViewController : public HTMLPartViewController
{
    Q_OBJECT

public:
    // The pause in typing after which the preview shows the text, and the longest the
    // preview waits while typing goes on.
    static constexpr int kPreviewDelayMs = 300;
    static constexpr int kPreviewMaxDelayMs = 1500;

    BasicEditorViewController(const std::shared_ptr<StoreManager>& store,
                              const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                              bool isSendA = true);
    ~BasicEditorViewController() override;

    QString sectionTitle() const override;
    QString title() const override { return sectionTitle(); }
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void forceViewWillDisappear() override;

    BasicEditorModel* model() const { return m_model; }
    CodeEditorView* editor() const { return m_editor; }
    QWebEngineView* preview() const { return m_preview; }
    QSplitter* splitView() const { return m_split; }
    QPushButton* orientationButton() const { return m_orientButt; }
    QPushButton* storageButton() const { return m_storageButt; }
    QPushButton* attachmentsButton() const { return m_attachmentButt; }
    QPushButton* fieldsButton() const { return m_fieldsButt; }
    QWidget* maskingView() const { return m_mask; }
    const QList<FieldMergeTag>& fields() const { return m_fields; }
    // The text the editor holds, as last known here (each change reads it back).
    const QString& source() const { return m_source; }
    // How many times the preview was loaded.
    int previewLoads() const { return m_previewLoads; }
    std::shared_ptr<PopinContentController> openPopin() const { return m_popin.lock(); }

    void switchOrientation();
    void openStorage();
    void openAttachments();
    void insertField(int index);

signals:
    // The editor's text was loaded into it (tests wait for it).
    void contentLoaded();
    void previewLoaded();

protected:
    QWidget* loadView() override;

private:
    void editorReady();
    void setTheContent();
    void contentChanged();
    void loadPreview();
    // Shows the latest preview: its file when it was written, else its text.
    void showPreview(const QString& file, const QByteArray& html, const QUrl& base);
    void removePreviewFile();
    void validateMenu();
    void checkImages();
    // The send's images and their storage, over the page.
    void showStoragePopin();
    void save();
    void reloadLeftInfoPanel();
    void setFields();
    void updateOrientationButton();
    void imageEdited(const QString& id, const QString& uri, const QString& previousUri);
    void showPopin(const std::shared_ptr<PopinContentController>& popin);

    QPointer<BasicEditorModel> m_model;
    QPointer<QSplitter> m_split;
    QPointer<CodeEditorView> m_editor;
    QPointer<QWebEngineView> m_preview;
    QPointer<QPushButton> m_orientButt;
    QPointer<QPushButton> m_storageButt;
    QPointer<QPushButton> m_attachmentButt;
    QPointer<QPushButton> m_fieldsButt;
    QPointer<QWidget> m_mask;
    QPointer<QTimer> m_previewTimer;
    // Since the first edit the preview does not show yet.
    QElapsedTimer m_previewWait;
    QList<FieldMergeTag> m_fields;
    QString m_source;
    // The preview's file on show, removed when the next one is shown or the page goes.
    QString m_previewFile;
    std::weak_ptr<PopinContentController> m_popin;
    bool m_selectAllNeeded = false;
    bool m_imagesChecked = false;
    bool m_loaded = false;
    // What the page shows, once read on the campaign's queue; the read asked for last.
    std::optional<BasicEditorModel::Stored> m_stored;
    quint64 m_storedReads = 0;
    int m_previewLoads = 0;
};
