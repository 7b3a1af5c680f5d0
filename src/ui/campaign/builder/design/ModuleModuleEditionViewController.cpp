/*
 * Builds the panel's widgets once, in the constructor, and keeps them in step with a
 * ModuleSettingsModel that holds the values. An edit goes from a widget straight to a model
 * setter, or through the two colour delegate methods; the model stores it, signals back, and
 * refresh copies the model's state into the widgets. editElement has to name a module first, since
 * the model sends its stored id with its reads and writes.
 */
#include "ModuleModuleEditionViewController.h"

#include "core/Strings.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/builder/ColourSwatch.h"
#include "ui/campaign/builder/PanelControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

ModuleModuleEditionViewController::ModuleModuleEditionViewController(const BuilderPanelContext& context,
                                                                     QWidget* parent)
    : BuilderEditionPanel(parent)
    , m_model(new ModuleSettingsModel(context.webView, this))
{
    setObjectName(QStringLiteral("ModuleModuleEditionViewController"));
    PanelControls::setLightBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(Strings::text(QStringLiteral("UcCampHtml_ModuleEdition")), this);
    title->setObjectName(QStringLiteral("moduleEditiontitle"));
    title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:15px;"));
    layout->addWidget(title);

    auto* form = new QFormLayout;
    // The fields take their maximum from the constants the model's setters clamp to, so both sides
    // share one set of limits.
    m_padding = PanelControls::pixelField(QStringLiteral("paddingTf"), ModuleSettingsModel::kMaxPadding, this);
    m_border = PanelControls::pixelField(QStringLiteral("borderTf"), ModuleSettingsModel::kMaxBorder, this);
    m_lineSpacing =
        PanelControls::pixelField(QStringLiteral("lineSpacingTf"), ModuleSettingsModel::kMaxLineSpacing, this);
    m_lineSpacing->setToolTip(Strings::text(QStringLiteral("UcCampHtml_LineHeightMessage")));
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ModulePadding")), m_padding);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ModuleBorder")), m_border);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_LineHeight")), m_lineSpacing);
    layout->addLayout(form);
    // valueChanged also fires for values set by code, which is why refresh has to block these
    // three boxes.
    connect(m_padding, &QSpinBox::valueChanged, m_model, &ModuleSettingsModel::setPadding);
    connect(m_border, &QSpinBox::valueChanged, m_model, &ModuleSettingsModel::setBorder);
    connect(m_lineSpacing, &QSpinBox::valueChanged, m_model, &ModuleSettingsModel::setLineSpacing);

    m_mobile = new QCheckBox(Strings::text(QStringLiteral("UcCampHtml_HideOnMobile")), this);
    m_mobile->setObjectName(QStringLiteral("mobileVisibilityButt"));
    layout->addWidget(m_mobile);
    // clicked is not emitted by setChecked, so refresh can set the box without writing to the
    // document.
    connect(m_mobile, &QCheckBox::clicked, m_model, &ModuleSettingsModel::setHideMobile);

    auto* pickerLabel = new QLabel(Strings::text(QStringLiteral("UcCampHtml_ModuleColours")), this);
    pickerLabel->setObjectName(QStringLiteral("pickerLabel"));
    layout->addWidget(pickerLabel);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("colorElementSelector"));
    // The order of the entries is their key: index 0 is Background and index 1 is Border, and
    // chooseElement receives the index as it is. A change here has to be matched in the enum and
    // in the icon loop of refresh.
    m_selector->addItem(Strings::text(QStringLiteral("UcCampHtml_BackgroundModule")));
    m_selector->addItem(Strings::text(QStringLiteral("UcCampHtml_BorderModule")));
    layout->addWidget(m_selector);
    // activated reports the user's choice only; the setCurrentIndex in refresh does not trigger
    // it.
    connect(m_selector, &QComboBox::activated, m_model, &ModuleSettingsModel::chooseElement);
    m_picker = new ColorPicker(this);
    m_picker->setObjectName(QStringLiteral("colorPicker"));
    m_picker->setFixedSize(360, 150);
    m_picker->setDelegate(this);
    layout->addWidget(m_picker);
    layout->addStretch(1);

    m_cancel = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_Close")), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    // The signal goes out before the id is cleared, so a directly connected slot can still ask the
    // model which module was being edited.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        emit editionCancelled();
        m_model->setModuleId(QString());
    });

    connect(m_model, &ModuleSettingsModel::loaded, this, &ModuleModuleEditionViewController::refresh);
    connect(m_model, &ModuleSettingsModel::changed, this, &ModuleModuleEditionViewController::refresh);
}

void ModuleModuleEditionViewController::editElement(const QString& elementId, bool insideContent, bool theme)
{
    (void)insideContent, (void)theme;
    // The id comes first because the read sends whichever id the model holds at that moment. The
    // widgets fill in later, when loaded runs refresh.
    m_model->setModuleId(elementId);
    m_model->setOriginalValues();
}

void ModuleModuleEditionViewController::refresh()
{
    const std::array<std::pair<QSpinBox*, int>, 3> values{{{m_padding, m_model->paddingValue()},
                                                           {m_border, m_model->borderValue()},
                                                           {m_lineSpacing, m_model->lineSpacingValue()}}};
    for (const auto& [box, value] : values) {
        // Without the blocker, showing a padding of 12 after one of 5 would emit valueChanged and
        // call setPadding(12), which writes the value back to the document and lays it out again.
        const QSignalBlocker blocker(box);
        box->setValue(value);
    }
    m_mobile->setChecked(m_model->isHiddenOnMobile());
    for (int kind = 0; kind < 2; ++kind)
        m_selector->setItemIcon(kind, colourSwatchIcon(m_model->swatch(kind)));
    m_selector->setCurrentIndex(m_model->currentElementIndex());
    m_picker->setColor(m_model->pickerColour());
    m_picker->enableColorTextFields();
}

void ModuleModuleEditionViewController::colorHasBeenSelected(const QColor& color)
{
    m_model->applyColour(color);
}

void ModuleModuleEditionViewController::noColorHasBeenSelected()
{
    // With no colour the model sends an empty text for the chosen kind, and still marks that kind
    // as custom.
    m_model->applyColour(std::nullopt);
}
