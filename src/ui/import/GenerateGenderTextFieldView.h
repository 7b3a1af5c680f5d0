#pragma once

#include <QColor>
#include <QWidget>

// The rounded white box drawn behind a value field of the gender popin: corner radius
// 5, a border of 0.5 points, black unless the popin marks the value missing in red.
class GenerateGenderTextFieldView : public QWidget
{
    Q_OBJECT

public:
    explicit GenerateGenderTextFieldView(QWidget* parent = nullptr);

    void setBorderColor(const QColor& color, float width);
    QColor borderColor() const { return m_borderColor; }
    float borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor = Qt::black;
    float m_borderWidth = 0.5f;
};
