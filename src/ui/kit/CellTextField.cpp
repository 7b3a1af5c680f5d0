/*
 * Lets a cell paint around the text of a line edit. The field owns the cell, and the cell holds a
 * plain pointer back that is set and cleared here. A paint runs in three layers: the cell's body,
 * the field's own text, then the cell's overlay. The cell's title rectangle becomes text margins,
 * worked out again when the cell, the size or the font changes.
 */
#include "ui/kit/CellTextField.h"

#include "ui/kit/TextFieldCell.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

CellTextField::CellTextField(QWidget* parent)
    : TextField(parent)
{
}

CellTextField::~CellTextField()
{
    // The cell outlives this body by a moment, as a member, so its pointer to the half-destroyed
    // field is cleared first.
    if (m_cell)
        m_cell->m_controlView = nullptr;
}

void CellTextField::setCell(std::unique_ptr<TextFieldCell> cell)
{
    if (m_cell)
        m_cell->m_controlView = nullptr;
    m_cell = std::move(cell);
    QLineEdit::setFrame(!m_cell);
    if (m_cell) {
        // The pointer is set before attachedTo runs, so the cell can already reach its field
        // there.
        m_cell->m_controlView = this;
        if (!m_cell->drawsBackground()) {
            // The body is the cell's: Qt only draws the text, selection and cursor over it.
            QPalette colours = palette();
            colours.setBrush(QPalette::Base, Qt::transparent);
            setPalette(colours);
        }
        m_cell->attachedTo(this);
    }
    // Measured after attachedTo, so that whatever the cell sets up there counts in the rectangle.
    updateTextRect();
    update();
}

void CellTextField::updateTextRect()
{
    QMargins margins;
    if (m_cell) {
        const QRectF bounds(rect());
        const QRectF title = m_cell->titleRectForBounds(bounds);
        // A title rectangle reaching past the bounds is clipped to them.
        const auto inset = [](qreal value) { return std::max(0, int(std::floor(value))); };
        // Rounding down never makes the text area smaller than the title rectangle: bounds from 0
        // to 200 and a title from 24.6 to 190 give margins of 24 and 10. Without a cell the
        // margins stay zero.
        margins = QMargins(inset(title.left() - bounds.left()), inset(title.top() - bounds.top()),
                           inset(bounds.right() - title.right()), inset(bounds.bottom() - title.bottom()));
    }
    if (margins != textMargins())
        setTextMargins(margins);
}

void CellTextField::paintEvent(QPaintEvent* event)
{
    if (!m_cell) {
        TextField::paintEvent(event);
        return;
    }
    const QRectF frame(rect());
    {
        // The block ends this painter before the field paints: Qt allows only one active painter
        // on a widget at a time. The overlay needs a new one for the same reason.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_cell->drawWithFrame(painter, frame, this);
    }
    TextField::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_cell->drawOverTextWithFrame(painter, frame, this);
}

void CellTextField::resizeEvent(QResizeEvent* event)
{
    TextField::resizeEvent(event);
    updateTextRect();
}

void CellTextField::changeEvent(QEvent* event)
{
    TextField::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateTextRect();
}
