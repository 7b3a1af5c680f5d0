#include "WebBridge.h"

#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("WebBridge : missing page script %1", path);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// qwebchannel.js and our scripts as one script, so that they run in order.
QWebEngineScript pageScript()
{
    QString source = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    for (const char* name : {"bridge.js", "modules.js"})
        source += u'\n' + resourceText(QStringLiteral(":/web/") + QString::fromLatin1(name));
    QWebEngineScript script;
    script.setName(QStringLiteral("tarvonel-bridge"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// A JSON text as a JavaScript string literal.
QString jsString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

WebBridge::WebBridge(QWebEnginePage* page, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_channel(new QWebChannel(this))
{
    m_channel->registerObject(QStringLiteral("tarvonel"), this);
    page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    page->scripts().insert(pageScript());
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_ready = false; });
}

WebBridge::~WebBridge()
{
    if (m_page)
        m_page->setWebChannel(nullptr);
}

void WebBridge::call(const QString& function, const QJsonArray& arguments, Result done)
{
    if (!m_page) {
        if (done)
            QMetaObject::invokeMethod(
                this, [done] { done(QJsonValue::Undefined, QStringLiteral("no page")); }, Qt::QueuedConnection);
        return;
    }
    const QString arguments_ = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    const QString script = QStringLiteral("window.tarvonelPage ? tarvonelPage.call(%1, %2) : null")
                               .arg(jsString(function), jsString(arguments_));
    QPointer<WebBridge> self(this);
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [self, function, done](const QVariant& result) {
        if (!self || !done)
            return;
        const QJsonObject answer = QJsonDocument::fromJson(result.toString().toUtf8()).object();
        if (answer.contains(QStringLiteral("value")))
            return done(answer.value(QStringLiteral("value")), QString());
        const QString error = answer.isEmpty() ? QStringLiteral("page scripts not loaded")
                                               : answer.value(QStringLiteral("error")).toString();
        QV_LOG_ERROR("WebBridge : %1 failed: %2", function, error);
        done(QJsonValue::Undefined, error);
    });
}

void WebBridge::ready(const QString&)
{
    m_ready = true;
    emit pageReady();
}

void WebBridge::change(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json.toUtf8() + ']');
    emit pageChanged(document.array().at(0));
}

void WebBridge::log(const QString& message)
{
    QV_LOG_DEBUG("page : %1", message);
    emit pageLogged(message);
}
