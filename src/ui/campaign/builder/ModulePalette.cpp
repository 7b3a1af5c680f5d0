#include "ModulePalette.h"

#include "ModulePaletteModel.h"

#include <QDrag>
#include <QEvent>
#include <QListView>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr QSize kItem(120, 70);
constexpr QSize kThumbnail(100, 50);

// The grid: a drag starts with the item's own thumbnail and copies only.
class PaletteGrid : public QListView
{
public:
    explicit PaletteGrid(ModulePaletteModel* model, QWidget* parent)
        : QListView(parent)
        , m_model(model)
    {
    }

protected:
    void startDrag(Qt::DropActions) override
    {
        const QModelIndex item = currentIndex().isValid() ? currentIndex() : indexAt(mapFromGlobal(QCursor::pos()));
        if (!item.isValid())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(m_model->mimeData({item}));
        const QPixmap image = QPixmap::fromImage(m_model->thumbnail(item.row(), false));
        drag->setPixmap(image);
        drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }

    void leaveEvent(QEvent* event) override
    {
        m_model->setHoveredRow(-1);
        QListView::leaveEvent(event);
    }

private:
    ModulePaletteModel* m_model;
};

} // namespace

ModulePalette::ModulePalette(QWidget* parent)
    : QWidget(parent)
    , m_model(new ModulePaletteModel(this))
{
    setObjectName(QStringLiteral("modulePalette"));
    auto* grid = new PaletteGrid(m_model, this);
    m_grid = grid;
    m_grid->setObjectName(QStringLiteral("modulePaletteGrid"));
    m_grid->setModel(m_model);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setGridSize(kItem);
    m_grid->setIconSize(kThumbnail);
    m_grid->setUniformItemSizes(true);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->setDefaultDropAction(Qt::CopyAction);
    m_grid->setMouseTracking(true);
    m_grid->viewport()->setMouseTracking(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->viewport()->setCursor(Qt::OpenHandCursor);
    connect(m_grid, &QListView::entered, m_model,
            [this](const QModelIndex& index) { m_model->setHoveredRow(index.isValid() ? index.row() : -1); });
    connect(m_grid, &QListView::viewportEntered, m_model, [this] { m_model->setHoveredRow(-1); });

    // The grid sits 10 points in from the sides and the top, 30 from the bottom.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 30);
    layout->addWidget(m_grid);
}
