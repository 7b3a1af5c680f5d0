#pragma once

#include <QPointer>
#include <QWidget>

class BuilderWebView;
class ModulePaletteModel;
class QListView;

// The builder's module palette: a grid of the module types' thumbnails with their
// tooltips. A thumbnail dragged onto the builder's document adds its module type there.
//
// The palette follows the drag itself, from the press to the release (the pointer's own
// events, whatever the window system): while the pointer is over the document the
// page's insertion bar follows it, and the release there drops the module's code as
// plain text at the bar (see BuilderDocumentOperations). A release anywhere else, or
// Escape, drops nothing.
class ModulePalette : public QWidget
{
    Q_OBJECT

public:
    // `document` takes the drops; none: the thumbnails drag nowhere.
    explicit ModulePalette(BuilderWebView* document = nullptr, QWidget* parent = nullptr);

    ModulePaletteModel* model() const { return m_model; }
    QListView* grid() const { return m_grid; }
    // Whether a thumbnail is being dragged.
    bool isDragging() const;

signals:
    // A module's code was dropped onto the document.
    void dropped(const QString& code);

private:
    ModulePaletteModel* m_model = nullptr;
    QListView* m_grid = nullptr;
};
