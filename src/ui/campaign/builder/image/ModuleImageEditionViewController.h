#pragma once

#include "ImagePanelStates.h"
#include "ImageSpaceStore.h"
#include "ui/campaign/builder/BuilderEditionPanel.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>

class BoundedImageFetch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
namespace MapImages {
class MapPictureRequest;
}

// The builder's image panel: it fills an image zone of the document from a file, a web
// address, the photo library or a map of an address, shows the image with its six edit
// buttons (back to the original, turns, flips, crop), and sets its size, float, margins,
// link, title and alternative text. Its rows follow its interface state
// (ImagePanelStates). Every change is written at once into the document and into the
// image files (ImageSpaceStore), the encoding and writing off the GUI thread; the
// operations run one after the other, in the order asked.
class ModuleImageEditionViewController : public BuilderEditionPanel, public QVTokenFieldViewDelegate
{
    Q_OBJECT

public:
    using Row = ImagePanelStates::Row;

    ModuleImageEditionViewController(const BuilderPanelContext& context, QWidget* parent = nullptr);
    ~ModuleImageEditionViewController() override;

    // Where the image files go (by default those of the panel's campaign send, or of the
    // document's folder while modelling).
    void setStore(const ImageSpaceStore& store) { m_store = store; }
    // The file chooser of the file import (by default the open panel); an empty answer
    // is a cancelled choice.
    using FileChooser = std::function<QString()>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // What opens the crop popin on an image (by default the navigator's CropImage).
    using CropOpener = std::function<void(const QImage& image, std::function<void(const QImage&)> didEdit)>;
    void setCropOpener(CropOpener opener) { m_cropOpener = std::move(opener); }

    void editElement(const QString& elementId, bool insideContent, bool theme) override;
    void viewWillDisplay() override;

    // The state and its rows.
    int interfaceState() const { return m_state; }
    void setState(int state);
    QList<Row> shownRows() const;
    QWidget* rowView(Row row) const { return m_rows.value(row); }

    QString editImageZone() const { return m_zoneId; }
    QString nakedFilePath() const { return m_nakedFilePath; }
    const QImage& originalImage() const { return m_originalImage; }
    const QImage& modifiedImage() const { return m_modifiedImage; }
    const QImage& finalImage() const { return m_finalImage; }
    bool isFloat() const { return m_isFloat; }
    int widthValue() const { return m_widthValue; }
    int heightValue() const { return m_heightValue; }
    // Whether an operation is still running or waiting.
    bool isBusy() const;

    // Imports.
    void startPhotoLibrary();
    void photoChosen(const QImage& image, const QString& name, const QString& url);
    void askFile();
    void changeURLentryState();
    void validateUrl();
    void displayMapsControl();
    void cancelMaps();
    void askedMaps();

    // The edit buttons.
    void originalBack();
    void rotateLeft();
    void rotateRight();
    void flipHorizontal();
    void flipVertical();
    void dimensioned();

    // Float, margins, size, link, title and alternative text.
    void floatLeft();
    void floatRight();
    void floatNo();
    void setMargins(int leftRight, int topBottom);
    void setWidth(int width);
    void setHeight(int height);
    void setLinkText(const QString& text);
    void setTitleText(const QString& text);
    void setAltText(const QString& text);

    // The controls (tests and the walk).
    QLineEdit* urlField() const { return m_urlField; }
    QPushButton* importUrlButton() const { return m_importUrlButton; }
    QLabel* urlErrorMessage() const { return m_urlError; }
    QLineEdit* mapsAddressField() const { return m_mapsAddress; }
    QSpinBox* mapsZoomField() const { return m_mapsZoom; }
    QComboBox* mapsMarkerColorSelector() const { return m_mapsColor; }
    QComboBox* mapsMarkerSymbolSelector() const { return m_mapsSymbol; }
    QPushButton* mapsImportButton() const { return m_mapsImport; }
    QLabel* mapsAddressErrorMessage() const { return m_mapsError; }
    QLabel* fileErrorMessage() const { return m_fileError; }
    QPushButton* photoLibraryButton() const { return m_photoLibraryButton; }
    // The link with merge tags, as the other link fields of the builder.
    QVTokenFieldView* linkField() const { return m_linkField; }
    QLineEdit* altTitle() const { return m_altTitle; }
    QLineEdit* altField() const { return m_altField; }
    QSpinBox* widthField() const { return m_widthField; }
    QSpinBox* heightField() const { return m_heightField; }
    QList<QPushButton*> editButtons() const { return m_editButtons; }

