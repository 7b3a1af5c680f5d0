/*
 * Answers feed requests from one fixed list of news, as RSS or as Atom, and adds two routes that
 * give a client a failing feed and a page that is no feed. Each feed request builds its document
 * anew: an element for each news item, joined and then set into the channel or feed around them.
 * Nothing is kept between requests.
 */
#include "BlogRoutes.h"

#include "server/HttpServer.h"
#include "server/ServiceCodes.h"

namespace BlogRoutes {
namespace {

struct News
{
    // Plain UTF-8 text, escaped when a document is built.
    const char* title;
    // The path and the date go into the XML unescaped, so they must stay free of markup characters
    // and within Latin-1.
    const char* path;
    const char* date;
};

// Newest first. `atom` repeats the first date as the feed's own update time, so a newer item has
// to change both places.
constexpr News Items[] = {
    {"Five subject lines that get opened", "five-subject-lines", "2026-11-28T09:00:00Z"},
    {"Cleaning a contact list before a big send", "cleaning-a-list", "2026-11-14T09:00:00Z"},
    {"What the new inbox previews show of your message", "inbox-previews", "2026-10-30T09:00:00Z"},
};

QString escaped(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

QByteArray rss()
{
    QString items;
    // One `arg` call with both values fills in a single pass: `%2` is replaced in both places, and
    // a title that contained "%2" itself would stay as written.
    for (const News& news : Items)
        items += QStringLiteral("<item><title>%1</title><link>https://blog.tarvonel.example/%2/</link>"
                                "<guid>https://blog.tarvonel.example/%2/</guid></item>")
                     .arg(escaped(news.title), QString::fromLatin1(news.path));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                          "<title>Tarvonel blog</title><link>https://blog.tarvonel.example/</link>%1</channel></rss>")
        .arg(items)
        .toUtf8();
}

QByteArray atom()
{
    QString entries;
    // The path also makes the entry's id, such as urn:tarvonel:inbox-previews. Readers tell
    // entries apart by id, so paths must be unique and a changed path looks like a new entry.
    for (const News& news : Items)
        entries += QStringLiteral("<entry><title>%1</title><link rel=\"alternate\" "
                                  "href=\"https://blog.tarvonel.example/%2/\"/><id>urn:tarvonel:%2</id>"
                                  "<updated>%3</updated></entry>")
                       .arg(escaped(news.title), QString::fromLatin1(news.path), QString::fromLatin1(news.date));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
                          "<title>Tarvonel blog</title><id>urn:tarvonel:blog</id>"
                          "<updated>2026-11-28T09:00:00Z</updated>%1</feed>")
        .arg(entries)
        .toUtf8();
}

} // namespace

void registerRoutes(HttpServer& server)
{
    using Method = QHttpServerRequest::Method;
    server.addPublicRoute(Method::Get, QStringLiteral("/blog/feed"),
                          [](const ServiceRequest&) { return ServiceReply::bytes(rss(), "application/rss+xml"); });
    server.addPublicRoute(Method::Get, QStringLiteral("/blog/feed/atom"),
                          [](const ServiceRequest&) { return ServiceReply::bytes(atom(), "application/atom+xml"); });
    // This one fails by its status, the next only by its content.
    server.addPublicRoute(Method::Get, QStringLiteral("/standin/blog/feed/down"), [](const ServiceRequest&) {
        return ServiceReply::bytes("The blog is down for maintenance", "text/plain", 503);
    });
    server.addPublicRoute(Method::Get, QStringLiteral("/standin/blog/feed/garbage"), [](const ServiceRequest&) {
        return ServiceReply::bytes("<html><body><p>Not a feed</p></body></html>", "text/html");
    });
}

} // namespace BlogRoutes
