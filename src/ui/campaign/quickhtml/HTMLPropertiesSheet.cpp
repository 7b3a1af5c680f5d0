/*
 * Builds a form over a copy of the page properties and writes each choice straight into that copy,
 * m_props. A colour reported by the picker goes to the field of the checked radio row, and
 * showPreview then repaints the samples; a stepper change goes through setMargin. The enum values
 * double as button ids and array indexes, so the enums, the tables in the constructor and the
 * arrays in the other methods must keep one order. OK emits the copy and closes, while Cancel just
 * closes and the edits go with the sheet.
 */
#include "HTMLPropertiesSheet.h"

#include "core/Log.h"
#include "core/Strings.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// HexRgb leaves the alpha out: a half-transparent red (255, 0, 0, 128) gives "#ff0000".
QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace

HTMLPropertiesSheet::HTMLPropertiesSheet(QWidget* window, const Properties& initialProps)
    : QuickHtmlSheet(window)
    , m_props(initialProps)
{
    setObjectName(QStringLiteral("HTMLPropertiesSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(styledLabel("quickhtmlpage_properties_title", 107));
    layout->addWidget(styledLabel("quickhtmlpage_properties_colorstitle", 108));

    auto* colours = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    m_matrix = new QButtonGroup(this);
    // Each button gets its ColourRow as group id, which is what lets colorHasBeenSelected switch
    // on checkedId().
    const std::pair<ColourRow, const char*> rows[] = {{TextRow, "quickhtmlpage_properties_colors_text"},
                                                      {LinkRow, "quickhtmlpage_properties_colors_lien"},
                                                      {VisitedLinkRow, "quickhtmlpage_properties_colors_lienvisite"},
                                                      {BackgroundRow, "quickhtmlpage_properties_colors_background"}};
    for (const auto& [row, key] : rows) {
        auto* choice = new QRadioButton(Strings::text(QString::fromLatin1(key)), this);
        choice->setObjectName(QString::fromLatin1(key));
        applyStyle(choice, 102);
        m_matrix->addButton(choice, row);
        choices->addWidget(choice);
    }
    // With a row checked from the start, a colour picked before any row is clicked has a target:
    // the text colour.
    m_matrix->button(TextRow)->setChecked(true);
    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("quickHtmlPropertiesPreview"));
    m_preview->setMinimumSize(180, 90);
    auto* samples = new QVBoxLayout(m_preview);
    const char* sampleKeys[] = {"quickhtmlpage_properties_colors_preview_text",
                                "quickhtmlpage_properties_colors_preview_link",
                                "quickhtmlpage_properties_colors_preview_linkvisited"};
    for (int i = 0; i < 3; ++i) {
        m_samples[i] = styledLabel(sampleKeys[i], 102, m_preview);
        samples->addWidget(m_samples[i]);
    }
    choices->addWidget(m_preview);
    choices->addStretch();
    colours->addLayout(choices);
    m_colorPicker = new ColorPicker(this);
    m_colorPicker->setObjectName(QStringLiteral("quickHtmlPropertiesPicker"));
    m_colorPicker->setDelegate(this);
    // The picker lays its parts out for its own size: it gets the width it was made for.
    m_colorPicker->setMinimumSize(360, 150);
    colours->addWidget(m_colorPicker, 1);
    layout->addLayout(colours);

    layout->addWidget(styledLabel("quickhtmlpage_properties_marginstitle", 108));
    auto* margins = new QHBoxLayout;
    const std::pair<Margin, const char*> steppers[] = {{Top, "quickHtmlMarginTop"},
                                                       {Bottom, "quickHtmlMarginBottom"},
                                                       {Left, "quickHtmlMarginLeft"},
                                                       {Right, "quickHtmlMarginRight"}};
    // Indexed by Margin, so the order must stay top, bottom, left, right.
    const std::optional<int>* values[] = {&m_props.marginTop, &m_props.marginBottom, &m_props.marginLeft,
                                          &m_props.marginRight};
    for (const auto& [margin, name] : steppers) {
        auto* stepper = new QSpinBox(this);
        stepper->setObjectName(QString::fromLatin1(name));
        // The range comes before the value because a spin box clamps to its current range: under
        // the default maximum of 99, a stored margin of 150 would show as 99.
        stepper->setRange(0, 200);
        stepper->setSuffix(QStringLiteral("px"));
        // An unset margin shows as 0 but stays unset in m_props. The signal is connected only
        // afterwards, so this first value does not reach setMargin, which would also find no
        // stepper in m_steppers yet.
        stepper->setValue(values[margin]->value_or(0));
        connect(stepper, &QSpinBox::valueChanged, this, [this, margin](int value) { setMargin(margin, value); });
        m_steppers[margin] = stepper;
        margins->addWidget(stepper);
    }
    layout->addLayout(margins);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = styledButton("quickhtmlpage_properties_cancel", 98);
    auto* ok = styledButton("quickhtmlpage_properties_ok", 97);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &HTMLPropertiesSheet::cancelButt);
    connect(ok, &QAbstractButton::clicked, this, &HTMLPropertiesSheet::okButt);
    showPreview();
}

