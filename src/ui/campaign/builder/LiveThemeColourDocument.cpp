/*
 * Collects colour operations and sends them to the page in batches, keeping a local copy of the
 * markers that the page answers with. Each operation goes through queue, which schedules one send
 * for the current turn of the event loop; refresh sends at once and takes along whatever is
 * waiting. The answer replaces the local markers, then runs the callback and emits applied.
 */
#include "LiveThemeColourDocument.h"

#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QJsonObject>

LiveThemeColourDocument::LiveThemeColourDocument(BuilderWebView* view, QObject* parent)
    : QObject(parent)
    , m_view(view)
{
}

void LiveThemeColourDocument::refresh(std::function<void()> done)
{
    send(std::move(done));
}

void LiveThemeColourDocument::queue(const QJsonArray& operation)
{
    m_pending.append(operation);
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before sending, so that a later operation schedules a new batch. The list
            // may be empty by now, because a refresh in between has already sent it.
            m_scheduled = false;
            if (!m_pending.isEmpty())
                send();
        },
        Qt::QueuedConnection);
}

void LiveThemeColourDocument::send(std::function<void()> done)
{
    // An empty batch is still sent: that is how refresh reads the markers without changing
    // anything.
    const QJsonArray operations = std::exchange(m_pending, {});
    // Without a view the waiting operations are dropped, the markers stay as they are and applied
    // is not emitted.
    if (!m_view) {
        if (done)
            done();
        return;
    }
    ++m_inFlight;
    const QPointer<LiveThemeColourDocument> self(this);
    // The explicit QJsonValue makes the batch one nested argument; bare braces could copy the
    // array and pass its operations as separate arguments.
    m_view->bridge().call(QStringLiteral("builderThemeColours"), QJsonArray{QJsonValue(operations)},
                          [self, done](const QJsonValue& value, const QString& error) {
                              if (!self)
                                  return;
                              // Lowered before the callback and the signal, so that isBusy no
                              // longer counts this batch when they run.
                              --self->m_inFlight;
                              // After an error the markers last known are kept. In a good answer,
                              // a kind beyond the end of the list reads as false.
                              if (error.isEmpty()) {
                                  const QJsonObject state = value.toObject();
                                  self->m_customed = state.value(QStringLiteral("customed")).toBool();
                                  const QJsonArray kinds = state.value(QStringLiteral("kinds")).toArray();
                                  for (int kind = 0; kind < int(self->m_kinds.size()); ++kind)
                                      self->m_kinds[kind] = kinds.at(kind).toBool();
                              }
                              if (done)
                                  done();
                              emit self->applied();
                          });
}

void LiveThemeColourDocument::applyColor(const QString& colour, int kind, bool erase)
{
    queue({QStringLiteral("colour"), colour, kind, erase});
}

void LiveThemeColourDocument::applyCustom(bool custom, int kind)
{
    // Kinds 0 to 10 have a local marker; another kind is still sent to the page. Unmarking a kind
    // leaves m_customed set, since other kinds may be marked, until the page answers.
    if (kind >= 0 && kind < int(m_kinds.size())) {
        m_kinds[kind] = custom;
        // The terms' marker is not one the document's personalisation reads.
        if (custom && kind != 9)
            m_customed = true;
    }
    queue({QStringLiteral("custom"), custom, kind});
}

bool LiveThemeColourDocument::indexIsCustom(int kind) const
{
    return kind >= 0 && kind < int(m_kinds.size()) && m_kinds[kind];
}

bool LiveThemeColourDocument::isDocumentCustomed() const
{
    return m_customed;
}

void LiveThemeColourDocument::keepForUndo()
{
    queue({QStringLiteral("keep")});
}

void LiveThemeColourDocument::undoStep()
{
    // The local markers are not turned back here; they follow with the answer to this batch.
    queue({QStringLiteral("undo")});
}

void LiveThemeColourDocument::keepTextsReadable()
{
    queue({QStringLiteral("readable")});
}
