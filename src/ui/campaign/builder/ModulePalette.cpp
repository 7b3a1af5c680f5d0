/*
 * Turns presses, moves and releases on a grid of thumbnails into calls to the page of the
 * builder's document. A press notes the row, begin() fixes the module's code and picture, follow()
 * reports the points over the document, and the release sends the drop. end() resets the grid's
 * own drag state and clearDocument() resets the page's, so a drag that is given up over the
 * document needs both. The model supplies pictures and codes, and is told in return which row the
 * pointer is on.
 */
#include "ModulePalette.h"

#include "ModulePaletteModel.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QApplication>
#include <QEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// A cell is 20 wider and 20 taller than the picture area in it, which keeps neighbouring
// thumbnails apart.
constexpr QSize kItem(120, 70);
constexpr QSize kThumbnail(100, 50);

// The grid: a press on a thumbnail and a move past the drag distance start the drag;
// the grid follows the pointer until the release (the press holds the pointer), with
// the thumbnail beside it, and hands the document the drag's point and its drop.
class PaletteGrid : public QListView
{
public:
    PaletteGrid(ModulePaletteModel* model, BuilderWebView* document, ModulePalette* palette)
        : QListView(palette)
        , m_model(model)
        , m_document(document)
        , m_palette(palette)
    {
    }
    // The drag image is a window without a parent, so Qt's parent ownership does not delete it.
    ~PaletteGrid() override { delete m_ghost; }

    bool isDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            const QModelIndex item = indexAt(event->position().toPoint());
            // -1 stands for a press beside the thumbnails; mouseMoveEvent starts no drag from it.
            m_pressedRow = item.isValid() ? item.row() : -1;
            m_pressedAt = event->globalPosition().toPoint();
        }
        QListView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint global = event->globalPosition().toPoint();
        // The distance is the horizontal plus the vertical move: with a start distance of 10,
        // going 6 right and 4 down is enough. The event that starts the drag goes on to follow(),
        // so the picture appears at once.
        if (!m_dragging && m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton) &&
            (global - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
            begin();
        if (!m_dragging)
            return QListView::mouseMoveEvent(event);
        follow(global);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Releasing another button does not end a running drag. Clearing the row costs that drag
        // nothing, as begin() has already taken the code.
        if (!m_dragging || event->button() != Qt::LeftButton) {
            m_pressedRow = -1;
            return QListView::mouseReleaseEvent(event);
        }
        const QPoint global = event->globalPosition().toPoint();
        // Copied before end(), which clears m_code.
        const QString code = m_code;
        end();
        std::optional<QPointF> point = pagePoint(global);
        if (!point || !m_document)
            return clearDocument();
        const QPointer<ModulePalette> palette(m_palette);
        // The palette reports the drop only once the page has answered with an object and no
        // error. The QPointer covers a palette destroyed before that answer.
        m_document->bridge().call(QStringLiteral("builderDropAtViewPoint"), {point->x(), point->y(), code},
                                  [palette, code](const QJsonValue& taken, const QString& error) {
                                      if (palette && error.isEmpty() && taken.isObject())
                                          emit palette->dropped(code);
                                  });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // end() also sets the pressed row to -1, so moving on with the button still held does not
        // start the drag again, and the later release is an ordinary one for QListView.
        if (m_dragging && event->key() == Qt::Key_Escape) {
            end();
            clearDocument();
            return;
        }
        QListView::keyPressEvent(event);
    }

    void leaveEvent(QEvent* event) override
    {
        // The view's entered signals report moves inside the grid only; without this the last
        // thumbnail would stay highlighted after the pointer has left.
        m_model->setHoveredRow(-1);
        QListView::leaveEvent(event);
    }

private:
    void begin()
    {
        m_dragging = true;
        // mimeData() hands over a new object, which is needed here just to read the code and is
        // deleted when begin() returns.
        const std::unique_ptr<QMimeData> data(m_model->mimeData({m_model->index(m_pressedRow, 0)}));
        const auto* module = qobject_cast<const ModuleDragData*>(data.get());
        m_code = module ? module->code() : QString();
        // Made at the first drag and reused by the later ones. It lies under the pointer, hence
        // transparent to mouse events.
        if (!m_ghost) {
            m_ghost = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_ghost->setObjectName(QStringLiteral("modulePaletteDragImage"));
        }
        const QPixmap image = QPixmap::fromImage(m_model->thumbnail(m_pressedRow, false));
        m_ghost->setPixmap(image);
        m_ghost->resize(image.size());
        viewport()->setCursor(Qt::DragCopyCursor);
    }

    void follow(const QPoint& global)
    {
        if (m_ghost) {
            // Centred on the pointer: a picture of 100 by 50 has its corner 50 to the left and 25
            // above.
            m_ghost->move(global - QPoint(m_ghost->width() / 2, m_ghost->height() / 2));
            m_ghost->show();
        }
        const std::optional<QPointF> point = pagePoint(global);
        // The flag limits the clearing to the move that leaves the document; further moves outside
        // send the page nothing.
        if (!point) {
            if (m_overDocument)
                clearDocument();
            return;
        }
        m_overDocument = true;
        // A point exists only when pagePoint() found a live document, so m_document needs no test
        // of its own here.
        m_document->bridge().call(QStringLiteral("builderDragOverViewPoint"), {point->x(), point->y()}, {});
    }

    void end()
    {
        m_dragging = false;
        m_pressedRow = -1;
        m_code.clear();
        if (m_ghost)
            m_ghost->hide();
        viewport()->setCursor(Qt::OpenHandCursor);
    }

    void clearDocument()
    {
        m_overDocument = false;
        if (m_document)
            m_document->bridge().call(QStringLiteral("builderClearDrop"), {}, {});
    }

    // The point of the document's page under the pointer (the page's own pixels, which
    // the view may show zoomed), when the pointer is over the shown document.
    std::optional<QPointF> pagePoint(const QPoint& global) const
    {
        if (!m_document || !m_document->isVisible())
            return std::nullopt;
        const QPoint local = m_document->mapFromGlobal(global);
        if (!m_document->rect().contains(local))
            return std::nullopt;
        // A view showing the page at 1.5 turns the local point (300, 150) into the page's (200,
        // 100). A factor that is not positive counts as 1, which also avoids dividing by zero.
        const qreal zoom = m_document->zoomFactor() > 0 ? m_document->zoomFactor() : 1.0;
        return QPointF(local) / zoom;
    }

    ModulePaletteModel* m_model;
    QPointer<BuilderWebView> m_document;
    ModulePalette* m_palette;
    int m_pressedRow = -1;
    QPoint m_pressedAt;
    bool m_dragging = false;
    bool m_overDocument = false;
    QString m_code;
    QLabel* m_ghost = nullptr;
};

} // namespace

ModulePalette::ModulePalette(BuilderWebView* document, QWidget* parent)
    : QWidget(parent)
    , m_model(new ModulePaletteModel(this))
{
    setObjectName(QStringLiteral("modulePalette"));
    auto* grid = new PaletteGrid(m_model, document, this);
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
    // The grid follows its drags itself (see PaletteGrid).
    m_grid->setDragEnabled(false);
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would not
    // highlight anything.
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

bool ModulePalette::isDragging() const
{
    // The cast holds because the constructor puts a PaletteGrid into m_grid; a different view
    // there would break it.
    return static_cast<const PaletteGrid*>(m_grid)->isDragging();
}
