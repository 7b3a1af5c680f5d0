#pragma once

#include <QWidget>

class ModulePaletteModel;
class QListView;

// The builder's module palette: a grid of the module types' thumbnails with their
// tooltips. A thumbnail dragged onto the builder's document carries its module type's
// code as plain text (see BuilderDocumentOperations).
class ModulePalette : public QWidget
{
    Q_OBJECT

public:
    explicit ModulePalette(QWidget* parent = nullptr);

    ModulePaletteModel* model() const { return m_model; }
    QListView* grid() const { return m_grid; }

private:
    ModulePaletteModel* m_model = nullptr;
    QListView* m_grid = nullptr;
};
