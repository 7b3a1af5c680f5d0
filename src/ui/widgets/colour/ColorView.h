#pragma once

#include <QWidget>

// A plain view filled with one colour (opaque white at creation).
class ColorView : public QWidget
{
    Q_OBJECT

public:
    explicit ColorView(QWidget* parent = nullptr);

    // Components 0 to 1; each setter redraws.
    void colorizedWithRed(float red, float green, float blue, float alpha);
    // The colour's red, green, blue and alpha; an invalid colour changes nothing.
    void colorizedWithColor(const QColor& color);
    void setBackgroundColor(const QColor& color) { colorizedWithColor(color); }
    QColor color() const { return QColor::fromRgbF(m_red, m_green, m_blue, m_alpha); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_red = 1;
    float m_green = 1;
    float m_blue = 1;
    float m_alpha = 1;
};
