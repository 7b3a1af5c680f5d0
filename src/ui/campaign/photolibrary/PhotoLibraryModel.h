#pragma once

#include "photolibrary/PhotoLibraryElement.h"

#include <QHash>
#include <QImage>
#include <QObject>

#include <memory>

class APIClient;
struct AccountContext;
class PhotoLibraryImages;

// The photo library popin's work: the tree's request, the outline's open and selected
// folders, the photos shown, their thumbnails and the download of the chosen photo. The
// widgets bind to its signals. Main thread only.
class PhotoLibraryModel : public QObject
{
    Q_OBJECT

public:
    // What the popin needs of the open account.
    struct Account
    {
        std::shared_ptr<const APIClient> apiClient;
        QString imageDomain;
        // The data root's "Cache" folder.
        QString cacheRoot;
    };

    // The open account's API client, default image domain and the data root's cache.
    static Account accountOf(const AccountContext& context);

    enum class State
    {
        Loading,
        Browsing,
        Failed,
        Downloading,
        Chosen
    };

    explicit PhotoLibraryModel(Account account, QObject* parent = nullptr);
    ~PhotoLibraryModel() override;

    // Creates the cache folders and asks for the tree.
    void start();

    State state() const { return m_state; }
    const std::shared_ptr<PhotoLibraryElements>& elements() const { return m_elements; }
    // The photos of the selected folder, by name.
    const QList<PhotoLibraryElement::Ptr>& shownPhotos() const { return m_shownPhotos; }

    // A plain click on an outline row: an expandable folder opens or closes; answers
    // whether it is open now (none for a row that does not open).
    std::optional<bool> clickRow(const PhotoLibraryElement::Ptr& element);
    // The outline's selection: a folder that does not open becomes the selected one and
    // its photos are shown (an empty one keeps the grid as it was).
    void select(const PhotoLibraryElement::Ptr& element);

    // The thumbnail of a shown photo: loaded on first ask (thumbnailReady follows).
    QImage thumbnail(const PhotoLibraryElement::Ptr& element);
    // Whether the thumbnail could not be had (no answer, not an image).
    bool isThumbnailMissing(const PhotoLibraryElement::Ptr& element) const;

    // Whether every shown photo's thumbnail was asked for and has come, or is missing.
    bool thumbnailsSettled() const;

    // The user chose the photo: it is downloaded at its own size; chosen follows, or
    // photoUnavailable when it cannot be had.
    void pick(const PhotoLibraryElement::Ptr& element);

    PhotoLibraryImages& images() { return *m_images; }

signals:
    void treeLoaded();
    void treeFailed(const QString& description);
    void photosChanged();
    void thumbnailReady(const PhotoLibraryElement* element);
    void downloadStarted();
    void chosen(const QImage& image, const PhotoLibraryElement::Ptr& element);
    void photoUnavailable(const PhotoLibraryElement::Ptr& element);

private:
    void unselectAll(const QList<PhotoLibraryElement::Ptr>& elements);

    Account m_account;
    PhotoLibraryImages* m_images;
    State m_state = State::Loading;
    std::shared_ptr<PhotoLibraryElements> m_elements;
    QList<PhotoLibraryElement::Ptr> m_shownPhotos;
    enum class Thumbnail
    {
        Loading,
        Ready,
        Missing
    };
    struct ThumbnailEntry
    {
        Thumbnail state = Thumbnail::Loading;
        QImage image;
    };
    QHash<const PhotoLibraryElement*, ThumbnailEntry> m_thumbnails;
    // Keeps the model of a running request: the answer of a closed popin is dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
