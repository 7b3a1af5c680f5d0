#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class PointingHandCursorButton;
class QVMenu;
class QVMenuItem;

// What a toolbar control gives: the width it needs and the overflow-menu entry that
// stands for it. Every Button conforms through ButtonToolbar; other views implement this.
class Toolbarable
{
public:
    virtual ~Toolbarable() = default;
    virtual float widthInToolbar() const = 0;
    virtual std::unique_ptr<QVMenuItem> menuItemForToolbar() = 0;
};

// A view that holds one toolbar control and answers for it.
class ToolbarItemView : public QWidget, public Toolbarable
{
    Q_OBJECT

public:
    explicit ToolbarItemView(QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }
    // Replaces the previous child (removed from the view).
    void setChild(QWidget* child);
    float widthInToolbar() const override;
    std::unique_ptr<QVMenuItem> menuItemForToolbar() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_child;
};

// The strip of controls at the top of several screens: controls laid out from the right
// edge, 20 points apart with a thin separator between neighbours. When too narrow, it
// shows as many as fit from the left and offers the rest in an overflow menu opened
// from a button at its right end. It lays out again on every main-window resize and
// every change of its controls. The controls are its subviews, placed there by the
// screen; it only sets their x, width and visibility.
class Toolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr float Gap = 20;

    explicit Toolbar(QWidget* parent = nullptr);
    ~Toolbar() override;

    // Lists every Toolbarable subview not yet listed (the screen's layout is made), then
    // lays out.
    void fillControlsWithExistingViews();
    void addControl(QWidget* control);
    void insertControl(QWidget* control, int index);
    void removeControl(QWidget* control);
    void relayout();

    static bool isAvailableControl(const QWidget* view);
    float widthOfControl(QWidget* control) const;
    static QSize separatorSize() { return QSize(1, 19); }
    Q_INVOKABLE void openMenuToolBar();

    const QList<QPointer<QWidget>>& controls() const { return m_controls; }
    QVMenu* menu() const { return m_menu.get(); }
    const QList<QWidget*>& separators() const { return m_separators; }
    PointingHandCursorButton* menuButton() const { return m_menuButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchMainWindow();
    QWidget* addSeparator(float x);
    std::unique_ptr<QVMenuItem> menuItemOf(QWidget* control) const;

    QList<QPointer<QWidget>> m_controls;
    QList<QWidget*> m_separators;
    std::unique_ptr<QVMenu> m_menu;
    PointingHandCursorButton* m_menuButton = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
