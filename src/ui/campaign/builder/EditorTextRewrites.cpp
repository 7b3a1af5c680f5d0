/*
 * Carries a change of the editor's text through two page calls: getTheData reads it, the caller's
 * function changes it, setTheData writes it back. A counter spans the time from the read to the
 * sending of the write, and its return to zero emits settled.
 */
#include "EditorTextRewrites.h"

#include "ui/web/WebBridge.h"

EditorTextRewrites::EditorTextRewrites(WebBridge* editorBridge, QObject* parent)
    : QObject(parent)
    , m_bridge(editorBridge)
{
}

void EditorTextRewrites::rewrite(Change change, const QJsonArray& flags, std::function<void(bool written)> done)
{
    const auto finish = [done](bool written) {
        if (done)
            done(written);
    };
    // Nothing has been counted yet, so this failure does not emit settled.
    if (!m_bridge)
        return finish(false);
    ++m_underWay;
    QPointer<EditorTextRewrites> self(this);
    m_bridge->call(QStringLiteral("getTheData"), {},
                   [self, change, flags, finish](const QJsonValue& value, const QString& error) {
                       // Once this object is gone, the change is not run and done is not called.
                       if (!self)
                           return;
                       const std::optional<QString> changed =
                           error.isEmpty() && value.isString() ? change(value.toString()) : std::nullopt;
                       // The count is released here too, otherwise underWay would stay true after
                       // a change that declined.
                       if (!changed || !self->m_bridge) {
                           self->release();
                           return finish(false);
                       }
                       QJsonArray arguments{*changed};
                       for (const QJsonValue& flag : flags)
                           arguments.append(flag);
                       self->m_bridge->call(QStringLiteral("setTheData"), arguments,
                                            [finish](const QJsonValue&, const QString&) { finish(true); });
                       self->release();
                   });
}

void EditorTextRewrites::release()
{
    // With two changes under way, the first release leaves 1 and stays silent; the second emits.
    if (--m_underWay == 0)
        emit settled();
}
