#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

class QPushButton;

// A shortcut of the home screen: a dark tile whose title sits under its picture,
// white while the mouse is over it, with an orange band while it is pressed.
class OverallBigButt : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OverallBigButt(QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index);
    bool isMouseInside() const { return m_mouseInside; }
    // Where the title's top goes: under the picture (the tile's second child) when
    // there is one, else 25 points above the bottom.
    qreal titleY(qreal titleHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_index = 0;
    bool m_mouseInside = false;
};

// The picture behind a shortcut, drawn for its index; its size follows its superview
// (HomeLayout::imageSize) and the screen asks it again at every resize.
class HomeImageView : public QWidget
{
    Q_OBJECT

public:
    explicit HomeImageView(int kind, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSizeF intrinsicContentSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_kind;
};

// One half of the list/statistics switch: rounded on its outer side, darker when on.
class HomeSwitchButton : public QAbstractButton
{
    Q_OBJECT

public:
    HomeSwitchButton(bool isLeft, QWidget* parent = nullptr);
    bool isLeft() const { return m_isLeft; }
    void setImageHorizontalMargin(float margin) { m_imageHorizontalMargin = margin; }
    void setImageVerticalMargin(float margin) { m_imageVerticalMargin = margin; }
    // Where the picture is drawn in a frame of this width: shifted by the horizontal
    // margin, else 4 points for a left-placed picture; up by the vertical margin.
    QPointF imageOrigin(const QSizeF& imageSize) const;
    QSize sizeHint() const override { return {28, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isLeft;
    float m_imageHorizontalMargin = 0;
    float m_imageVerticalMargin = 0;
};

// A scroll view without scrollers that the wheel never scrolls.
class HomeScrollView : public QScrollArea
{
    Q_OBJECT

public:
    explicit HomeScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// One news of the feed: the feed icon, the title wrapped over as many lines as it
// needs, white or light grey by row; a click anywhere opens its page.
class NewsCellView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TextX = 30;
    static constexpr int TextWidth = 199;

    explicit NewsCellView(QWidget* parent = nullptr);
    void setWithText(const QString& title, const QString& link, bool pair);
    // The row's height for a title: its wrapped height plus 10.
    static int heightForString(const QString& title);
    bool isPair() const { return m_pair; }
    QString link() const { return m_link; }
    QLabel* text() const { return m_text; }
    QWidget* picto() const { return m_picto; }
    // Opens the row's page when it is a web page; logged otherwise.
    void fire();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_picto;
    QLabel* m_text;
    QPushButton* m_overlay;
    QString m_link;
    bool m_pair = true;
};
