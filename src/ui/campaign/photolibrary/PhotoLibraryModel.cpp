/*
 * Turns requests to the network and the image loader into states, stored results and signals for
 * the popin. A load starts in start, which stores the tree and moves to Browsing or Failed; select
 * then fills the list of shown photos, thumbnail fills a cache on demand, and pick downloads one
 * photo. The three callbacks hold a weak pointer to m_alive and return when it has expired, so an
 * answer that comes after the model's destruction does not touch it.
 */
#include "PhotoLibraryModel.h"

#include "api/APIClient.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "photolibrary/PhotoLibraryImages.h"
#include "photolibrary/PhotoLibraryNetwork.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"

#include <algorithm>

// m_images is built from m_account, not from the moved-from parameter; this relies on m_account
// being declared before m_images in the class.
PhotoLibraryModel::PhotoLibraryModel(Account account, QObject* parent)
    : QObject(parent)
    , m_account(std::move(account))
    , m_images(new PhotoLibraryImages(m_account.imageDomain, m_account.cacheRoot, this))
{
}

PhotoLibraryModel::Account PhotoLibraryModel::accountOf(const AccountContext& context)
{
    Account account;
    account.apiClient = context.apiClient;
    // Without a store manager, a license or a default domain the image domain stays an empty
    // string. A null API client is passed on as it is, and start then answers with treeFailed.
    if (context.storeManager) {
        const Store store = context.storeManager->store();
        if (store.license)
            account.imageDomain = store.license->defaultImageDomain.value_or(QString());
    }
    account.cacheRoot = FileSystem::cacheDirectory();
    return account;
}

PhotoLibraryModel::~PhotoLibraryModel()
{
    *m_alive = false;
}

void PhotoLibraryModel::start()
{
    m_images->cache().createFolders();
    m_state = State::Loading;
    // This failure is emitted before start returns, so listeners must be connected and ready
    // before the call.
    if (!m_account.apiClient) {
        m_state = State::Failed;
        emit treeFailed(QStringLiteral("No open session"));
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    PhotoLibraryNetwork::callRoot(
        m_account.apiClient->apiHttpClient(),
        [this, alive](const std::shared_ptr<PhotoLibraryElements>& elements) {
            if (alive.expired())
                return;
            // Stored before the signal because the treeLoaded handler reads the tree through
            // elements().
            m_elements = elements;
            for (const PhotoLibraryElement::Ptr& element : m_elements->responseElements)
                element->expanded = true;
            m_state = State::Browsing;
            emit treeLoaded();
        },
        [this, alive](const Error& error) {
            if (alive.expired())
                return;
            QV_LOG_DEBUG("loadingRootElementFailed");
            m_state = State::Failed;
            emit treeFailed(error.description());
        });
}

std::optional<bool> PhotoLibraryModel::clickRow(const PhotoLibraryElement::Ptr& element)
{
    if (!element || !element->isExpandable())
        return std::nullopt;
    element->expanded = !element->expanded;
    return element->expanded;
}

void PhotoLibraryModel::unselectAll(const QList<PhotoLibraryElement::Ptr>& elements)
{
    for (const PhotoLibraryElement::Ptr& element : elements) {
        element->selected = false;
        unselectAll(element->sortedChildren());
    }
}

void PhotoLibraryModel::select(const PhotoLibraryElement::Ptr& element)
{
    if (!element || !m_elements || element->isExpandable())
        return;
    // Clearing the whole tree first keeps at most one folder selected.
    unselectAll(m_elements->sortedElements());
    element->selected = true;
    // An empty folder is marked as selected, but m_shownPhotos is untouched and photosChanged is
    // not emitted.
    if (element->children.isEmpty())
        return;
    m_shownPhotos = element->sortedChildren();
    emit photosChanged();
}

QImage PhotoLibraryModel::thumbnail(const PhotoLibraryElement::Ptr& element)
{
    if (!element || !element->url)
        return QImage();
    const auto found = m_thumbnails.constFind(element.get());
    if (found != m_thumbnails.cend())
        return found->image;
    // The entry goes in as Loading before the request, so repeated asks from repaints find it and
    // do not start a second load. A Missing entry stays too, so a failed thumbnail is not asked
    // for again.
    m_thumbnails.insert(element.get(), {});
    const std::weak_ptr<bool> alive = m_alive;
    m_images->loadThumbnail(element, [this, alive, element](const QImage& image) {
        if (alive.expired())
            return;
        m_thumbnails[element.get()] = {image.isNull() ? Thumbnail::Missing : Thumbnail::Ready, image};
        emit thumbnailReady(element.get());
    });
    return QImage();
}

bool PhotoLibraryModel::isThumbnailMissing(const PhotoLibraryElement::Ptr& element) const
{
    // A photo not asked for yet gets a default entry, whose state is Loading, so it does not count
    // as missing.
    return element && (!element->url || m_thumbnails.value(element.get()).state == Thumbnail::Missing);
}

bool PhotoLibraryModel::thumbnailsSettled() const
{
    return std::all_of(m_shownPhotos.cbegin(), m_shownPhotos.cend(), [this](const PhotoLibraryElement::Ptr& photo) {
        const auto found = m_thumbnails.constFind(photo.get());
        return !photo->url || (found != m_thumbnails.cend() && found->state != Thumbnail::Loading);
    });
}

void PhotoLibraryModel::pick(const PhotoLibraryElement::Ptr& element)
{
    // Only Browsing lets a download start, so a second pick during a download is ignored. A failed
    // download returns to Browsing; a successful one ends in Chosen, where further picks are
    // refused.
    if (!element || m_state != State::Browsing)
        return;
    m_state = State::Downloading;
    emit downloadStarted();
    const std::weak_ptr<bool> alive = m_alive;
    m_images->loadPhoto(element, [this, alive, element](const QImage& image) {
        if (alive.expired())
            return;
        if (image.isNull()) {
            m_state = State::Browsing;
            emit photoUnavailable(element);
            return;
        }
        m_state = State::Chosen;
        emit chosen(image, element);
    });
}
