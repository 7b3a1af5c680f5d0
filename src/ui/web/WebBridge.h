#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

#include <functional>

class QWebChannel;

// The one way between the application and a web page: it injects the page scripts
// (qwebchannel.js, then resources/web) into every document the main frame loads, calls
// their functions with JSON arguments and hands the JSON result to a callback on the
// GUI thread, and receives the page's calls (ready, change, log) through one channel
// object. Nothing waits: an operation of several steps is a chain of callbacks.
//
// Only the scripts it injects can call it: each call carries a secret of this bridge,
// random, written into those scripts only (never into a document), which a frame of
// another origin cannot read; a call without it is refused and logged.
class WebBridge : public QObject
{
    Q_OBJECT

public:
    // The value the page function returned, or an error text (unknown function, thrown
    // exception, page gone) with an undefined value.
    using Result = std::function<void(const QJsonValue& value, const QString& error)>;

    // The scripts of the builder's pages, in the order they run.
    static const QStringList& builderScripts();

    // Installs the scripts and the channel on the page, which stays the caller's.
    explicit WebBridge(QWebEnginePage* page, QObject* parent = nullptr);
    // The same with other scripts of resources/web ("bridge.js" first).
    WebBridge(QWebEnginePage* page, const QStringList& scripts, QObject* parent = nullptr);
    ~WebBridge() override;

    QWebEnginePage* page() const { return m_page; }
    // Whether the page of the current document has called ready.
    bool isReady() const { return m_ready; }

    // Calls the page function `function` (defined with tarvonelPage.define) with the
    // arguments; `done` runs later, never from inside this call.
    void call(const QString& function, const QJsonArray& arguments, Result done = {});

    // The page's calls, once their secret is checked.
    void ready();
    void change(const QString& json);
    void log(const QString& message);

signals:
    void pageReady();
    void pageChanged(const QJsonValue& detail);
    void pageLogged(const QString& message);

private:
    QPointer<QWebEnginePage> m_page;
    QWebChannel* m_channel = nullptr;
    // Hex text of 128 random bits.
    QString m_secret;
    bool m_ready = false;
};
