#pragma once

#include "ui/kit/AttributedString.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

class Button;
class QPainter;
class QWidget;

// The drawing of a Button: bezel, image and title, in the button's own (top-down)
// coordinates. The button owns its cell and is the one source of its state (enabled,
// pressed, on, bordered, title, image); the cell reads it from there and draws when the
// button paints. Subclasses change the look by overriding the drawing steps.
class ButtonCell
{
public:
    // What pressing draws on its own (the kit's cells set NoCellMask and draw it themselves).
    enum HighlightMask
    {
        NoCellMask = 0,
        PushInCellMask = 1,
        ContentsCellMask = 2,
        ChangeGrayCellMask = 4,
        ChangeBackgroundCellMask = 8
    };
    enum class BackgroundStyle
    {
        Normal = 0,
        Emphasized = 1,
        Raised = 2,
        Lowered = 3
    };

    ButtonCell() = default;
    virtual ~ButtonCell() = default;
    ButtonCell(const ButtonCell&) = delete;
    ButtonCell& operator=(const ButtonCell&) = delete;

    // The button drawing this cell; none before the cell is given to one.
    Button* controlView() const { return m_controlView; }

    bool isEnabled() const;
    // The mouse is pressed inside the button.
    bool isHighlighted() const;
    // The button's state is on.
    bool isOn() const;
    bool isBordered() const;
    AttributedString attributedTitle() const;
    QImage image() const;

    int highlightsBy() const { return m_highlightsBy; }
    void setHighlightsBy(int mask) { m_highlightsBy = mask; }
    BackgroundStyle backgroundStyle() const { return m_backgroundStyle; }
    void setBackgroundStyle(BackgroundStyle style) { m_backgroundStyle = style; }
    QColor backgroundColor() const { return m_backgroundColor; }
    // Stores the colour and asks the button to redraw.
    void setBackgroundColor(const QColor& color);

    // Bezel (bordered buttons only), then the interior.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView);
    virtual void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView);
    // Image and title placed in the frame.
    virtual void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView);
    virtual void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView);
    // Draws the title vertically centred in the frame; answers the rectangle drawn in.
    virtual QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                             QWidget* controlView);
    // Whether a disabled button's title is drawn dimmed.
    virtual bool textDimsWhenDisabled() const { return true; }
    // Whether a disabled button's image is drawn dimmed (true unless cleared).
    bool imageDimsWhenDisabled() const { return m_imageDimsWhenDisabled; }
    void setImageDimsWhenDisabled(bool dims) { m_imageDimsWhenDisabled = dims; }
    // The button has the keyboard focus.
    bool showsFirstResponder() const;

    // Interface attributes by key. Every cell understands "localized" (the title from
    // the strings table), "fontColor" (a palette name or a colour) and "noCellMask";
    // subclasses add their own properties. Answers whether the key was known; unknown
    // keys are ignored.
    virtual bool setValueForKey(const QString& key, const QVariant& value);
    void setValuesForKeys(const QVariantMap& values);
    // The size that shows the whole title and image.
    virtual QSizeF cellSize() const;

protected:
    // Sets the foreground colour over the whole title, kept until the next recolouring;
    // the button is only touched when the colour changes.
    void recolourTitle(const QColor& color);

private:
    friend class Button;
    Button* m_controlView = nullptr;
    int m_highlightsBy = PushInCellMask | ChangeGrayCellMask;
    BackgroundStyle m_backgroundStyle = BackgroundStyle::Normal;
    QColor m_backgroundColor;
    bool m_imageDimsWhenDisabled = true;
};
