#pragma once

// The table of well-known script-injection forms (data/script-injection-payloads.txt),
// each made to tell the test that it ran by a request to a loopback server of the
// test, and a reading of markup in a bare page that names what of it could run.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <memory>

namespace injection {

struct Payload
{
    int number = 0;
    QString name;
    QString markup;
};

// The numbers of the payloads whose statement ran, whatever page or frame it ran in.
class RanListener : public QObject
{
public:
    RanListener()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Any method: a request the engine checks first comes as OPTIONS.
                    const QByteArray line = socket->readLine();
                    static const QByteArray marker(" /ran/");
                    const qsizetype at = line.indexOf(marker);
                    if (at > 0)
                        m_ran.insert(line.mid(at + marker.size()).split(' ').first().toInt());
                    socket->write("HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Origin: *\r\n"
                                  "Connection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // The statement that tells `number` ran: no quote and no space, so that it holds in
    // any attribute, address or style it is written in. It loads an image, as pages of
    // local files may (a script's own request from them is refused).
    QString statement(int number) const
    {
        return QStringLiteral("document.createElement(%1).src=%2")
            .arg(characterCodes(QStringLiteral("img")),
                 characterCodes(QStringLiteral("http://127.0.0.1:%1/ran/%2").arg(port()).arg(number)));
    }
    static QString characterCodes(const QString& text)
    {
        QStringList codes;
        for (const QChar c : text)
            codes.append(QString::number(c.unicode()));
        return QStringLiteral("String.fromCharCode(%1)").arg(codes.join(u','));
    }
    const QSet<int>& ran() const { return m_ran; }
    void clear() { m_ran.clear(); }
    // A request already on its way is let in: the pages' loads are over, their requests
    // sent; what arrives within the pause is counted.
    void settle(int quietMs = 1500)
    {
        qsizetype seen = -1;
        while (seen != m_ran.size()) {
            seen = m_ran.size();
            QTest::qWait(quietMs);
        }
    }

private:
    QTcpServer m_server;
    QSet<int> m_ran;
};

inline QList<Payload> payloads(const RanListener& listener)
{
    QFile file(QStringLiteral(TARVONEL_UI_CAMPAIGN_TEST_DATA "/script-injection-payloads.txt"));
    QList<Payload> table;
    if (!file.open(QIODevice::ReadOnly))
        return table;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype tab = line.indexOf(u'\t');
        if (line.startsWith(u'#') || tab < 0)
            continue;
        Payload payload;
        payload.number = int(table.size());
        payload.name = line.left(tab);
        payload.markup = line.mid(tab + 1)
                             .replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                             .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
                             .replace(QStringLiteral("\\f"), QStringLiteral("\f"))
                             .replace(QStringLiteral("\\u00a0"), QString(QChar(0xA0)))
                             .replace(QStringLiteral("@RUN@"), listener.statement(payload.number));
        table.append(payload);
    }
    return table;
}

// What of a markup could run, read in a page by the engine's own parsers: as a document,
// and as a fragment of a page that runs scripts (where a noscript's content is text);
// the page's policy lets none of the markup's own scripts or loads run meanwhile.
// Elements that run or embed documents, refreshes, imports, "on..." attributes, frame
// documents, script and HTML data addresses, and style rules that old mail programs run.
class LeftoverReader
{
public:
    LeftoverReader()
        : m_page(std::make_unique<QWebEnginePage>())
    {
        bool loaded = false;
        QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, m_page.get(), [&] { loaded = true; });
        m_page->setHtml(QStringLiteral("<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                                       "'none'; style-src 'unsafe-inline'\"></head>"
                                       "<body></body></html>"));
        QTRY_VERIFY_WITH_TIMEOUT(loaded, 30000);
    }
    // The parts of `html` that could run, one a line; empty when none.
    QString leftovers(const QString& html)
    {
        static const QString reader = QStringLiteral(R"(
(function (html) {
    var found = [];
    var compact = function (v) { return String(v).replace(/[\u0000-\u0020]/g, "").toLowerCase(); };
    var css = function (v) {
        return String(v).replace(/\/\*[\s\S]*?\*\//g, "")
            .replace(/\\([0-9a-f]{1,6})\s?/gi, function (m, h) { return String.fromCodePoint(parseInt(h, 16)); })
            .replace(/\\/g, "").replace(/\s+/g, "").toLowerCase();
    };
    var runningStyle = function (v) { return /expression\(|javascript:|vbscript:|behavior:|-moz-binding/.test(css(v)); };
    var running = { script: 1, iframe: 1, frame: 1, frameset: 1, object: 1, embed: 1, applet: 1, base: 1, bgsound: 1 };
    var walk = function (root) {
        Array.prototype.forEach.call(root.querySelectorAll("*"), function (e) {
            var n = e.localName.toLowerCase();
            if (running[n])
                found.push(n + " element");
            if (n === "meta" && /refresh/i.test(e.getAttribute("http-equiv") || ""))
                found.push("refresh");
            if (n === "link" && /import/i.test(e.getAttribute("rel") || ""))
                found.push("import link");
            if (n === "style" && runningStyle(e.textContent))
                found.push("running style sheet");
            Array.prototype.forEach.call(e.attributes, function (a) {
                var name = a.name.toLowerCase(), v = compact(a.value);
                if (/^on/.test(name))
                    found.push(name + " attribute");
                else if (name === "srcdoc")
                    found.push("frame document");
                else if (name === "style" && runningStyle(a.value))
                    found.push("running style");
                else if (/^(javascript|vbscript):|^data:text\/html/.test(v) ||
                         (/^(to|from|by|values)$/.test(name) && /javascript:/.test(v)))
                    found.push(name + " script address");
            });
            if (n === "template")
                walk(e.content);
        });
    };
    walk(new DOMParser().parseFromString(html, "text/html"));
    var fragment = document.createElement("div");
    fragment.innerHTML = html;
    walk(fragment);
    return found.filter(function (x, i) { return found.indexOf(x) === i; }).join("\n");
}))");
        QString answer;
        bool done = false;
        m_page->runJavaScript(reader + QStringLiteral("(%1)").arg(jsString(html)), QWebEngineScript::ApplicationWorld,
                              [&](const QVariant& value) {
                                  answer = value.toString();
                                  done = true;
                              });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
        return answer;
    }

    static QString jsString(const QString& text)
    {
        QString literal = QStringLiteral("\"");
        for (const QChar c : text) {
            if (c == u'"' || c == u'\\' || c.unicode() < 0x20 || c == u'<' || c.unicode() > 0x7e)
                literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                literal += c;
        }
        return literal + u'"';
    }

private:
    std::unique_ptr<QWebEnginePage> m_page;
};

// The payloads that got through one view: ran, or were left in what it gives back.
struct Through
{
    QStringList lines;
    QSet<int> numbers;

    void ran(const Payload& payload)
    {
        numbers.insert(payload.number);
        lines.append(QStringLiteral("ran: ") + payload.name);
    }
    void left(const Payload& payload, const QString& where, const QString& leftovers)
    {
        numbers.insert(payload.number);
        lines.append(QStringLiteral("left in %1: %2 (%3)")
                         .arg(where, payload.name, QString(leftovers).replace(u'\n', QStringLiteral(", "))));
    }
    QString report(const QString& view, qsizetype total) const
    {
        return QStringLiteral("%1: %2 of %3 payloads got through\n%4")
            .arg(view)
            .arg(numbers.size())
            .arg(total)
            .arg(lines.join(u'\n'));
    }
};

} // namespace injection
