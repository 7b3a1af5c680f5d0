/*
 * Joins the colour square, the hue bar, the text fields, three swatches and a screen pipette
 * around one current colour. A choice first brings m_currentColor and the other controls up to
 * date, through setColor, setColorWithoutHue or didChoseNewMixerColor, and then report tells the
 * delegate. setColor alone tells nobody, so a host can set a colour without hearing it back. While
 * a text field is being read, m_editedField keeps writeFields from replacing what is typed there.
 * The no colour swatch has a delegate call of its own and disables the fields.
 */
#include "ColorPicker.h"

#include "ColorHue.h"
#include "ColorMixer.h"
#include "ColorPickerSwatch.h"
#include "ColorTextfield.h"
#include "ScreenPickerWindow.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <cmath>

namespace {

QImage pipetteImage()
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = ColorSystem::greyColor();
    painter.setPen(QPen(grey, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2, 12), QPointF(9, 5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    painter.drawEllipse(QRectF(8, 1, 5, 5));
    return image;
}

QLabel* greyFrame(QWidget* parent)
{
    auto* frame = new QLabel(parent);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(109, 109, 109));
    frame->setPalette(palette);
    return frame;
}

int truncated(double value)
{
    return int(std::trunc(value));
}

} // namespace

ColorPicker::ColorPicker(QWidget* parent)
    : QWidget(parent)
    , m_mixerFrame(greyFrame(this))
    , m_hueFrame(greyFrame(this))
    , m_mixer(new ColorMixer(this))
    , m_hue(new ColorHue(this))
    , m_newColor(new ColorPickerSwatch(this))
    , m_originalColor(new ColorPickerSwatch(this))
    , m_noColor(new ColorPickerSwatch(this))
    , m_pipetteButton(new QToolButton(this))
    , m_previewBackView(greyFrame(this))
    , m_pipettePreview(new QLabel(this))
    , m_screenPicker(new ScreenPickerWindow(this))
{
    setObjectName(QStringLiteral("ColorPicker"));
    // The square and the hue bar each emit two signals in a row: the first updates this widget,
    // the second reports, so the delegate hears of a colour that is already in m_currentColor.
    connect(m_mixer, &ColorMixer::didChoseNewMixerColor, this, &ColorPicker::didChoseNewMixerColor);
    connect(m_mixer, &ColorMixer::mixerColorHasBeenSelected, this, [this](const QColor& color) {
        report(color);
        enableColorTextFields();
    });
    connect(m_hue, &ColorHue::didChoseNewHue, this, &ColorPicker::didChoseNewHue);
    connect(m_hue, &ColorHue::hueColorHasBeenSelected, this, [this] {
        report(m_currentColor);
        enableColorTextFields();
    });

    const QColor darkGrey = QColor(57, 57, 57);
    m_newColor->setBackgroundColor(darkGrey);
    m_newColor->setToolTip(Strings::text(QStringLiteral("NewCurrent_SelectedColor")));
    // It shows the colour chosen and does nothing more: no click to take.
    m_newColor->setEnabled(false);
    m_originalColor->setBackgroundColor(darkGrey);
    m_originalColor->setToolTip(Strings::text(QStringLiteral("NewCurrent_RestorePreviousColor")));
    m_originalColor->setCursor(Qt::PointingHandCursor);
    m_originalColor->setObjectName(QStringLiteral("ColorPickerRestore"));
    connect(m_originalColor, &QAbstractButton::clicked, this, &ColorPicker::askedForOriginal);
    m_noColor->setIsNoColor(true);
    m_noColor->setBackgroundColor(QColor(244, 244, 244));
    m_noColor->setToolTip(Strings::text(QStringLiteral("HtmlEditor_NoColor")));
    m_noColor->setCursor(Qt::PointingHandCursor);
    m_noColor->setObjectName(QStringLiteral("ColorPickerNoColor"));
    connect(m_noColor, &QAbstractButton::clicked, this, &ColorPicker::askedForNoColor);

    // Indexed by Field: red, green, blue, hue, saturation, brightness, hexadecimal. The choice of
    // validator below, writeFields and layOut rely on the same order. Two titles are B; the object
    // names tell blue from brightness.
    static const int limits[FieldCount] = {255, 255, 255, 360, 100, 100, 0};
    static const char* const titles[FieldCount] = {"R", "G", "B", "H", "S", "B", "#"};
    static const char* const names[FieldCount] = {"ColorPickerR", "ColorPickerG", "ColorPickerB",  "ColorPickerH",
                                                  "ColorPickerS", "ColorPickerV", "ColorPickerHex"};
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    for (int i = 0; i < FieldCount; ++i) {
        auto* field = new ColorTextfield(limits[i], i == HexField, this);
        field->setObjectName(QLatin1String(names[i]));
        field->setFont(arial);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, ColorSystem::greyColor());
        field->setPalette(palette);
        field->setAttribute(Qt::WA_MacShowFocusRect, false);
        connect(field, &ColorTextfield::textfieldDidChange, this, &ColorPicker::textfieldDidChange);
        connect(field, &QLineEdit::editingFinished, this, [this, i] {
            m_editedField = m_fields[i];
            i <= BlueField ? validateRGB() : i == HexField ? validateHexa() : validateHSB();
            m_editedField = nullptr;
        });
        m_fields[i] = field;
        // Arial 13 in the palette's grey, as the kit's text style 240.
        auto* label = new QLabel(QLatin1String(titles[i]), this);
        QFont labelFont(QStringLiteral("Arial"));
        labelFont.setPixelSize(13);
        label->setFont(labelFont);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, ColorSystem::greyColor());
        label->setPalette(labelPalette);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_labels[i] = label;
    }
    // Keyboard order: R, G, B, "#", H, S, B.
    setTabOrder(m_fields[RedField], m_fields[GreenField]);
    setTabOrder(m_fields[GreenField], m_fields[BlueField]);
    setTabOrder(m_fields[BlueField], m_fields[HexField]);
    setTabOrder(m_fields[HexField], m_fields[HueField]);
    setTabOrder(m_fields[HueField], m_fields[SaturationField]);
    setTabOrder(m_fields[SaturationField], m_fields[BrightnessField]);

    m_pipetteButton->setObjectName(QStringLiteral("ColorPickerPipette"));
    m_pipetteButton->setIcon(QIcon(QPixmap::fromImage(pipetteImage())));
    m_pipetteButton->setIconSize(QSize(14, 14));
    m_pipetteButton->setAutoRaise(true);
    m_pipetteButton->setCursor(Qt::PointingHandCursor);
    m_pipetteButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    const bool capture = ScreenPickerWindow::screenCaptureAvailable();
    m_pipetteButton->setEnabled(capture);
    m_pipetteButton->setToolTip(Strings::text(capture ? QStringLiteral("ColorPicker_Pipette")
                                                      : QStringLiteral("ColorPicker_PipetteUnavailable")));
    connect(m_pipetteButton, &QToolButton::clicked, this, &ColorPicker::actionPipette);
    m_pipettePreview->setScaledContents(true);
    m_previewBackView->hide();
    m_pipettePreview->hide();
    connect(m_screenPicker, &ScreenPickerWindow::moved, this,
            [this](const QPoint&, const QImage& capture) { pipetteMoved(capture); });
    connect(m_screenPicker, &ScreenPickerWindow::clicked, this,
            [this](const QPoint&, const QColor& colour) { pipetteClicked(colour); });
    connect(m_screenPicker, &ScreenPickerWindow::started, this, [this] {
        m_previewBackView->show();
        m_pipettePreview->show();
    });
    connect(m_screenPicker, &ScreenPickerWindow::ended, this, &ColorPicker::pipetteEnded);

    resize(360, 150);
    // A hidden widget gets its resize event only when it is shown, so this call gives the children
    // their places at once.
    layOut();
}

