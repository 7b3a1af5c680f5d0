#pragma once

#include "QuickHtmlDocument.h"
#include "QuickHtmlSheet.h"
#include "ui/widgets/colour/ColorPicker.h"

#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QSpinBox;

// The colours (text, link, visited link, background) and the four margins of the quick
// HTML message's page. The record is edited in place as the user works; OK hands it
// over (`didConfirmWithObject`), Cancel tells nothing. A colour once set cannot be
// removed here.
class HTMLPropertiesSheet : public QuickHtmlSheet, public ColorPickerDelegate
{
    Q_OBJECT

public:
    using Properties = QuickHtmlDocument::HTMLStandardProperties;
    enum Margin
    {
        Top,
        Bottom,
        Left,
        Right
    };
    // The rows of the colour choice.
    enum ColourRow
    {
        TextRow,
        LinkRow,
        VisitedLinkRow,
        BackgroundRow
    };

    HTMLPropertiesSheet(QWidget* window, const Properties& initialProps);

    const Properties& initialProps() const { return m_props; }

    void colorHasBeenSelected(const QColor& color) override;
    void noColorHasBeenSelected() override;
    void setMargin(Margin margin, int value);
    void selectColourRow(ColourRow row);
    void okButt();
    void cancelButt();

    ColorPicker* colorPicker() const { return m_colorPicker; }
    QSpinBox* marginStepper(Margin margin) const { return m_steppers[margin]; }
    QFrame* previewView() const { return m_preview; }
    QLabel* previewLabel(ColourRow row) const { return row == BackgroundRow ? nullptr : m_samples[row]; }

signals:
    void didConfirmWithObject(const QuickHtmlDocument::HTMLStandardProperties& properties);

private:
    void showPreview();

    Properties m_props;
    QButtonGroup* m_matrix;
    QFrame* m_preview;
    std::array<QLabel*, 3> m_samples{};
    ColorPicker* m_colorPicker;
    std::array<QSpinBox*, 4> m_steppers{};
};
