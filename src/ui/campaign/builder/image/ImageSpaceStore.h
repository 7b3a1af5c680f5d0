#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct BuilderPanelContext;
class CampaignManager;
class CampaignRepository;
class TemplateRepository;
class QVariant;
class CampaignSendEntity;
class ModelingData;

// The image files of one builder document, in its three spaces: 3 the originals (the
// image as imported), 2 the modified images (after turns, flips, crops), 1 the
// document's own folder (the picture the document shows). One image keeps one plain
// file name in every space. A store into a space also stores into the spaces below it,
// encoding the image once, by the name's extension (JPEG stays JPEG, PNG stays PNG).
//
// Names come from the document and are decoded before they are checked: a name that is
// not one plain file name once decoded ("/", "\", "..", NUL) is refused, so that no
// write or delete leaves the space folders.
//
// A campaign's send stores through its campaign (Object rows); a template being
// modelled stores into its work folder (Image rows when its working copy is given).
// Stores touch files only and may run off the GUI thread; rows are written on the
// campaign's builder row queue or the working copy's row queue, never on the GUI thread.
class ImageSpaceStore
{
public:
    // Where an import came from, as its row and its element record it.
    enum SourceType
    {
        PhotoLibrary = 0,
        File = 1, // also a map
        WebAddress = 2
    };

    // The folders of the send's editor: the builder's (0) or the standard editors' (1, 2).
    static ImageSpaceStore forCampaign(std::shared_ptr<CampaignManager> campaign,
                                       std::shared_ptr<CampaignSendEntity> send, qint64 editorUsed = 0);
    static ImageSpaceStore forFolder(const QString& folder, ModelingData* modeling = nullptr);
    // The store of a builder panel's document: its campaign's send, or, without a
    // campaign, the document's folder and the working copy of the template modelled.
    static ImageSpaceStore forPanel(const BuilderPanelContext& context);

    // The name decoded from percent escapes, or empty when it is not one plain file name.
    static QString plainImageName(const QString& name);
    // The file name an element's source names: its last path component, decoded, without
    // its "?rand=" suffix; empty when that is not a plain file name.
    static QString nameFromSource(const QString& src);

    bool isModeling() const { return !m_campaign; }
    // The space's folder (3, 2 or 1); empty without a document folder.
    QString folder(int space) const;
    // The file of a name in a space; empty for a name that is not plain.
    QString filePath(const QString& name, int space) const;
    QImage read(const QString& name, int space) const;

    // Writes the image under the name into the space and those below; the previous
    // name, when given and other than the name, is deleted from those spaces once the
    // new file is written. Answers the stored name; empty on failure (a null image, a
    // refused name, a failed write: nothing below the failed space is written).
    QString store(const QImage& image, const QString& name, int space, const QString& previous = {}) const;

    // A new image name "obj-<id>-<file name>" for a source file name (its last
    // component; "image.png" when nothing usable is left).
    struct Import
    {
        QString id;
        QString name;
    };
    static Import newImport(const QString& sourceFileName);
    // Told on the GUI thread whether a row was written.
    using Written = std::function<void(bool written)>;
    // The row of an import once its files are stored: an Object row of the send (its
    // URI the source) or an Image row of the template, after the rows asked for before.
    // Begun on the GUI thread.
    void recordImportRow(const Import& entry, SourceType type, const QString& uri, Written done = {}) const;
    // The row of a file copied into the document's folder alone (space 1), such as a
    // button's icon: a file's row whose originals and modified images are untouched.
    void recordCopyRow(const Import& entry, const QString& uri, Written done = {}) const;
    // Writes the bytes of a picture (checked to decode as one) under the name into the
    // document's folder, as they are. False for a refused name, bytes that are no
    // picture or a failed write.
    bool copyIntoDocument(const QByteArray& bytes, const QString& name) const;

private:
    ImageSpaceStore() = default;
    // The row on the queue of the campaign's send or of the working copy (with its
    // settings' identifier); `name` says which image in the log.
    void writeRow(std::function<bool(CampaignRepository&)> campaignRow,
                  std::function<bool(TemplateRepository&, const QVariant& settingsID)> templateRow, const QString& name,
                  Written done) const;

    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<CampaignSendEntity> m_send;
    qint64 m_editorUsed = 0;
    QString m_folder;
    ModelingData* m_modeling = nullptr;
};