ColorPicker::~ColorPicker() = default;

void ColorPicker::resizeEvent(QResizeEvent*)
{
    layOut();
}

// Places the children from the current width and height. At the initial 360 by 150 the square's
// frame is 150 wide, the hue bar starts at 156, the swatches at 206, 259 and 311, and the two
// field columns at 224 and 306.
void ColorPicker::layOut()
{
    const double W = width();
    const double H = height();
    const double A = ColorHue::arrowImage().height();
    // Frames are given with the origin at the bottom left, as the geometry is reckoned.
    const auto place = [H](QWidget* widget, double x, double y, double w, double h) {
        widget->setGeometry(truncated(x), truncated(H - y - h), truncated(w), truncated(h));
    };
    // A / 2 is the hue bar's margin. The frames reach 2 beyond the hue range at both ends, which
    // leaves a thin grey edge around the square and the spectrum.
    const double frameY = A / 2 - 2;
    const double frameH = H - A + 4;
    const double mixerW = 5 * W / 12;
    place(m_mixerFrame, 0, frameY, mixerW, frameH);
    place(m_mixer, 2, frameY + 2, mixerW - 4, frameH - 4);
    const double hueX = mixerW + 6;
    place(m_hueFrame, hueX, frameY, W / 9 - 18, frameH);
    place(m_hue, hueX, 0, W / 9 - 4, H);
    m_hue->raise();

    const double x = W / 2 + 12;
    const double s = (W / 2 - 122) / 4;
    const double swatchY = frameY + frameH - 22;
    const double currentX = x + s;
    place(m_newColor, currentX, swatchY, 38, 22);
    place(m_originalColor, x + 2 * s + 38, swatchY, 38, 22);
    place(m_noColor, x + 3 * s + 76, swatchY, 38, 22);

    const double column1 = truncated(currentX + 18);
    const double column2 = truncated(currentX + W / 4 + 10);
    // Heights from the bottom, whereas the swatches keep their distance from the top: the upper
    // row starts at the height minus 116 and the swatches end at 25, so it takes a height of at
    // least 141 to keep them apart.
    const double rows[3] = {94, 68, 42};
    for (int i = 0; i < 3; ++i) {
        place(m_fields[RedField + i], column1, rows[i], 40, 22);
        place(m_fields[HueField + i], column2, rows[i], 40, 22);
    }
    place(m_fields[HexField], column1, 10, 60, 22);
    for (int i = 0; i < FieldCount; ++i) {
        const QRect field = m_fields[i]->geometry();
        m_labels[i]->setGeometry(field.x() - 20, field.y() - 1, 20, 21);
    }
    const double pipetteX = column1 + 60 + 4;
    place(m_pipetteButton, pipetteX, 14, 14, 14);
    const double rest = W - (column1 + 60);
    place(m_previewBackView, pipetteX + 14 + 4, frameY, (rest - 10) / 2 + 2 + 22, 22 + 22);
    const QRect back = m_previewBackView->geometry();
    m_pipettePreview->setGeometry(back.adjusted(2, 2, -2, -2));
}

