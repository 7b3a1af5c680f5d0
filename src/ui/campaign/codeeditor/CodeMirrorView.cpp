/*
 * Hosts a JavaScript code editor in a web view and keeps a copy of its text in m_text. Calls go to
 * the page through the bridge, and only once it is ready; changes come back either as the whole
 * text or as a single edit applied to the copy. Listeners of didChangeContent thus receive the
 * full text in both cases, and an edit that does not fit makes the view read everything again.
 */
#include "CodeMirrorView.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "ui/web/BridgePage.h"
#include "ui/web/PageMessages.h"
#include "ui/web/WebBridge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineView>

QString CodeMirrorView::pageResource()
{
    return QStringLiteral(":/codeeditor/CodeMirrorView.bundle/index.html");
}

CodeMirrorView::CodeMirrorView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFile page(pageResource());
    // Without the page, only a label is shown and no web view or bridge is made, so isReady()
    // stays false and later calls do nothing.
    if (!page.open(QIODevice::ReadOnly)) {
        QV_LOG_ERROR("[CODE_EDITOR] the editor page %1 cannot be read", pageResource());
        auto* error = new QLabel(Strings::text(QStringLiteral("VmTemplatesBlocksmithContent_EditorMissing")), this);
        error->setObjectName(QStringLiteral("codeEditorMissing"));
        error->setAlignment(Qt::AlignCenter);
        layout->addWidget(error);
        return;
    }
    m_available = true;
    m_webView = new QWebEngineView(this);
    m_webView->setObjectName(QStringLiteral("codeEditorWebView"));
    m_webView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_page = new BridgePage(m_webView);
    m_webView->setPage(m_page);
    m_bridge =
        new WebBridge(m_page, {QStringLiteral("bridge.js"), QStringLiteral("codeeditor/codeeditor.js")}, m_webView);
    connect(m_bridge, &WebBridge::pageReady, this, &CodeMirrorView::didFinishLoading);
    connect(m_bridge, &WebBridge::pageChanged, this, [this](const QJsonValue& detail) { pageChanged(detail); });
    connect(m_bridge, &WebBridge::pageLogged, this,
            [](const QString& message) { QV_LOG_DEBUG("[CODE_EDITOR] %1", message); });
    layout->addWidget(m_webView);
    // The base address lets the page's relative scripts and styles resolve inside the resource
    // bundle.
    m_page->setHtml(QString::fromUtf8(page.readAll()), QUrl(QStringLiteral("qrc:/codeeditor/CodeMirrorView.bundle/")));
}

CodeMirrorView::~CodeMirrorView() = default;

bool CodeMirrorView::isReady() const
{
    return m_bridge && m_bridge->isReady();
}

// A call made too early is dropped, not kept for later, so callers wait for didFinishLoading.
void CodeMirrorView::callPage(const QString& function, const QJsonArray& arguments)
{
    if (isReady())
        m_bridge->call(function, arguments);
}

void CodeMirrorView::setContent(const QString& text)
{
    if (!isReady())
        return;
    // The editor keeps its text with "\n" line ends; its edits are counted in that text.
    m_text = text;
    // Pairs are replaced before single returns: "a\r\nb\rc" becomes "a\nb\nc", whereas the reverse
    // order would turn the pair into two line ends and shift the positions of later edits.
    m_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    callPage(QStringLiteral("SetContent"), {text});
}

void CodeMirrorView::pageChanged(const QJsonValue& detail)
{
    const QJsonObject change = detail.toObject();
    if (change.contains(QStringLiteral("content"))) {
        m_text = change.value(QStringLiteral("content")).toString();
        emit didChangeContent(m_text);
        return;
    }
    if (PageMessages::applyCodeEdit(m_text, change)) {
        emit didChangeContent(m_text);
        return;
    }
    // Out of step (an edit this view could not place): the whole text, read again.
    QV_LOG_WARN("[CODE_EDITOR] an edit did not match the text held; the text is read again");
    const QPointer<CodeMirrorView> self(this);
    content([self](const QString& text) {
        if (!self)
            return;
        self->m_text = text;
        emit self->didChangeContent(self->m_text);
    });
}

// Before the page is ready, done is called at once with an empty text; otherwise it is called when
// the page answers.
void CodeMirrorView::content(std::function<void(const QString&)> done) const
{
    if (!isReady()) {
        done(QString());
        return;
    }
    m_bridge->call(QStringLiteral("GetContent"), {},
                   [done = std::move(done)](const QJsonValue& value, const QString&) { done(value.toString()); });
}

void CodeMirrorView::setMimeType(const QString& type)
{
    callPage(QStringLiteral("SetMimeType"), {type});
}

void CodeMirrorView::setLineWrapping(bool on)
{
    callPage(QStringLiteral("SetLineWrapping"), {on});
}

void CodeMirrorView::setTabSize(unsigned size)
{
    // The cast picks one number type, as QJsonValue has no constructor for unsigned and the call
    // would be ambiguous.
    callPage(QStringLiteral("SetTabSize"), {qint64(size)});
}

void CodeMirrorView::setIndentUnit(unsigned size)
{
    callPage(QStringLiteral("SetIndentUnit"), {qint64(size)});
}

void CodeMirrorView::setTabInsertsSpaces(bool on)
{
    callPage(QStringLiteral("SetTabInsertSpaces"), {on});
}

void CodeMirrorView::insertAtSelection(const QString& text)
{
    callPage(QStringLiteral("klvrReplaceSelection"), {text});
}

void CodeMirrorView::selectAll()
{
    callPage(QStringLiteral("klvrSelectAll"), {});
}
