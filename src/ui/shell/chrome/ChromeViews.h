#pragma once

#include <QWidget>

class QLabel;

// The main window's title bar: a dark grey gradient (dark at the bottom) with the
// product logo centred and no title text.
class TarvonelTitlebarView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Height = 22;
    explicit TarvonelTitlebarView(QWidget* parent = nullptr);

    QLabel* logoView() const { return m_logoView; }
    bool drawsSeparator() const { return m_drawsSeparator; }
    void setTitlebarMaterialDrawsSeparator(bool draws) { m_drawsSeparator = draws; }
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_logoView = nullptr;
    bool m_drawsSeparator = true;
    bool m_transparent = false;
};

// A frame drawn by the application around a content view: the title bar above it,
// its top corners rounded at radius 2. The window's title is never drawn. The main
// window does not use it: it would need a frameless window, which loses the window
// manager's own title bar menu, actions and resize border (see the README).
class TarvonelThemeFrame : public QWidget
{
    Q_OBJECT

public:
    // Takes the content as its child below the title bar.
    explicit TarvonelThemeFrame(QWidget* content, QWidget* parent = nullptr);
    TarvonelTitlebarView* titlebar() const { return m_titlebar; }
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TarvonelTitlebarView* m_titlebar = nullptr;
    QWidget* m_content = nullptr;
};

// Header and footer bars of interface layouts.
class TopBarPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BottomBarPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class bigBottomBarPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The footer with the credit balance.
class BottomBar : public QWidget
{
    Q_OBJECT

public:
    explicit BottomBar(QWidget* parent = nullptr);
    void setCreditsNumber(int credits);
    void showAccountType() {}
    QLabel* message() const { return m_message; }
    int bottombarFunction() const { return m_function; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_function = 0;
    QLabel* m_message = nullptr;
    QLabel* m_accountTypeLabel = nullptr;
    bool m_accountTypeIsShown = false;
};
