#pragma once

#include <QWidget>

class HelpButtonView;

// What a help icon tells the screen that owns it.
class HelpButtonViewDelegate
{
public:
    virtual ~HelpButtonViewDelegate() = default;
    // The icon was clicked.
    virtual void actionHelpFormat(HelpButtonView* sender) = 0;
    // The pointer entered or left the icon (screens that show the bubble on hover).
    virtual void openActionHelpFormat(HelpButtonView*) {}
    virtual void closeActionHelpFormat(HelpButtonView*) {}
};

// The small help icon of the screens ("info-round" tinted grey); it only reports
// clicks and hovering to its delegate, which builds the bubble (HelpView). Entering and
// leaving are told once each, however often the events repeat.
class HelpButtonView : public QWidget
{
    Q_OBJECT

public:
    explicit HelpButtonView(QWidget* parent = nullptr);

    bool inside() const { return m_inside; }
    HelpButtonViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(HelpButtonViewDelegate* delegate) { m_delegate = delegate; }
    // Off where the owner draws the icon itself (table headers): the view only takes
    // the clicks.
    void setDrawsIcon(bool draws) { m_drawsIcon = draws; }

protected:
    // The icon shown; CustomHelpButtonView shows another one.
    virtual QImage iconImage() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_inside = false;
    bool m_drawsIcon = true;
    HelpButtonViewDelegate* m_delegate = nullptr;
};

// The same help icon with the image "ImgMailerNoImgSmall", untinted.
class CustomHelpButtonView : public HelpButtonView
{
    Q_OBJECT

public:
    using HelpButtonView::HelpButtonView;

protected:
    QImage iconImage() const override;
};
