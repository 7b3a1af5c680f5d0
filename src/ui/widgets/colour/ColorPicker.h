#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>

class ColorHue;
class ColorMixer;
class ColorPickerSwatch;
class ColorTextfield;
class ScreenPickerWindow;
class QLabel;
class QToolButton;

// The host of a colour picker: told of every choice at once (every drag step).
class ColorPickerDelegate
{
public:
    virtual ~ColorPickerDelegate() = default;
    virtual void colorHasBeenSelected(const QColor& color) = 0;
    virtual void noColorHasBeenSelected() = 0;
};

// The colour picker of the builder's panels and the editors: a saturation and
// brightness square, a hue bar, the current, restore and no-colour swatches, seven typed
// fields (R, G, B up to 255, H up to 360, S and B up to 100, "#" six hexadecimal digits)
// and a screen pipette with its loupe. Field values are truncated, not rounded.
class ColorPicker : public QWidget
{
    Q_OBJECT

public:
    enum Field
    {
        RedField,
        GreenField,
        BlueField,
        HueField,
        SaturationField,
        BrightnessField,
        HexField,
        FieldCount
    };

    explicit ColorPicker(QWidget* parent = nullptr);
    ~ColorPicker() override;

    void setDelegate(ColorPickerDelegate* delegate) { m_delegate = delegate; }
    ColorPickerDelegate* delegate() const { return m_delegate; }

    // Shows the colour as both the colour to restore and the current colour.
    void setColor(const QColor& color) { setColor(color, true); }
    // Shows the colour; with original it also becomes the colour to restore. An invalid
    // colour leaves the current colour none and the display as it was.
    void setColor(const QColor& color, bool original);
    QColor currentColor() const { return m_currentColor; }
    void setCurrentColor(const QColor& color) { m_currentColor = color; }

    // Restores dimmed fields; nothing otherwise.
    void enableColorTextFields();
    // Dims (alpha 0.6) and disables the fields, or restores them.
    void hideColorTextFields(bool hidden);
    bool textFieldsAreHidden() const { return m_textFieldsIsHidden; }

    // The parts, for the hosts' and the tests' hands.
    ColorMixer* mixer() const { return m_mixer; }
    ColorHue* hue() const { return m_hue; }
    ColorTextfield* field(Field field) const { return m_fields[field]; }
    ColorPickerSwatch* currentSwatch() const { return m_newColor; }
    ColorPickerSwatch* restoreSwatch() const { return m_originalColor; }
    ColorPickerSwatch* noColorSwatch() const { return m_noColor; }
    QToolButton* pipetteButton() const { return m_pipetteButton; }
    ScreenPickerWindow* screenPickerWindow() const { return m_screenPicker; }
    QLabel* pipettePreview() const { return m_pipettePreview; }

    // The actions of the swatches, the fields and the pipette button.
    void askedForOriginal();
    void askedForNoColor();
    void actionPipette();
    void validateRGB();
    void validateHSB();
    void validateHexa();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setColorWithoutHue(const QColor& color);
    void writeFields(const QColor& color);
    void report(const QColor& color);
    void didChoseNewHue(float hue);
    void didChoseNewMixerColor(const QColor& color);
    void textfieldDidChange(ColorTextfield* field);
    void pipetteMoved(const QImage& capture);
    void pipetteClicked(const QColor& color);
    void pipetteEnded();
    void layOut();

    ColorPickerDelegate* m_delegate = nullptr;
    QLabel* m_mixerFrame;
    QLabel* m_hueFrame;
    ColorMixer* m_mixer;
    ColorHue* m_hue;
    ColorPickerSwatch* m_newColor;
    ColorPickerSwatch* m_originalColor;
    ColorPickerSwatch* m_noColor;
    std::array<ColorTextfield*, FieldCount> m_fields{};
    std::array<QWidget*, FieldCount> m_labels{};
    QToolButton* m_pipetteButton;
    QLabel* m_previewBackView;
    QLabel* m_pipettePreview;
    ScreenPickerWindow* m_screenPicker;
    QColor m_currentColor;
    bool m_textFieldsIsHidden = false;
    // The field being typed in is not rewritten from the colour it gives.
    ColorTextfield* m_editedField = nullptr;
};
