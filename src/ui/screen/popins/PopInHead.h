#pragma once

#include <QWidget>

#include <optional>

// The head of a popin: a dark vertical gradient, grey 92/255 at the bottom to 116/255
// at the top, clipped to rounded corners when a radius is set.
class PopInHead : public QWidget
{
    Q_OBJECT

public:
    explicit PopInHead(QWidget* parent = nullptr);

    std::optional<qreal> cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(std::optional<qreal> radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> m_cornerRadius;
};
