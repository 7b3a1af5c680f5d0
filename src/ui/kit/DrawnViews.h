#pragma once

#include "ui/kit/KitProperty.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QLabel;

// A translucent grey layer (generic grey 0.5 at 40 %).
class Glass : public QWidget
{
    Q_OBJECT
public:
    explicit Glass(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A horizontal length bar: a dark grey vertical gradient, and a filled part from the
// left, fraction × width wide (not clamped), in startColor to endColor.
class ProgressBarView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBarView(QWidget* parent = nullptr);

    // Replaces every child of the bar by one new filled part.
    void setProgressValue(float fraction);

    KIT_PROPERTY(QColor, startColor, setStartColor)
    KIT_PROPERTY(QColor, endColor, setEndColor)

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A box with a gradient title band at the top (buttonHeight points), a border and an
// optional open/closed arrow; the inner view fills the box below a fixed 46-point strip.
// The host opens and closes it (isOpen) and resizes it.
class OpenableView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kInnerViewTop = 46;

    explicit OpenableView(QWidget* parent = nullptr);

    QWidget* innerView() const { return m_innerView; }
    // Removes the current inner view from the box and places the new one.
    void setInnerView(QWidget* view);

    KIT_PROPERTY(bool, isOpen, setIsOpen)
    KIT_PROPERTY(bool, isArrowed, setIsArrowed)
    KIT_PROPERTY(bool, titleDrawOff, setTitleDrawOff)
    KIT_PROPERTY(bool, isModeling, setIsModeling)
    KIT_PROPERTY(float, buttonHeight, setButtonHeight)
    KIT_PROPERTY(float, cornerRadius, setCornerRadius)
    KIT_PROPERTY(float, borderSize, setBorderSize)
    KIT_PROPERTY(QColor, borderColor, setBorderColor)
    KIT_PROPERTY(QColor, backColor, setBackColor)
    KIT_PROPERTY(QColor, gradientColorStart, setGradientColorStart)
    KIT_PROPERTY(QColor, gradientColorEnd, setGradientColorEnd)
    // The builder's web view, kept for the host.
    KIT_PROPERTY(QPointer<QWidget>, webview, setWebview)

protected:
    void initData();
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_innerView;
};

// A list panel whose background is an image repeated over it.
class ListPanel : public QWidget
{
    Q_OBJECT
public:
    ListPanel(const QString& imageName, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_imageName;
};

class WhiteListPanel : public ListPanel
{
    Q_OBJECT
public:
    explicit WhiteListPanel(QWidget* parent = nullptr)
        : ListPanel(QStringLiteral("recBackWhite.png"), parent)
    {
    }
};

class GreyListPanel : public ListPanel
{
    Q_OBJECT
public:
    explicit GreyListPanel(QWidget* parent = nullptr)
        : ListPanel(QStringLiteral("recBackGrey.png"), parent)
    {
    }
};

// The white, rounded (radius 2) background of a search box with a grey border.
class QV_SearchView : public QWidget
{
    Q_OBJECT
public:
    explicit QV_SearchView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Three stars, 28 × 26 points, 34 points apart; the first `score` of them lit.
class StarPanel3 : public QWidget
{
    Q_OBJECT
public:
    explicit StarPanel3(QWidget* parent = nullptr);

    // Creates the three stars, unlit.
    void set();
    void setScore(int score);
    QLabel* star(int index) const;
    bool isLit(int index) const;

private:
    QLabel* m_stars[3] = {};
    bool m_lit[3] = {};
};

// A scroll view that leaves the wheel to the scrollable view around it.
class UnscrollingScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit UnscrollingScrollView(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
