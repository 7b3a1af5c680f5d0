#pragma once

#include "image/ImageSpaceStore.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class BoundedImageFetch;
class BuilderWebView;
class Navigator;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class EditorTextRewrites;
class WebBridge;
namespace MapImages {
class MapPictureRequest;
}

// The content panel's editor of images in the text, laid over the top of the editor
// page while an image is added. It offers four sources: the photo library, a file, a web
// address and the map of an address (states 0, 1 the address row, 2 the map row). The
// chosen image is stored in the document's three image spaces (off the GUI thread) with
// its row, put into the text in place of the page's placeholder as a floating image 30 %
// as wide as the text block, then offered to the crop popin; a crop rewrites the image's
// files and its height. One insertion at a time: the sources and the import are off
// while one runs. A source that gives no image inserts nothing and shows why.
class ContentImageEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 44;
    static constexpr int kMapRowHeight = 76;

    ContentImageEditor(WebBridge* editorBridge, EditorTextRewrites* rewrites, QWidget* parent);
    ~ContentImageEditor() override;

    // Where the files and rows go, the builder document (for the text block's width) and
    // the window's popins.
    void setContext(const ImageSpaceStore& store, BuilderWebView* document, Navigator* navigator);
    // The text block of the builder document being edited.
    void setNodeId(const QString& nodeId) { m_nodeId = nodeId; }
    // The file chooser (by default the open panel); an empty answer is a cancelled choice.
    using FileChooser = std::function<QString()>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // What opens the crop popin (by default the navigator's CropImage).
    using CropOpener = std::function<void(const QImage& image, std::function<void(const QImage&)> didEdit)>;
    void setCropOpener(CropOpener opener) { m_cropOpener = std::move(opener); }

    // The page asked for an image ("imgadd"): its placeholder's identifier.
    void goToImageAddWithId(const QString& id);
    // Opens the editor without a placeholder.
    void createImage();
    void setImgEditorHidden(bool hidden);
    bool isImgEditorShown() const { return !isHidden(); }
    void setViewHidden(bool hidden, int state);
    int interfaceState() const { return m_state; }
    // The height of the panel's rows in a state (0 for another state).
    static int imgPanelHeightForState(int state);

    // The sources.
    void imgChooseGallery();
    void photoChosen(const QImage& image, const QString& name, const QString& url);
    void imgChooseBrowse();
    void imgChooseURL();
    void imgChooseGMaps();
    void imgChooseImport();
    void importURL();
    void importMaps();
    // Removes the image being added and closes the editor.
    void imgChooseCancel();

    // Whether an insertion or a crop is running.
    bool isBusy() const { return m_busy || m_cropping; }
    // The identifier of the img being added (the placeholder's until an image is in).
    const QString& imgNodeId() const { return m_imgNodeId; }
    // The file name of the image added last.
    const QString& imageName() const { return m_imageName; }

    QPushButton* galleryButton() const { return m_galleryButton; }
    QPushButton* browseButton() const { return m_browseButton; }
    QPushButton* urlButton() const { return m_urlButton; }
    QPushButton* mapsButton() const { return m_mapsButton; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* errorMessage() const { return m_errorMessage; }
    QLineEdit* urlField() const { return m_urlField; }
    QLineEdit* mapsAddressField() const { return m_mapsAddress; }
    QSpinBox* mapsZoomField() const { return m_mapsZoom; }
    QWidget* editorPanel() const { return m_panel; }

signals:
    // The editor was shown or hidden, or its panel changed height (0 when hidden).
    void panelHeightChanged(int height);
    // An image is in the text under that identifier (its files and row stored).
    void imageInserted(const QString& id);
    // A crop was written (files and markup).
    void imageCropped(const QString& id);
    // A source gave no image, or it could not be stored: nothing was inserted.
    void importFailed(const QString& why);
    // The insertion or crop that ran has ended.
    void settled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildRows();
    void layoutRows();
    void refreshControls();
    void showError(const QString& key, const QString& why);
    void setBusy(bool busy);
    // Stores the image, records its row, puts its element into the text and opens the
    // crop popin.
    void insert(const QImage& image, ImageSpaceStore::SourceType type, const QString& source, const QString& name,
                const std::optional<QString>& mapPlace = std::nullopt);
    void place(const QImage& image, const ImageSpaceStore::Import& entry, ImageSpaceStore::SourceType type,
               const QString& source, const std::optional<QString>& mapPlace, double blockWidth, int generation);
    // The image's element into the text, once its row is written.
    void insertElement(const QImage& image, const ImageSpaceStore::Import& entry, ImageSpaceStore::SourceType type,
                       const QString& source, const std::optional<QString>& mapPlace, double blockWidth,
                       int generation);
    void crop(const QImage& edited);
    void blockWidth(std::function<void(double)> done);

    QPointer<WebBridge> m_bridge;
    EditorTextRewrites* m_rewrites;
    ImageSpaceStore m_store;
    QPointer<BuilderWebView> m_document;
    Navigator* m_navigator = nullptr;
    FileChooser m_fileChooser;
    CropOpener m_cropOpener;
    BoundedImageFetch* m_fetch = nullptr;
    MapImages::MapPictureRequest* m_maps = nullptr;

    QString m_nodeId;
    QString m_placeholderId;
    QString m_imgNodeId;
    QString m_imageName;
    int m_state = 0;
    bool m_busy = false;
    bool m_cropping = false;
    // Drops what a request answers after a cancel.
    int m_generation = 0;

    QWidget* m_hider = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_mainRow = nullptr;
    QWidget* m_urlRow = nullptr;
    QWidget* m_mapsRow = nullptr;
    QWidget* m_footer = nullptr;
    QPushButton* m_galleryButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_urlButton = nullptr;
    QPushButton* m_mapsButton = nullptr;
    QLineEdit* m_urlField = nullptr;
    QLineEdit* m_mapsAddress = nullptr;
    QSpinBox* m_mapsZoom = nullptr;
    QComboBox* m_mapsSymbol = nullptr;
    QComboBox* m_mapsColor = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_errorMessage = nullptr;
};