    // QVTokenFieldViewDelegate: the link field.
    void textDidChange(QVTokenFieldView* view) override;
    void textHasFocus(QVTokenFieldView* view, bool focus) override;

signals:
    // The zone is read and the panel shows it.
    void zoneLoaded();
    // The image files are stored and the document shows the new file.
    void imageStored(const QString& name);
    // An import failed; the document is unchanged.
    void importFailed(const QString& why);
    // Every operation asked so far has ended.
    void settled();

private:
    using Step = std::function<void(std::function<void()> next)>;
    void enqueue(Step step);
    void runNext();

    void buildRows();
    QWidget* makeImportRows();
    void refreshButts();
    void showPreview(const QImage& image);
    void readZone(std::function<void(const QJsonObject&)> done);
    void loadZone(const QJsonObject& zone);
    void syncWithImg(const QJsonObject& img);
    void writeImage(const QJsonObject& attributes, const QJsonObject& style, bool place,
                    std::function<void(const QString&)> done);
    // Imports the image: row, files in the three spaces, the element, then the image state.
    void importImage(const QImage& image, ImageSpaceStore::SourceType type, const QString& uri,
                     const QString& sourceName, std::function<void(bool)> done = {});
    // The imported image's element, once its files and row are there.
    void placeImport(ImageSpaceStore::SourceType type, const QString& uri, std::function<void(bool)> done);
    // Stores the image (the final image when null) into the space and rewrites the img.
    void store(int space, const QImage& image, bool edit, bool rotation, std::function<void(bool)> done);
    void storeModified(bool rotation);
    void syncImgSizeFromEdit();
    void linkImage(const QJsonObject& link, std::function<void()> done);
    // The link field's value (its tags in their stored form) becomes the image's link,
    // once for each value.
    void commitLinkField();
    void setFloatButtons(const QString& align);
    void showUrlError(bool shown);

    BuilderPanelContext m_context;
    ImageSpaceStore m_store;
    FileChooser m_fileChooser;
    CropOpener m_cropOpener;
    BoundedImageFetch* m_fetch = nullptr;
    MapImages::MapPictureRequest* m_maps = nullptr;

    int m_state = 0;
    QString m_zoneId;
    bool m_isFloat = false;
    bool m_zoneIsImg = false;
    QString m_className;
    bool m_initializing = false;
    QImage m_originalImage;
    QImage m_modifiedImage;
    QImage m_finalImage;
    QString m_nakedFilePath;
    QString m_lastPath;
    int m_widthValue = 0;
    int m_heightValue = 0;
    int m_leftRightMargin = 0;
    int m_topBottomMargin = 0;

    QList<Step> m_queue;
    bool m_running = false;

    QVBoxLayout* m_rowsLayout = nullptr;
    QMap<Row, QWidget*> m_rows;
    QLabel* m_preview = nullptr;
    QList<QPushButton*> m_editButtons;
    QPushButton* m_photoLibraryButton = nullptr;
    QLineEdit* m_urlField = nullptr;
    QPushButton* m_importUrlButton = nullptr;
    QLabel* m_urlError = nullptr;
    QLabel* m_fileError = nullptr;
    QLineEdit* m_mapsAddress = nullptr;
    QSpinBox* m_mapsZoom = nullptr;
    QComboBox* m_mapsColor = nullptr;
    QComboBox* m_mapsSymbol = nullptr;
    QPushButton* m_mapsImport = nullptr;
    QLabel* m_mapsError = nullptr;
    QSpinBox* m_widthField = nullptr;
    QSpinBox* m_heightField = nullptr;
    QCheckBox* m_proportion = nullptr;
    QPushButton* m_floatNone = nullptr;
    QPushButton* m_floatLeft = nullptr;
    QPushButton* m_floatRight = nullptr;
    QSpinBox* m_leftRightField = nullptr;
    QSpinBox* m_topBottomField = nullptr;
    QVTokenFieldView* m_linkField = nullptr;
    QString m_committedLink;
    QLineEdit* m_altTitle = nullptr;
    QLineEdit* m_altField = nullptr;
};