// Brings the controls to the colour without telling the delegate. The original swatch changes only
// when original is true, so the colour to go back to survives later edits. An invalid colour is
// stored, but the controls go on showing the previous one.
void ColorPicker::setColor(const QColor& color, bool original)
{
    // Hosts may hand any colour: it is taken as RGB, alpha kept.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor();
    m_currentColor = rgb;
    if (!rgb.isValid())
        return;
    // Set here because setColorWithoutHue leaves the painted hue alone. Qt gives a grey the hue
    // -1, which counts as 0.
    m_mixer->setCurrentHue(std::max(0.0f, rgb.toHsv().hsvHueF()));
    if (original)
        m_originalColor->setBackgroundColor(rgb);
    setColorWithoutHue(rgb);
}

// Shared by setColor and didChoseNewHue, which both set the square's painted hue before the call.
// For a grey or black the hue bar keeps its marker, so a hue chosen there stays marked.
void ColorPicker::setColorWithoutHue(const QColor& color)
{
    m_mixer->setCurrentColor(color);
    m_mixer->setCursorAtColor(color);
    m_hue->setCursorAtColor(color);
    m_newColor->setBackgroundColor(color);
    writeFields(color);
    m_currentColor = color;
}

void ColorPicker::writeFields(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const QColor hsv = color.toHsv();
    // Fractions are cut, not rounded: a grey of 127 has the value 0.498 and shows brightness 49.
    // Pure red gives 255, 0, 0, then 0, 100, 100, and FF0000, each hexadecimal pair padded with a
    // zero where needed.
    const int red = truncated(rgb.redF() * 255);
    const int green = truncated(rgb.greenF() * 255);
    const int blue = truncated(rgb.blueF() * 255);
    const QString texts[FieldCount] = {
        QString::number(red),
        QString::number(green),
        QString::number(blue),
        QString::number(truncated(std::max(0.0f, hsv.hsvHueF()) * 360)),
        QString::number(truncated(hsv.hsvSaturationF() * 100)),
        QString::number(truncated(hsv.valueF() * 100)),
        QStringLiteral("%1%2%3")
            .arg(red, 2, 16, QLatin1Char('0'))
            .arg(green, 2, 16, QLatin1Char('0'))
            .arg(blue, 2, 16, QLatin1Char('0'))
            .toUpper(),
    };
    for (int i = 0; i < FieldCount; ++i) {
        if (m_fields[i] != m_editedField)
            m_fields[i]->setText(texts[i]);
    }
}

void ColorPicker::report(const QColor& color)
{
    if (m_delegate)
        m_delegate->colorHasBeenSelected(color);
}

void ColorPicker::enableColorTextFields()
{
    if (m_textFieldsIsHidden)
        hideColorTextFields(false);
}

// Hidden means dimmed to 0.6 and disabled; the fields stay in place. The opacity effect is made
// once per field, which then owns it, and is reused after that.
void ColorPicker::hideColorTextFields(bool hidden)
{
    for (ColorTextfield* field : m_fields) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(field->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(field);
            field->setGraphicsEffect(effect);
        }
        effect->setOpacity(hidden ? 0.6 : 1.0);
        field->setEnabled(!hidden);
    }
    m_textFieldsIsHidden = hidden;
}

