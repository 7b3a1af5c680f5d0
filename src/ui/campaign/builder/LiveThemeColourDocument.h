#pragma once

#include "html/ThemeDocumentColours.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class BuilderWebView;

// The colour operations on the document of the builder's web view. The page applies
// them; what one turn of the event loop asks is sent as one batch, in order, after the
// calls the page was given before. The markers are known from the page's last answer
// (after each batch, and on refresh), and followed meanwhile by what this object marks
// itself.
class LiveThemeColourDocument : public QObject, public ThemeColourDocument
{
    Q_OBJECT

public:
    explicit LiveThemeColourDocument(BuilderWebView* view, QObject* parent = nullptr);

    // Reads the markers from the page again (after a load, or when other panels may
    // have marked elements); `done` once read.
    void refresh(std::function<void()> done = {});
    // Whether operations wait to be sent or answered.
    bool isBusy() const { return !m_pending.isEmpty() || m_inFlight > 0; }

    void applyColor(const QString& colour, int kind, bool erase) override;
    void applyCustom(bool custom, int kind) override;
    bool indexIsCustom(int kind) const override;
    bool isDocumentCustomed() const override;
    void keepForUndo() override;
    void undoStep() override;
    void keepTextsReadable() override;

signals:
    // The page applied a batch (or answered a refresh).
    void applied();

private:
    void queue(const QJsonArray& operation);
    void send(std::function<void()> done = {});

    QPointer<BuilderWebView> m_view;
    QJsonArray m_pending;
    bool m_scheduled = false;
    int m_inFlight = 0;
    bool m_customed = false;
    std::array<bool, 11> m_kinds{};
};
