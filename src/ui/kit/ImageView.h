#pragma once

#include <QImage>
#include <QVariant>
#include <QWidget>

// Shows an image scaled down to fit (never up), centred.
class ImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage& image);

    // "imageColor": the image is tinted with the colour (a colour, or one of the palette
    // names of buttons plus "blueStat", "lightBlueStat" and "highlightGreyColor"). Other
    // keys are ignored.
    void setValueForUndefinedKey(const QVariant& value, const QString& key);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