// Keeps the saturation and brightness of the current colour and swaps its hue: pure red with hue
// 1/3 becomes pure green. Without a valid current colour it starts from black, so the result is
// black whatever the hue.
void ColorPicker::didChoseNewHue(float hue)
{
    const QColor hsv = m_currentColor.isValid() ? m_currentColor.toHsv() : QColor(Qt::black).toHsv();
    const QColor color = QColor::fromHsvF(hue, std::max(0.0f, hsv.hsvSaturationF()), std::max(0.0f, hsv.valueF()));
    m_mixer->setCurrentColor(color);
    m_mixer->setCurrentHue(hue);
    setColorWithoutHue(color);
}

// The square has already moved its own cursor and the hue it paints is unchanged, so neither is
// set again.
void ColorPicker::didChoseNewMixerColor(const QColor& color)
{
    m_currentColor = color;
    m_hue->setCursorAtColor(color);
    m_newColor->setBackgroundColor(color);
    writeFields(color);
}

void ColorPicker::textfieldDidChange(ColorTextfield* field)
{
    m_editedField = field;
    if (field == m_fields[HexField])
        validateHexa();
    else if (field == m_fields[HueField] || field == m_fields[SaturationField] || field == m_fields[BrightnessField])
        validateHSB();
    else
        validateRGB();
    m_editedField = nullptr;
}

void ColorPicker::validateRGB()
{
    // toInt gives 0 for text it cannot read, so an empty field counts as 0; 300 counts as 255.
    const auto value = [this](Field field) { return std::clamp(m_fields[field]->text().toInt(), 0, 255); };
    setColor(QColor::fromRgbF(value(RedField) / 255.0f, value(GreenField) / 255.0f, value(BlueField) / 255.0f), false);
    report(m_currentColor);
}

void ColorPicker::validateHSB()
{
    // Each field becomes a fraction of its limit: 180, 100, 100 gives hue 0.5 at full saturation
    // and brightness, which is cyan, so the R, G and B fields turn to 0, 255, 255.
    const auto value = [this](Field field, int limit) {
        return std::clamp(m_fields[field]->text().toInt(), 0, limit) / float(limit);
    };
    setColor(QColor::fromHsvF(std::min(value(HueField, 360), 1.0f), value(SaturationField, 100),
                              value(BrightnessField, 100)),
             false);
    report(m_currentColor);
}

void ColorPicker::validateHexa()
{
    // Leading hexadecimal digits read as one number: "FF" is pure blue, "FFF" is not
    // expanded to six digits.
    const QString text = m_fields[HexField]->text().trimmed();
    qsizetype end = 0;
    // Stops at the first other character, so 12G4 counts as 12, a blue of 18. Eight digits are as
    // many as fit in 32 bits, of which the low 24 are used: FFF gives 0, 15, 255, and 80FF0000
    // gives pure red.
    while (end < text.size() && end < 8 && QStringLiteral("0123456789abcdefABCDEF").contains(text[end]))
        ++end;
    if (end == 0) {
        QV_LOG_DEBUG("invalid color");
    } else {
        const uint value = text.left(end).toUInt(nullptr, 16);
        setColor(QColor::fromRgb((value >> 16) & 255, (value >> 8) & 255, value & 255), false);
    }
    // Reached on both paths: without a leading digit the colour stays as it was, and the delegate
    // is told of it again.
    report(m_currentColor);
}

// Works as a switch. The first click tells the delegate and then disables the fields; a click
// while they are disabled only enables them, with no call to the delegate. m_currentColor is
// untouched in both cases.
void ColorPicker::askedForNoColor()
{
    if (m_textFieldsIsHidden) {
        hideColorTextFields(false);
        return;
    }
    if (m_delegate)
        m_delegate->noColorHasBeenSelected();
    hideColorTextFields(true);
}

void ColorPicker::askedForOriginal()
{
    // The swatch itself holds the colour to go back to, at first the dark grey given in the
    // constructor.
    const QColor color = m_originalColor->backgroundColor();
    setColor(color, true);
    report(color);
    enableColorTextFields();
}

void ColorPicker::actionPipette()
{
    if (window())
        window()->setMouseTracking(false);
    m_screenPicker->start();
    enableColorTextFields();
}

void ColorPicker::pipetteMoved(const QImage& capture)
{
    m_pipettePreview->setPixmap(QPixmap::fromImage(capture));
}

void ColorPicker::pipetteClicked(const QColor& color)
{
    // False leaves the original swatch alone, so a click on it can still undo the pick.
    setColor(color, false);
    report(m_currentColor);
}

void ColorPicker::pipetteEnded()
{
    m_previewBackView->hide();
    m_pipettePreview->hide();
}
