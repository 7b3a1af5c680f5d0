#pragma once

#include "ui/kit/CloseMenuButtonView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/ScrollButtonCell.h"

#include <QObject>
#include <QPointer>
#include <optional>

class PopUpButtonMenu;

// The cell of pop-up buttons: a drop-down cell.
class PopUpButtonCell : public ScrollButtonCell
{};

// The content of a pop-up button's pop-up; screens subclass it and fill its view, whose
// size is the pop-up's size at each opening.
class PopUpButtonMenuContentController : public QObject
{
    Q_OBJECT

public:
    explicit PopUpButtonMenuContentController(QObject* parent = nullptr);
    ~PopUpButtonMenuContentController() override;

    QWidget* view() const { return m_view; }
    // Takes the view.
    void setView(QWidget* view);
    PopUpButtonMenu* popUpButtonMenu() const { return m_menu; }
    void setPopUpButtonMenu(PopUpButtonMenu* menu) { m_menu = menu; }
    // Closes the pop-up showing this content.
    void close();

private:
    QPointer<QWidget> m_view;
    QPointer<PopUpButtonMenu> m_menu;
};

class PopUpButtonMenuDelegate
{
public:
    virtual ~PopUpButtonMenuDelegate() = default;
    virtual void menuIsClosing() = 0;
};

// The free-form pop-up: the content's view in a thin grey frame, held over the button's
// window by a CloseMenuButtonView, so that it closes by the application's one rule (a
// press outside it, Escape, its button or page going).
class PopUpButtonMenu : public QWidget, public CloseMenuButtonViewDelegate
{
    Q_OBJECT

public:
    explicit PopUpButtonMenu(PopUpButtonMenuContentController* content);
    ~PopUpButtonMenu() override;

    PopUpButtonMenuContentController* content() const { return m_content; }
    PopUpButtonMenuDelegate* delegate() const { return m_delegate; }
    void setDelegate(PopUpButtonMenuDelegate* delegate) { m_delegate = delegate; }
    CloseMenuButtonView* closeView() const { return m_closeView; }

    // Under the button (over it when the room below is smaller), right-aligned with it
    // near the window's right edge; moved by the button's menu offsets.
    void openMenuArroundNSButton(QWidget* button, qreal offsetX = 0, qreal offsetY = 0);
    void close();
    void close(CloseMenuButtonView* sender) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    PopUpButtonMenuContentController* m_content;
    class FrameOverlay* m_frame = nullptr;
    QPointer<CloseMenuButtonView> m_closeView;
    PopUpButtonMenuDelegate* m_delegate = nullptr;
};

class PopUpButton;

class PopUpButtonDelegate
{
public:
    virtual ~PopUpButtonDelegate() = default;
    virtual void willOpen(PopUpButton*) {}
    virtual void didClose(PopUpButton*) {}
};

// An on/off button that opens a free-form pop-up under itself. It closes the pop-up when
// it moves (or its window moves or resizes) while the pop-up is open, recolours its
// title and tints its image while hovered (with the cell's hover switch on), and can fit
// its width to its title and image.
class PopUpButton : public PointingHandCursorButton, public PopUpButtonMenuDelegate
{
    Q_OBJECT

public:
    explicit PopUpButton(QWidget* parent = nullptr);
    ~PopUpButton() override;

    PopUpButtonCell* popUpCell() const;
    void setAttributedTitle(const AttributedString& title) override;
    void setImage(const QImage& image) override;
    // Title width in the button's font, plus the image width + 10 (10 without an image),
    // plus 18 for the arrow.
    void autoresizingButton();
    void setContentMenuController(PopUpButtonMenuContentController* controller);
    void releasePopUpButton();
    PopUpButtonMenu* popUpButtonMenu() const { return m_menu; }
    QWidget* menuView() const;

    void actionOpenMenu();
    void close();
    void menuIsClosing() override;

    bool isOpen() const { return m_isOpen; }
    QPoint originPoint() const { return m_originPoint; }
    bool autoresizing() const { return m_autoresizing; }
    void setAutoresizing(bool autoresizing) { m_autoresizing = autoresizing; }
    qreal offsetMenuX() const { return m_offsetMenuX; }
    void setOffsetMenuX(qreal offset) { m_offsetMenuX = offset; }
    qreal offsetMenuY() const { return m_offsetMenuY; }
    void setOffsetMenuY(qreal offset) { m_offsetMenuY = offset; }
    PopUpButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(PopUpButtonDelegate* delegate) { m_delegate = delegate; }
    QColor mouseHoverTextColor() const { return m_mouseHoverTextColor; }
    void setMouseHoverTextColor(const QColor& color) { m_mouseHoverTextColor = color; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint currentAnchor() const;
    void closeIfMoved();
    void putOriginalsBack();

    QPointer<PopUpButtonMenu> m_menu;
    QPointer<PopUpButtonMenuContentController> m_controller;
    QPoint m_originPoint;
    std::optional<AttributedString> m_originalTitle;
    QImage m_originalImage;
    bool m_isOpen = false;
    bool m_autoresizing = false;
    qreal m_offsetMenuX = 0;
    qreal m_offsetMenuY = 0;
    PopUpButtonDelegate* m_delegate = nullptr;
    QColor m_mouseHoverTextColor;
    QPointer<QWidget> m_watchedWindow;
};
