#include "CodeEditorImageSources.h"

#include "CampaignManager.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsDocument.h"
#include "html/Html5Document.h"

#include <QUrl>

namespace CodeEditorImageSources {

namespace {

const QString kFileScheme = QStringLiteral("file://");
const QString kSource = QStringLiteral("src");

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The file name part of a source as its copy was named: the last component of its path
// (an address's query left out), or after the last backslash when it holds no "/".
QString copyName(const QString& source)
{
    if (!source.contains(u'/'))
        return decoded(source.mid(source.lastIndexOf(u'\\') + 1));
    const QUrl url(source, QUrl::TolerantMode);
    const QString path = url.isValid() && !url.path().isEmpty() ? url.path() : source;
    return decoded(path.mid(path.lastIndexOf(u'/') + 1));
}

const StoredImage* withUri(const QList<StoredImage>& images, const QString& uri)
{
    for (const StoredImage& image : images) {
        if (image.uri == uri)
            return &image;
    }
    return nullptr;
}

const StoredImage* withId(const QList<StoredImage>& images, const QString& id)
{
    for (const StoredImage& image : images) {
        if (image.id == id)
            return &image;
    }
    return nullptr;
}

} // namespace

QList<StoredImage> storedImages(CampaignManager& campaign, const CampaignSendEntity& send)
{
    QList<StoredImage> images;
    if (const auto& repository = campaign.repository())
        repository->enumerateObjectsWhereSendID(send.ID().toString(), [&images](const QVariantMap& row) {
            images.append({row.value(QStringLiteral("ID")).toString(), row.value(QStringLiteral("URI")).toString()});
        });
    return images;
}

QString withOriginalSources(const QString& html, const QList<StoredImage>& images)
{
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    if (!document)
        return html;
    bool changed = false;
    for (Html5Node* element : document->select(QStringLiteral("img, .background"))) {
        const QString source = element->attribute(kSource).value_or(QString());
        if (source.isEmpty())
            continue;
        QString written;
        const QString id = StringAdditions::getIdFromImageName(source);
        if (id.isEmpty()) {
            written = decoded(HTMLutils::removeRand(source));
        } else if (const StoredImage* image = withId(images, id); image && !image->uri.isEmpty()) {
            written =
                image->uri.startsWith(kFileScheme) ? QUrl(image->uri, QUrl::TolerantMode).toLocalFile() : image->uri;
        }
        if (!written.isEmpty() && written != source) {
            element->setAttribute(kSource, written);
            changed = true;
        }
    }
    return changed ? document->innerHtml() : html;
}

QString withCopiedSources(const QString& html, const QList<StoredImage>& images)
{
    if (images.isEmpty())
        return html;
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    if (!document)
        return html;
    bool changed = false;
    for (Html5Node* element :
         document->select(QStringLiteral("img, body[background], table[background], td[background], tr[background]"))) {
        const QString source = element->attribute(kSource).value_or(QString());
        if (source.isEmpty())
            continue;
        const StoredImage* image = withUri(images, source);
        if (!image)
            image = withUri(images, kFileScheme + source);
        if (!image || image->id.isEmpty())
            continue;
        element->setAttribute(
            kSource,
            QStringLiteral("obj-%1-%2?rand=%3").arg(image->id, copyName(source), UUIDShort::UUIDShortString()));
        changed = true;
    }
    return changed ? document->innerHtml() : html;
}

} // namespace CodeEditorImageSources
