#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The coloured one-point frame around a merge-tag field (radius 2 once the field has
// started): the field sets its colour as the value turns valid, invalid or focused.
class QVTokenFieldBorderedView : public QWidget
{
    Q_OBJECT

public:
    explicit QVTokenFieldBorderedView(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    float borderSize() const { return m_borderSize; }
    void setBorderSize(float size);
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius);
    bool selectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
    float m_borderSize = 1;
    float m_cornerRadius = 20;
    bool m_selectable = true;
};

// The white body behind a merge-tag field with a 4-point grey shade along its top edge.
class QVTokenFieldBackgroundView : public QWidget
{
    Q_OBJECT

public:
    explicit QVTokenFieldBackgroundView(QWidget* parent = nullptr);
    bool selectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selectable = true;
};