void HTMLPropertiesSheet::showPreview()
{
    // Same order as m_samples and the first three ColourRow values. The background has no sample
    // label; it is painted on the frame below.
    const std::optional<QColor>* colours[] = {&m_props.colorText, &m_props.colorLink, &m_props.colorVisitedLink};
    for (int i = 0; i < 3; ++i) {
        m_samples[i]->setStyleSheet(*colours[i] ? QStringLiteral("color: %1;").arg(colourText(**colours[i]))
                                                : QString());
    }
    const QString background =
        m_props.colorBackground ? colourText(*m_props.colorBackground) : QStringLiteral("#ffffff");
    // The selector names this one frame. A bare QFrame rule would also match the sample labels
    // inside it, since QLabel derives from QFrame, and give each of them a border.
    m_preview->setStyleSheet(
        QStringLiteral("QFrame#quickHtmlPropertiesPreview { border: 1px solid #999999; background: %1; }")
            .arg(background));
}

void HTMLPropertiesSheet::selectColourRow(ColourRow row)
{
    m_matrix->button(row)->setChecked(true);
}

void HTMLPropertiesSheet::colorHasBeenSelected(const QColor& color)
{
    // checkedId() is -1 when no button is checked; that falls to the default and changes nothing.
    switch (m_matrix->checkedId()) {
    case TextRow:
        m_props.colorText = color;
        break;
    case LinkRow:
        m_props.colorLink = color;
        break;
    case VisitedLinkRow:
        m_props.colorVisitedLink = color;
        break;
    case BackgroundRow:
        m_props.colorBackground = color;
        break;
    default:
        return;
    }
    showPreview();
}

void HTMLPropertiesSheet::noColorHasBeenSelected()
{
    QV_LOG_DEBUG("noColorHasBeenSelected");
}

void HTMLPropertiesSheet::setMargin(Margin margin, int value)
{
    // Called both by the stepper's own signal and from code. From code, setMargin(Top, 30) on a
    // stepper at 10 calls setValue, whose signal re-enters here; the stepper then already shows
    // 30, so the inner call just stores it and the recursion ends.
    if (m_steppers[margin]->value() != value)
        m_steppers[margin]->setValue(value);
    std::optional<int>* fields[] = {&m_props.marginTop, &m_props.marginBottom, &m_props.marginLeft,
                                    &m_props.marginRight};
    *fields[margin] = value;
}

void HTMLPropertiesSheet::okButt()
{
    // The signal must go out before the close: the controller reuses the text it kept for this
    // sheet only while the sheet is still its current one, and the finished signal ends that.
    emit didConfirmWithObject(m_props);
    close();
}

void HTMLPropertiesSheet::cancelButt()
{
    close();
}
