#pragma once

#include "QuickHtmlSheet.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"
#include "ui/campaign/photolibrary/PhotoLibraryChoice.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>

class BoundedImageFetch;
class ImageVisualizer;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QuickHtmlEditorModel;

// Edits one image of the quick HTML editor: the picture (from the photo library, a file
// or a web address; turned, flipped, cropped, resized or set back to the original) and
// its title, legend, link, alignment and margins. Every picture is written at once into
// the send's three image spaces under one name (originals, modified, the editor's
// folder); the attributes go back to the page in the record, on OK or on Cancel.
class HTMLImageWindowController : public QuickHtmlSheet
{
    Q_OBJECT

public:
    enum Margin
    {
        Top,
        Bottom,
        Left,
        Right
    };

    HTMLImageWindowController(QWidget* window, std::shared_ptr<QuickHtmlEditorModel> model,
                              std::shared_ptr<ImageEditorData> data);
    ~HTMLImageWindowController() override;

    std::shared_ptr<ImageEditorData> imageEditorData() const { return m_data; }
    // The file chooser of the file import (by default the open panel); empty when the
    // user cancelled.
    using FileChooser = std::function<QString()>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    BoundedImageFetch* fetcher() const { return m_fetch; }

    void importViaFile();
    void importFromFile(const QString& path);
    void openUrlPanel();
    void closeUrlPanel();
    void confirmAndCloseUrlPanel();
    void importViaPhototheque();
    void rotateLeft();
    void rotateRight();
    void flipHorizontal();
    void flipVertical();
    void originalBack();
    void openCropPanel();
    void confirmAndCloseCropPanel();
    void closeCropPanel();
    // The size entered by the user; with the proportion box ticked the other follows.
    void width(int value);
    void height(int value);
    void setMarginValue(Margin margin, int value);
    void okButt();
    void cancelButt();

    bool isFullLayout() const;
    bool isUrlPanelOpen() const;
    bool isCropping() const;
    QString lastPath() const { return m_lastPath; }
    const QImage& originalImage() const { return m_originalImage; }
    const QImage& modifiedImage() const { return m_modifiedImage; }
    const QImage& finalImage() const { return m_finalImage; }
    int widthValue() const { return m_width; }
    int heightValue() const { return m_height; }
    QCheckBox* proportionBox() const { return m_proportion; }
    QLineEdit* urlField() const { return m_urlField; }
    QLabel* errorLabel() const { return m_error; }
    ImageVisualizer* cropper() const { return m_cropper; }

signals:
    void imageEditorDidFinishWithData(std::shared_ptr<ImageEditorData> data);
    void imageEditorDidCancelWithData(std::shared_ptr<ImageEditorData> data);
    void askPhotothequeWithData(std::shared_ptr<ImageEditorData> data);

private:
    QWidget* buildLeftColumn();
    QWidget* buildRightColumn();
    QWidget* buildCropPanel();
    void sync();
    void updateData();
    void setFullLayout(bool full);
    void saveImg(const QImage& image, int space);
    void setImage(const QImage& image);
    void setImgSize();
    void setSizeFields(int width, int height);
    void refreshButts();
    void showError(const QString& key);
    void imported(const QImage& image, const QString& sourceName, const QString& uri);

    std::shared_ptr<QuickHtmlEditorModel> m_model;
    std::shared_ptr<ImageEditorData> m_data;
    ImageSpaceStore m_store;
    FileChooser m_fileChooser;
    BoundedImageFetch* m_fetch;
    QString m_lastPath;
    QImage m_originalImage;
    QImage m_modifiedImage;
    QImage m_finalImage;
    int m_width = 0;
    int m_height = 0;
    double m_lastRatio = 0;
    bool m_syncing = false;
    bool m_fullLayout = false;
    // An import's row is being written: another import waits for it.
    bool m_importing = false;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_rightColumn = nullptr;
    QWidget* m_urlPanel = nullptr;
    QLineEdit* m_urlField = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QWidget*> m_urlControls;
    QLabel* m_error = nullptr;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_legend = nullptr;
    QLineEdit* m_link = nullptr;
    QButtonGroup* m_align = nullptr;
    std::array<QSpinBox*, 4> m_margins{};
    QLabel* m_image = nullptr;
    QSpinBox* m_widthField = nullptr;
    QSpinBox* m_heightField = nullptr;
    QCheckBox* m_proportion = nullptr;
    QList<QWidget*> m_editButtons;
    ImageVisualizer* m_cropper = nullptr;
    QLabel* m_sheetTitle = nullptr;
};
