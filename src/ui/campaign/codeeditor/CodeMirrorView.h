#pragma once

#include <QPointer>
#include <QString>
#include <QWebEngineView>
#include <QWidget>

#include <functional>

class BridgePage;
class QJsonValue;
class WebBridge;

// Hosts the code editor page (index.html of CodeMirrorView.bundle, built in) in a web
// view and turns its page functions into plain operations. Setting the content reports
// no change; each edit of the user does (`didChangeContent`). Calls made before the
// page is ready do nothing (reads answer an empty text). GUI thread.
class CodeMirrorView : public QWidget
{
    Q_OBJECT

public:
    // The page's resource; loaded unchanged.
    static QString pageResource();

    explicit CodeMirrorView(QWidget* parent = nullptr);
    ~CodeMirrorView() override;

    // False when the page could not be read (the view then shows an error).
    bool isAvailable() const { return m_available; }
    bool isReady() const;
    QWebEngineView* webView() const { return m_webView; }
    WebBridge* bridge() const { return m_bridge; }

    void setContent(const QString& text);
    // The current text, given to `done` later (an empty text before the page is ready).
    void content(std::function<void(const QString&)> done) const;
    void setMimeType(const QString& type);
    void setLineWrapping(bool on);
    void setTabSize(unsigned size);
    void setIndentUnit(unsigned size);
    void setTabInsertsSpaces(bool on);
    void insertAtSelection(const QString& text);
    void selectAll();

signals:
    void didFinishLoading();
    // The user edited the text, which is now `text`.
    void didChangeContent(const QString& text);

private:
    void callPage(const QString& function, const QJsonArray& arguments);
    void pageChanged(const QJsonValue& detail);

    QPointer<QWebEngineView> m_webView;
    BridgePage* m_page = nullptr;
    WebBridge* m_bridge = nullptr;
    bool m_available = false;
    // The editor's text as its edits left it: each edit arrives alone, not the whole text.
    QString m_text;
};
