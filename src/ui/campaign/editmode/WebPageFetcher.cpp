/*
 * Downloads one page into m_body and turns each way a request can end into one signal. fetch()
 * first drops a running request, then wires the reply's redirect, data and end handlers; finish()
 * sorts the outcome and decodes the text. m_reply marks the current request: handlers of a reply
 * that is no longer m_reply leave the state alone. Aborting a reply runs its finished handler at
 * once, which explains the order of several steps here.
 */
#include "WebPageFetcher.h"

#include "HtmlImportText.h"
#include "core/FailureReason.h"
#include "core/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

bool isWebScheme(const QUrl& url)
{
    // QUrl gives the scheme in lower case, so "HTTP" typed in capitals matches too.
    return url.scheme() == u"http" || url.scheme() == u"https";
}

} // namespace

WebPageFetcher::WebPageFetcher(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

WebPageFetcher::~WebPageFetcher()
{
    if (m_reply)
        m_reply->abort();
}

QUrl WebPageFetcher::addressFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QStringLiteral("://")))
        return QUrl(trimmed, QUrl::TolerantMode);
    return QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
}

bool WebPageFetcher::fetch(const QUrl& address)
{
    cancel();
    if (!address.isValid() || !isWebScheme(address) || address.host().isEmpty()) {
        // Deferred to the event loop, so that the caller gets the false result before the signal
        // arrives.
        QTimer::singleShot(0, this, [this] { fail(HtmlImportText::RefusedRedirect, "FailureReason_NotWebAddress"); });
        return false;
    }
    m_body.clear();
    m_tooLarge = false;
    QNetworkRequest request(address);
    // Under this policy Qt follows a redirect only once redirectAllowed is emitted, which lets the
    // handler below check each target's scheme.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isWebScheme(target)) {
            emit reply->redirectAllowed();
            return;
        }
        QV_LOG_WARN("HTML import : redirect to %1 refused", target.scheme());
        // An abort looks like any other cancelled request in finish(), so the cause is noted on
        // the reply before aborting.
        reply->setProperty("refusedRedirect", true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply)
            return;
        m_body += reply->readAll();
        // Checked on each chunk, so an oversized page is stopped early instead of filling memory;
        // a page of exactly kMaxBytes passes.
        if (m_body.size() > kMaxBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deletion waits for the event loop, so finish() can still read the reply.
        reply->deleteLater();
        if (reply == m_reply)
            finish();
    });
    return true;
}

void WebPageFetcher::cancel()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Cleared before the abort: the finished handler then sees a foreign reply and skips finish(),
    // so a cancelled fetch emits no signal.
    m_reply = nullptr;
    reply->abort();
}

void WebPageFetcher::finish()
{
    QNetworkReply* reply = m_reply;
    // Cleared first, so that isFetching() is already false for the slots of the signals below and
    // they can start another fetch.
    m_reply = nullptr;
    // This case and the refused redirect both come from abort(), which sets
    // OperationCanceledError; tested after the time-out check, they would be reported as
    // time-outs.
    if (m_tooLarge) {
        fail(HtmlImportText::TooLarge, "FailureReason_PageTooLarge");
        return;
    }
    if (reply->property("refusedRedirect").toBool()) {
        fail(HtmlImportText::RefusedRedirect, "FailureReason_RedirectNotWebPage");
        return;
    }
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        fail(HtmlImportText::TimedOut, "FailureReason_SiteTimedOut");
        return;
    }
    if (reply->error() == QNetworkReply::TooManyRedirectsError) {
        fail(HtmlImportText::RefusedRedirect, "FailureReason_TooManyRedirects");
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Qt's own words stay in the log.
        QV_LOG_DEBUG("HTML import : %1", reply->errorString());
        fail(HtmlImportText::Network, "FailureReason_SiteUnreachable");
        return;
    }
    // Takes the bytes that no readyRead handler has read yet, so the size has to be checked once
    // more.
    m_body += reply->readAll();
    if (m_body.size() > kMaxBytes) {
        fail(HtmlImportText::TooLarge, "FailureReason_PageTooLarge");
        return;
    }
    Error error;
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const std::optional<QString> text =
        HtmlImportText::decode(m_body, HtmlImportText::charsetOfContentType(contentType), &error);
    m_body.clear();
    if (!text) {
        emit failed(error);
        return;
    }
    // After redirects this is the address the page really came from, so relative references
    // resolve against it and not against the typed one.
    emit fetched(*text, reply->url());
}

void WebPageFetcher::fail(int code, const char* reasonKey)
{
    m_body.clear();
    const Error error = FailureReason::error(HtmlImportText::ErrorDomain, code, QLatin1String(reasonKey));
    QV_LOG_DEBUG("HTML import : fetch failed: %1", error.description());
    emit failed(error);
}
