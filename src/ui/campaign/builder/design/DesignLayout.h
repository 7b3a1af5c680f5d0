#pragma once

#include "ui/campaign/builder/image/ImageSpaceStore.h"

#include <QObject>
#include <QPointer>

#include <optional>

class BuilderWebView;

// Lays the builder document's widths out again from its design settings (desk width,
// main container border, module spacing): the structure tables, the module tables and
// the images that do not float, whose final files are rescaled off the GUI thread when
// their size changes; then the mobile style again while the mobile view shows. A layout
// asked while one runs is made once more after it. GUI thread only.
class DesignLayout : public QObject
{
    Q_OBJECT

public:
    explicit DesignLayout(BuilderWebView* view, QObject* parent = nullptr);

    // Where the final files go; by default the view's send or modelling folder.
    void setStore(const ImageSpaceStore& store) { m_store = store; }
    void relayout();
    bool isBusy() const { return m_running; }

signals:
    // The document has its new widths and its images their new sizes and files.
    void laidOut(int rewrittenImages);

private:
    void run();
    void finish(int rewritten);
    ImageSpaceStore store() const;

    QPointer<BuilderWebView> m_view;
    std::optional<ImageSpaceStore> m_store;
    bool m_running = false;
    bool m_again = false;
};
