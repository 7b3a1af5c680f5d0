#pragma once

#include <QIcon>
#include <QPushButton>
#include <QWidget>

// The rounded white panel that frames a search field of the result screens: corners of
// 5 points, a border of half a point.
class DestiResultSearchView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal CornerRadius = 5;
    static constexpr qreal BorderWidth = 0.5;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button of a table's title bar: its highlighted image while the pointer is over it
// (the static one when it is disabled), its static one otherwise; its title restyled
// with the campaign screens' styles on each change (232 over it, 230 after it, 22 when
// pressed; codes without a style show plain text). A pointing hand over the button.
class DestiResultTitleBarTableViewButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int EnterStyle = 232;
    static constexpr int ExitStyle = 230;
    static constexpr int PressStyle = 22;

    explicit DestiResultTitleBarTableViewButton(QWidget* parent = nullptr);

    void setStaticImage(const QIcon& image);
    void setHighlightedImage(const QIcon& image) { m_highlightedImage = image; }
    const QIcon& staticImage() const { return m_staticImage; }
    const QIcon& highlightedImage() const { return m_highlightedImage; }
    // The style code last applied to the title.
    int titleStyle() const { return m_titleStyle; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void restyleTitle(int style);

    QIcon m_staticImage;
    QIcon m_highlightedImage;
    int m_titleStyle = 0;
};
