#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// Views with a fixed look, placed where a screen needs that exact background.

// Dark grey 55/255, optionally clipped to rounded corners.
class Grey71View : public QWidget
{
    Q_OBJECT
public:
    explicit Grey71View(QWidget* parent = nullptr);
    std::optional<qreal> cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(std::optional<qreal> radius) { m_cornerRadius = radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> m_cornerRadius;
};

// White, corners rounded with radius 5, a thin black border.
class WhiteWithBorderView : public QWidget
{
    Q_OBJECT
public:
    explicit WhiteWithBorderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Opaque grey 0.975.
class Grey255View : public QWidget
{
    Q_OBJECT
public:
    explicit Grey255View(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Opaque grey 0.987.
class Grey245View : public QWidget
{
    Q_OBJECT
public:
    explicit Grey245View(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// White with a 1-point grey 210/255 border, corners of radius 2, and an optional
// 4-point shadow band along the top.
class BorderedView : public QWidget
{
    Q_OBJECT
public:
    explicit BorderedView(QWidget* parent = nullptr);
    virtual bool shadowOnTop() const { return m_shadowOnTop; }
    void setShadowOnTop(bool shadowOnTop) { m_shadowOnTop = shadowOnTop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor;
    QColor m_borderColor;
    bool m_shadowOnTop = false;
};

// A plain container of rounded content.
class RoundView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundView(QWidget* parent = nullptr);
};

// Light grey 247/255 with corners of `radius` (2 unless set) and a faint border.
class RoundViewContent : public QWidget
{
    Q_OBJECT
public:
    explicit RoundViewContent(QWidget* parent = nullptr);
    virtual qreal radius() const { return m_radius.value_or(2.0); }
    void setRadius(std::optional<qreal> radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> m_radius;
};
