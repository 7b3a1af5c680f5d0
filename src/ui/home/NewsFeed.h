#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QByteArray;
class QNetworkAccessManager;
class QObject;

// One news of the blog: its title and the address of its page.
struct NewsItem
{
    QString title;
    QString link;
};

// The blog's news on the home screen: an RSS 2.0, RSS 1.0 or Atom document read into
// its items, in feed order.
namespace NewsFeed {

// The setting that points the feed at another server (the stand-in service in tests).
inline constexpr const char* FeedURLKey = "QVNewsFeedURL";
// A feed that does not answer within this time shows no news.
inline constexpr int DefaultTimeoutMs = 30'000;

// The items of the document; none when it is not an RSS or Atom feed.
std::optional<QList<NewsItem>> parse(const QByteArray& document);
// The feed's address: the setting when set, else the interface text of the language.
QUrl address();
// Only web pages leave for the browser: http or https with a host.
bool isOpenableLink(const QString& link);

// One GET of the feed, answered on the context's thread with its items (none when the
// server is down, answers an error, is too slow or serves something else). Nothing is
// answered once the context is gone.
void fetch(QNetworkAccessManager& network, const QUrl& url, int timeoutMs, QObject* context,
           std::function<void(const QList<NewsItem>& items)> done);

} // namespace NewsFeed
