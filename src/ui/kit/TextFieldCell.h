#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QLineEdit;
class QPainter;

// The drawing of a CellTextField: its body (background, border, icon) and the rectangle
// its text is drawn and edited in. The field draws the text itself, through Qt, inside
// titleRectForBounds, so the editor always sits where the text is drawn. The field owns
// its cell; the cell reads the field's state from there.
class TextFieldCell
{
public:
    // Light: dark text on a light background; Dark: the look of a selected table row.
    enum class BackgroundStyle
    {
        Light = 0,
        Dark = 1
    };

    TextFieldCell() = default;
    virtual ~TextFieldCell() = default;
    TextFieldCell(const TextFieldCell&) = delete;
    TextFieldCell& operator=(const TextFieldCell&) = delete;

    // The field drawing this cell; none before the cell is given to one.
    QLineEdit* controlView() const { return m_controlView; }

    // The rectangle text would take before any centring: the bounds.
    virtual QRectF baseDrawingRectForBounds(const QRectF& bounds) const { return bounds; }
    // The height one line of the field's text needs (with the editor's own margins).
    virtual QSizeF cellSizeForBounds(const QRectF& bounds) const;
    virtual QRectF drawingRectForBounds(const QRectF& bounds) const { return baseDrawingRectForBounds(bounds); }
    // Where the text is drawn and edited.
    virtual QRectF titleRectForBounds(const QRectF& bounds) const { return drawingRectForBounds(bounds); }

    // What is drawn under the text, then over it.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, QLineEdit* controlView);
    virtual void drawOverTextWithFrame(QPainter& painter, const QRectF& frame, QLineEdit* controlView);
    // Whether the field fills its background with its palette's base colour.
    virtual bool drawsBackground() const { return false; }

    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    // Dark shows the field's text in white, Light brings its colour back.
    virtual void setBackgroundStyle(BackgroundStyle style);

    // The centring rule of the kit's text cells: a rectangle taller than the natural
    // height shrinks to it, moves down by half the difference and gets 5-point side
    // margins; one that is not taller stays as it is.
    static QRectF centredRect(const QRectF& rect, qreal naturalHeight);

protected:
    // Called when the cell is given to a field, to set the field's font or colours.
    virtual void attachedTo(QLineEdit* field);

private:
    friend class CellTextField;
    QLineEdit* m_controlView = nullptr;
    BackgroundStyle m_backgroundStyle = BackgroundStyle::Light;
    QColor m_lightTextColor;
};
