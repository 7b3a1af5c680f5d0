#pragma once

#include <QAbstractButton>
#include <QColor>

// A colour swatch of the colour picker: its colour (white when none) inside a mid-grey
// border 2 points wide; the no-colour swatch is crossed by a mid-grey line from its
// top-left to its bottom-right corner. No title, no pressed look.
class ColorPickerSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColorPickerSwatch(QWidget* parent = nullptr);

    bool isNoColor() const { return m_isNoColor; }
    void setIsNoColor(bool noColor);
    QColor backgroundColor() const { return m_backgroundColor; }
    // Redraws.
    void setBackgroundColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isNoColor = false;
    QColor m_backgroundColor;
};
