/*
 * Joins page scripts and application in both directions over a QWebChannel and runJavaScript.
 * Building a bridge draws a secret, registers the channel object and adds one combined script to
 * the page's collection. Calls from the page arrive at that object, which checks the secret before
 * it forwards them to the bridge, and the bridge turns them into signals. Calls to the page travel
 * as script text, and their answers are read by PageMessages. The ready flag follows the document:
 * a starting load clears it, the page's ready call sets it.
 */
#include "WebBridge.h"

#include "PageMessages.h"
#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// A resource that cannot be opened is logged and yields an empty text, so the scripts around it
// are still joined.
QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("WebBridge : missing page script %1", path);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// qwebchannel.js and our scripts as one script, so that they run in order; the
// bridge's script gets the secret its calls carry.
QWebEngineScript pageScript(const QString& secret, const QStringList& scripts)
{
    QString source = resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    for (const QString& name : scripts) {
        QString text = resourceText(QStringLiteral(":/web/") + name);
        // The line break keeps a script that ends in a line comment from swallowing the start of
        // the next one. The secret is hex digits only, so it needs no escaping where it replaces
        // the mark.
        source += u'\n' + text.replace(QStringLiteral("@BRIDGE_SECRET@"), secret);
    }
    QWebEngineScript script;
    script.setName(QStringLiteral("tarvonel-bridge"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    // The same world as the channel and as the scripts run by call(): in another one,
    // window.tarvonelPage would not be visible to them.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// A JSON text as a JavaScript string literal.
QString jsString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Cuts off the array's brackets and keeps the quoted, escaped string: ["a\"b"] becomes "a\"b".
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString randomSecret()
{
    // Four words of 32 bits are 16 bytes, written as 32 hex digits.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

} // namespace

// The channel object "tarvonel": the page's calls, each with the bridge's secret. It
// shows a page nothing else (no signal, no property of the bridge).
class WebBridgeCalls : public QObject
{
    Q_OBJECT

public:
    WebBridgeCalls(WebBridge& bridge, QString secret)
        : QObject(&bridge)
        , m_bridge(bridge)
        , m_secret(std::move(secret))
    {
    }

    // Like the other two calls it takes the secret and a text, but the text goes unused here.
    Q_INVOKABLE void ready(const QString& secret, const QString&)
    {
        if (checked(secret, "ready"))
            m_bridge.ready();
    }
    Q_INVOKABLE void change(const QString& secret, const QString& json)
    {
        if (checked(secret, "change"))
            m_bridge.change(json);
    }
    Q_INVOKABLE void log(const QString& secret, const QString& message)
    {
        if (checked(secret, "log"))
            m_bridge.log(message);
    }

private:
    bool checked(const QString& secret, const char* call) const
    {
        // Compared in full whatever the first difference, so that the time says nothing.
        bool same = secret.size() == m_secret.size();
        // The index is tested before at() because the given secret may be shorter than ours.
        // `same` stands last so that a mismatch already found does not skip the comparison.
        for (qsizetype i = 0; i < m_secret.size(); ++i)
            same = (i < secret.size() && secret.at(i) == m_secret.at(i)) && same;
        if (!same)
            QV_LOG_ERROR("WebBridge : %1 refused: the call does not come from the page's own scripts",
                         QLatin1String(call));
        return same;
    }

    // Also this object's parent, which deletes it.
    WebBridge& m_bridge;
    const QString m_secret;
};

const QStringList& WebBridge::builderScripts()
{
    static const QStringList scripts{QStringLiteral("bridge.js"),
                                     QStringLiteral("purify.js"),
                                     QStringLiteral("sanitise.js"),
                                     QStringLiteral("modules.js"),
                                     QStringLiteral("builder/readable.js"),
                                     QStringLiteral("builder/document.js"),
                                     QStringLiteral("builder/operations.js"),
                                     QStringLiteral("builder/overlays.js"),
                                     QStringLiteral("builder/content.js"),
                                     QStringLiteral("builder/image.js"),
                                     QStringLiteral("builder/social.js"),
                                     QStringLiteral("builder/design.js"),
                                     QStringLiteral("builder/button.js"),
                                     QStringLiteral("builder/colours.js")};
    return scripts;
}

WebBridge::WebBridge(QWebEnginePage* page, QObject* parent)
    : WebBridge(page, builderScripts(), parent)
{
}

WebBridge::WebBridge(QWebEnginePage* page, const QStringList& scripts, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_channel(new QWebChannel(this))
    , m_secret(randomSecret())
{
    m_channel->registerObject(QStringLiteral("tarvonel"), new WebBridgeCalls(*this, m_secret));
    page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    page->scripts().insert(pageScript(m_secret, scripts));
    // From here until the new document calls ready, isReady() answers false.
    connect(page, &QWebEnginePage::loadStarted, this, [this] { m_ready = false; });
}

WebBridge::~WebBridge()
{
    // The channel is a child of the bridge and goes with it, so a page that outlives the bridge
    // must let go of it first.
    if (m_page)
        m_page->setWebChannel(nullptr);
}

void WebBridge::call(const QString& function, const QJsonArray& arguments, Result done)
{
    if (!m_page) {
        // Queued, so that `done` does not run inside call() even when there is no page; it is
        // dropped if the bridge goes first.
        if (done)
            QMetaObject::invokeMethod(
                this, [done] { done(QJsonValue::Undefined, QStringLiteral("no page")); }, Qt::QueuedConnection);
        return;
    }
    const QString arguments_ = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    // The arguments are quoted twice over: [1] reaches the page function as the text "[1]". Both
    // values go into one arg() call, since with chained calls a "%2" inside the first would be
    // replaced too.
    const QString script = QStringLiteral("window.tarvonelPage ? tarvonelPage.call(%1, %2) : null")
                               .arg(jsString(function), jsString(arguments_));
    QPointer<WebBridge> self(this);
    m_page->runJavaScript(script, QWebEngineScript::MainWorld, [self, function, done](const QVariant& result) {
        if (!self || !done)
            return;
        // A null result gives an empty text, which callAnswer reports as scripts not loaded.
        const PageMessages::Answer answer = PageMessages::callAnswer(result.toString());
        if (answer.answered)
            return done(answer.value, QString());
        QV_LOG_ERROR("WebBridge : %1 failed: %2", function, answer.error);
        if (!result.isValid()) {
            // No value at all: the page went without answering, and its destruction is what
            // calls back, from inside the destruction of whatever holds it. The failure is
            // told on the next turn instead, when the holder is whole or gone.
            QMetaObject::invokeMethod(
                self, [done, error = answer.error] { done(QJsonValue::Undefined, error); }, Qt::QueuedConnection);
            return;
        }
        done(QJsonValue::Undefined, answer.error);
    });
}

void WebBridge::ready()
{
    // Set before the signal, so that a slot which asks isReady() gets true.
    m_ready = true;
    emit pageReady();
}

void WebBridge::change(const QString& json)
{
    // A detail that cannot be read is still announced, as an undefined value.
    emit pageChanged(PageMessages::changeDetail(json));
}

void WebBridge::log(const QString& message)
{
    QV_LOG_DEBUG("page : %1", message);
    emit pageLogged(message);
}

#include "WebBridge.moc"
