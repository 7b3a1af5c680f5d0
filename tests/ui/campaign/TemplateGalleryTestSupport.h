#pragma once

// An open account for the template gallery's tests: saved templates written as the
// template storage keeps them, online templates as the catalogue gives them, and
// stand-ins for the catalogue request and the thumbnail downloads.
#include "FakeNavigator.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateMetadata.h"
#include "campaigns/templates/TemplateRepository.h"
#include "campaigns/templates/TemplateTemplateContentEntity.h"
#include "core/FileSystem.h"
#include "session/AccountContext.h"
#include "storage/CampaignIndexer.h"
#include "ui/campaign/templates/TemplateGalleryModel.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>

namespace gallerytest {

inline const QString AccountID = QStringLiteral("acc-gallery");

inline QByteArray png(const QColor& colour, const QSize& size = QSize(175, 235), const QString& caption = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!caption.isEmpty()) {
        // The painter lives only in this block, so it has let go of the image before the image is
        // saved.
        QPainter painter(&image);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        // Sized in pixels, not points, so the caption does not grow with the screen's resolution.
        font.setPixelSize(22);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void write(const QString& path, const QByteArray& bytes)
{
    // QFile does not create missing parent folders. An existing file is replaced; one that cannot
    // be opened is skipped silently.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QString templatesFolder(const QString& account = AccountID)
{
    return FileSystem::pathForKind(DataKind::Templates, account);
}

// A saved template of the account, its folder complete enough to become a campaign.
inline std::shared_ptr<TemplateMetadata> saveTemplate(const QString& id, const QString& name, bool inRecycleBin = false,
                                                      const QColor& colour = Qt::darkCyan,
                                                      const QString& account = AccountID)
{
    // The id is the folder's name, so saving twice with one id writes into the same folder.
    const QString folder = templatesFolder(account) + u'/' + id;
    QDir().mkpath(folder);
    auto metadata = TemplateMetadata::withoutFileSavingForAccountID(account);
    metadata->setPath(folder);
    metadata->setDisplayName(name);
    metadata->setIsInRecycleBin(inRecycleBin);
    metadata->saveToMetadata();
    {
        // The block drops this function's hold on the repository before the other files are
        // written.
        const auto repository = TemplateRepository::withPath(folder, account);
        TemplateTemplateContentEntity content;
        content.setDeskWidth(640);
        repository->insertTemplateContent(content);
    }
    write(folder + QStringLiteral("/Content.html"), "<html><body><div class=\"module\">x</div></body></html>");
    // The name is drawn on both pictures, which tells templates of the same colour apart.
    write(folder + QStringLiteral("/Thumbnail.png"), png(colour, QSize(175, 235), name));
    write(folder + QStringLiteral("/Full.png"), png(colour, QSize(600, 900), name));
    return metadata;
}

// An online template as the catalogue describes it; its pictures are on a port where
// nothing listens unless a test serves them.
inline std::shared_ptr<Template> onlineTemplate(const QString& name, double updated = 1760000000)
{
    auto entry = Template::create({AccountID, {}, {}});
    entry->templateKind = Template::Gallery;
    entry->name = name;
    // "Spring Sale" becomes "spring-sale", and its thumbnail path ends in
    // "spring-sale/pictures/spring-sale-snapshot.png". Names that differ only in case share an
    // identifier.
    entry->templateId = name.toLower().replace(u' ', u'-');
    entry->updatedTimestamp = updated;
    const QString pictures = QStringLiteral("http://127.0.0.1:1/templates/%1/pictures/%1-").arg(entry->templateId);
    entry->thumbnailURL = QUrl(pictures + QStringLiteral("snapshot.png"));
    entry->screenshotURL = QUrl(pictures + QStringLiteral("screenshot.png"));
    return entry;
}

inline std::shared_ptr<AccountContext> context()
{
    auto made = std::make_shared<AccountContext>();
    made->accountID = AccountID;
    made->loginID = QStringLiteral("login-gallery");
    made->accountDisplayName = QStringLiteral("Atelier Lumière");
    made->campaignIndexer = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, AccountID),
                                                              CampaignManager::itemClass());
    return made;
}

// The catalogue request, answered when the test says so.
struct CatalogueStandIn
{
    int requests = 0;
    TemplateCatalogue::Success success;
    TemplateCatalogue::Failure failure;

    TemplateGalleryModel::CatalogueFetcher fetcher()
    {
        return [this](const TemplateAccount&, TemplateCatalogue::Success s, TemplateCatalogue::Failure f) {
            ++requests;
            // A second request replaces the callbacks of the first, so only the latest can be
            // answered.
            success = std::move(s);
            failure = std::move(f);
        };
    }
    // Needs a request first. The callback is taken out before it runs: if it starts another
    // request, the new callback is stored and stays, where clearing afterwards would lose it.
    void answer(const QList<std::shared_ptr<Template>>& templates) { std::exchange(success, nullptr)(templates); }
    void fail() { std::exchange(failure, nullptr)(Error::withDescription(QStringLiteral("HTTP"), 401, {})); }
};

// The thumbnail downloads: recorded, and ended by the test, with a picture written to
// the template's cache file or none.
struct ThumbnailStandIn
{
    QList<std::shared_ptr<Template>> started;

    TemplateGalleryModel::ThumbnailFetcher fetcher()
    {
        // The entry must already be owned by a shared_ptr, or shared_from_this throws. The list
        // then keeps it alive, and an entry asked for twice is listed twice.
        return [this](Template& entry) { started.append(entry.shared_from_this()); };
    }
    void finish(const std::shared_ptr<Template>& entry, const QByteArray& picture)
    {
        // The file is written before the observer is told, so it can be read from within the call.
        // An empty picture writes nothing, yet the observer still hears that the download ended.
        if (!picture.isEmpty())
            write(entry->thumbnailWebCacheFilename(), picture);
        // The delegate is held weakly; once the observer is gone, finish tells nobody.
        if (const auto observer = entry->previewDelegate.lock())
            observer->didFinishLoadingThumbnail(*entry);
    }
};

} // namespace gallerytest
