#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class WebBridge;

// Changes of the rich-text editor's text made from outside it (a link, a share button or
// an image put in or taken out): the whole text read, changed, and given back. While one
// is under way the content panel holds its own reads: a read asked for between the two
// steps would find the text before the change and write it into the message. The page
// runs calls in the order they are made, so a read sent after the change's write sees
// the changed text: the hold ends as soon as that write is sent.
class EditorTextRewrites : public QObject
{
    Q_OBJECT

public:
    // The changed text, or none to leave the editor as it is.
    using Change = std::function<std::optional<QString>(const QString& html)>;

    EditorTextRewrites(WebBridge* editorBridge, QObject* parent);

    // Reads, changes and writes back with the editor's write flags; `done` once the write
    // is answered (true), or at once when nothing was written (false).
    void rewrite(Change change, const QJsonArray& flags, std::function<void(bool written)> done = {});
    bool underWay() const { return m_underWay > 0; }

signals:
    // The last change under way has sent its write.
    void settled();

private:
    void release();

    QPointer<WebBridge> m_bridge;
    int m_underWay = 0;
};
