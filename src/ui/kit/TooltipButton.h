#pragma once

#include "ui/kit/Button.h"
#include "ui/kit/ButtonCell.h"
#include "ui/kit/KitProperty.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <optional>

// Draws only the image of a borderless image button, moved by (imageHorizontalMargin,
// +imageVerticalMargin); no title is ever laid out.
class TooltipButtonCell : public ButtonCell
{
public:
    TooltipButtonCell();

    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    KIT_PROPERTY(float, imageHorizontalMargin, setImageHorizontalMargin)
    KIT_PROPERTY(float, imageVerticalMargin, setImageVerticalMargin)
};

// An image button that shows the shared tooltip bubble while the pointer is over it and,
// with a highlight colour, tints its image and title while hovered (the untinted ones are
// kept to put back). lockTootTip makes hovering do nothing at all.
class TooltipButton : public Button
{
    Q_OBJECT

public:
    explicit TooltipButton(QWidget* parent = nullptr);

    QString tooltip() const { return m_tooltip; }
    // Only stores the text; the platform tooltip is never used.
    void setToolTip(const QString& text) { m_tooltip = text; }
    void setLocalizedTooltip(const QString& key);
    void setImage(const QImage& image) override;
    QImage originalImage() const { return m_originalImage; }

    KIT_PROPERTY(bool, lockTootTip, setLockTootTip)
    KIT_PROPERTY(bool, needCursor, setNeedCursor)
    KIT_PROPERTY(QColor, highlightedColor, setHighlightedColor)
    KIT_PROPERTY(QVariant, obj, setObj)

public:
    virtual void resetCursorRects();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restoreOriginals();

    QString m_tooltip;
    QImage m_originalImage;
    std::optional<AttributedString> m_originalTitle;
};

// The row action button of a table (delete, include): a tooltip button that always
// shows the pointing-hand cursor, with an index and a flag kept for its owner.
class QV_TableViewRowDeleteButton : public TooltipButton
{
    Q_OBJECT

public:
    explicit QV_TableViewRowDeleteButton(QWidget* parent = nullptr);
    void resetCursorRects() override;

    KIT_PROPERTY(bool, includeButton, setIncludeButton)
    KIT_PROPERTY(quint64, index, setIndex)
};

// Told when the pointer enters an EventsButton.
class EventsButtonDelegate
{
public:
    virtual ~EventsButtonDelegate() = default;
    virtual void buttonMouseEntered() = 0;
};

// A pointing-hand button that tells its delegate when the pointer enters it.
class EventsButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit EventsButton(QWidget* parent = nullptr);
    EventsButtonDelegate* buttDelegate() const { return m_delegate; }
    void setButtDelegate(EventsButtonDelegate* delegate) { m_delegate = delegate; }

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    EventsButtonDelegate* m_delegate = nullptr;
};
