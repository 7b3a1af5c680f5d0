/*
 * Fetches a news feed over HTTP and turns it into a list of titles and links. The root element
 * decides the kind of feed, which in turn decides the item element's name and how readItem finds
 * the link. fetch hands the reply to parse and answers with an empty list on any failure, so its
 * caller cannot tell a failed fetch from an empty feed.
 */
#include "NewsFeed.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QXmlStreamReader>

namespace NewsFeed {
namespace {

// The item element of each kind of feed and where its link sits.
enum class Kind
{
    Rss, // <rss><channel><item><title/><link>address</link>
    Rdf, // <rdf:RDF><item><title/><link>address</link>
    Atom // <feed><entry><title/><link href="address" rel="alternate"/>
};

// The text of the element the reader stands on, markup inside it dropped.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
}

// Expects the reader on the item's start element and leaves it on the matching end. Each branch
// must consume its child entirely; otherwise the child's end element would end the loop as if it
// were the item's.
NewsItem readItem(QXmlStreamReader& reader, Kind kind)
{
    NewsItem item;
    QString alternate;
    QString firstLink;
    while (reader.readNextStartElement()) {
        const QStringView name = reader.name();
        if (name == u"title") {
            item.title = elementText(reader);
        } else if (name == u"link" && kind == Kind::Atom) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString href = attributes.value(QStringLiteral("href")).toString().trimmed();
            const QStringView rel = attributes.value(QStringLiteral("rel"));
            if (firstLink.isEmpty())
                firstLink = href;
            // In Atom a link without rel counts as alternate. The first alternate wins, and the
            // first link of any kind is the fallback: a "self" link followed by an "alternate" one
            // yields the second, a lone "enclosure" yields itself.
            if ((rel.isEmpty() || rel == u"alternate") && alternate.isEmpty())
                alternate = href;
            reader.skipCurrentElement();
        } else if (name == u"link") {
            item.link = elementText(reader);
        } else {
            reader.skipCurrentElement();
        }
    }
    if (kind == Kind::Atom)
        item.link = alternate.isEmpty() ? firstLink : alternate;
    return item;
}

} // namespace

std::optional<QList<NewsItem>> parse(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement())
        return std::nullopt;
    // The name comes without its namespace prefix, so rdf:RDF is compared as RDF. The view points
    // into the reader and is used up before the next read.
    const QStringView root = reader.name();
    Kind kind;
    if (root == u"rss")
        kind = Kind::Rss;
    else if (root == u"RDF")
        kind = Kind::Rdf;
    else if (root == u"feed")
        kind = Kind::Atom;
    else
        return std::nullopt;
    const QString itemName = kind == Kind::Atom ? QStringLiteral("entry") : QStringLiteral("item");

    QList<NewsItem> items;
    // Scans every level, so items are found both inside a channel and directly under the root.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == itemName)
            items.append(readItem(reader, kind));
    }
    // A document that breaks off or is malformed gives nothing at all, even when some items were
    // already read.
    if (reader.hasError())
        return std::nullopt;
    return items;
}

// A setting made only of spaces counts as unset, because it is trimmed before the test.
QUrl address()
{
    const QString configured = UserDefaults::value(QString::fromLatin1(FeedURLKey)).toString().trimmed();
    return QUrl(configured.isEmpty() ? Strings::text(QStringLiteral("UcHome_BlogFeedLink")) : configured);
}

bool isOpenableLink(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

void fetch(QNetworkAccessManager& network, const QUrl& url, int timeoutMs, QObject* context,
           std::function<void(const QList<NewsItem>& items)> done)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    // The connection hangs on the reply, not on the context, so the reply is still released when
    // the context has gone; the guard then turns null and the answer is dropped.
    const QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, url, done = std::move(done)] {
        reply->deleteLater();
        QList<NewsItem> items;
        if (reply->error() == QNetworkReply::NoError) {
            if (const std::optional<QList<NewsItem>> parsed = parse(reply->readAll()))
                items = *parsed;
            else
                QV_LOG_DEBUG("The news feed %1 is not an RSS or Atom document", url.toString(QUrl::RemoveQuery));
        } else {
            QV_LOG_DEBUG("The news feed %1 could not be read: %2", url.toString(QUrl::RemoveQuery),
                         reply->errorString());
        }
        if (guard && done)
            done(items);
    });
}

} // namespace NewsFeed
