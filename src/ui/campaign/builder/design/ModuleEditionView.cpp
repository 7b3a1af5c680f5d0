/*
 * Builds the form of the global settings and ties it to a GlobalSettingsModel, which holds the
 * values. User actions call the model's setters; the model answers with valuesChanged, and
 * refresh() copies its state back into the widgets. Signals of the web view reload the model when
 * a document is loaded or its exterior space is read. The order of the tables and menu entries
 * must match the model's fields and keys, since indexes are passed across unchanged.
 */
#include "ModuleEditionView.h"

#include "core/Strings.h"
#include "html/HTMLutilsStyles.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/builder/PanelControls.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Both tables follow the order of GlobalSettingsModel::Field, as the constructor casts their index
// to a Field.
constexpr std::array<const char*, GlobalSettingsModel::kFieldCount> kFieldKeys{
    "UcCampHtml_GlobalWidth",         "UcCampHtml_ModuleSpacing", "UcCampHtml_ExteriorSpacing",
    "UcCampHtml_MainContainerBorder", "UcCampHtml_ModulesBorder", "UcCampHtml_LineHeight"};
constexpr std::array<const char*, GlobalSettingsModel::kFieldCount> kFieldNames{
    "globalWidthTf",         "moduleSpacingTf", "exteriorSpacingTf",
    "mainContainerBorderTf", "moduleBorderTf",  "lineSpacingTf"};

// Entries are added in the order of targetKeys(), so the index of an entry is the target key the
// model expects.
QComboBox* targetSelector(const QString& name, QWidget* parent)
{
    auto* selector = new QComboBox(parent);
    selector->setObjectName(name);
    for (const QString& key : GlobalSettingsModel::targetKeys())
        selector->addItem(Strings::text(key));
    return selector;
}

} // namespace

ModuleEditionView::ModuleEditionView(const BuilderPanelContext& context, QWidget* parent)
    : QWidget(parent)
    , m_model(new GlobalSettingsModel(context.webView, this))
{
    setObjectName(QStringLiteral("ModuleEditionView"));
    PanelControls::setLightBackground(this);
    QWidget* content = PanelControls::scrolledContent(this, 6);
    auto* form = new QFormLayout(content);
    form->setContentsMargins(12, 6, 12, 6);
    form->setLabelAlignment(Qt::AlignLeft);

    m_responsive = new QCheckBox(Strings::text(QStringLiteral("UcCampHtml_Responsive")), content);
    m_responsive->setObjectName(QStringLiteral("responsiveSwitchButt"));
    form->addRow(m_responsive);
    // clicked comes from the user and not from setChecked(), so a refresh does not call the model
    // back.
    connect(m_responsive, &QCheckBox::clicked, m_model, &GlobalSettingsModel::setResponsive);

    auto* alignRow = new QWidget(content);
    auto* alignLayout = new QHBoxLayout(alignRow);
    alignLayout->setContentsMargins(0, 0, 0, 0);
    m_align = new QButtonGroup(this);
    const std::array<const char*, 2> alignKeys{"UcCampHtml_AlignLeft", "UcCampHtml_AlignCenter"};
    for (int column = 0; column < 2; ++column) {
        auto* cell = new QRadioButton(Strings::text(QLatin1String(alignKeys[column])), alignRow);
        cell->setObjectName(QStringLiteral("alignMatrix%1").arg(column));
        // The column is the button's id: 0 for left, 1 for centre. refresh() finds the button by
        // the same id.
        m_align->addButton(cell, column);
        alignLayout->addWidget(cell);
    }
    form->addRow(alignRow);
    connect(m_align, &QButtonGroup::idClicked, m_model,
            [this](int column) { m_model->setAlignmentCentered(column == 1); });

    for (int index = 0; index < GlobalSettingsModel::kFieldCount; ++index) {
        const auto field = GlobalSettingsModel::Field(index);
        QSpinBox* box =
            PanelControls::pixelField(QLatin1String(kFieldNames[index]), GlobalSettingsModel::maximum(field), content);
        // Unlike clicked or activated, valueChanged also fires when the code sets the value, which
        // is why refresh() blocks the boxes' signals.
        connect(box, &QSpinBox::valueChanged, m_model, [this, field](int value) { m_model->setValue(field, value); });
        form->addRow(Strings::text(QLatin1String(kFieldKeys[index])), box);
        m_fields[index] = box;
    }
    m_fields[GlobalSettingsModel::LineSpacing]->setToolTip(
        Strings::text(QStringLiteral("UcCampHtml_LineHeightMessage")));

    m_fontTarget = targetSelector(QStringLiteral("fontTargetSelector"), content);
    m_fontValue = new QComboBox(content);
    m_fontValue->setObjectName(QStringLiteral("fontValueSelector"));
    // The blank entry takes index 0, the key for no value, so the first font has key 1. This holds
    // as long as addFonts() adds the fonts in the order of fontsArray().
    m_fontValue->addItem(QStringLiteral(" "));
    PanelControls::addFonts(m_fontValue);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_Font")), m_fontTarget);
    form->addRow(QString(), m_fontValue);
    connect(m_fontTarget, &QComboBox::activated, m_model, &GlobalSettingsModel::chooseFontTarget);
    connect(m_fontValue, &QComboBox::activated, m_model, &GlobalSettingsModel::chooseFontValue);

    m_sizeTarget = targetSelector(QStringLiteral("sizeTargetSelector"), content);
    m_sizeValue = new QComboBox(content);
    m_sizeValue->setObjectName(QStringLiteral("sizeValueSelector"));
    m_sizeValue->addItem(QStringLiteral(" "));
    // Same rule as for the fonts: the size at position 0 of the list is entry 1 of the menu.
    for (int size : HTMLutils::sizesArray())
        m_sizeValue->addItem(QString::number(size));
    m_sizeField = new QLineEdit(content);
    m_sizeField->setObjectName(QStringLiteral("sizeValueTf"));
    m_sizeField->setMaxLength(2);
    m_sizeField->setValidator(new QIntValidator(0, GlobalSettingsModel::kMaximumTypedSize, m_sizeField));
    auto* sizeRow = new QWidget(content);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(m_sizeValue, 1);
    sizeLayout->addWidget(m_sizeField);
    m_sizeField->setFixedWidth(44);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_Size")), m_sizeTarget);
    form->addRow(QString(), sizeRow);
    connect(m_sizeTarget, &QComboBox::activated, m_model, &GlobalSettingsModel::chooseSizeTarget);
    connect(m_sizeValue, &QComboBox::activated, m_model, &GlobalSettingsModel::chooseSizeValue);
    // textEdited fires at each edit by the user but not on setText(), so the size is applied while
    // it is typed and refresh() may rewrite the field without a loop.
    connect(m_sizeField, &QLineEdit::textEdited, m_model, &GlobalSettingsModel::setTypedSize);

    connect(m_model, &GlobalSettingsModel::valuesChanged, this, &ModuleEditionView::refresh);
    // Copies the callback out of the context, which is a reference and may be gone when the signal
    // comes. It may be empty, hence the test.
    connect(m_model, &GlobalSettingsModel::responsiveAsked, this, [responsive = context.responsiveAsked](bool on) {
        if (responsive)
            responsive(on);
    });
    if (BuilderWebView* view = context.webView) {
        // With the view as the receiver, Qt drops this connection when the view is destroyed, so
        // the lambda does not run with a dangling pointer.
        connect(m_model, &GlobalSettingsModel::hoversNeedRefresh, view,
                [view] { view->bridge().call(QStringLiteral("builderRefreshHovers"), {}); });
        connect(view, &BuilderWebView::documentLoaded, m_model, &GlobalSettingsModel::setOriginalValues);
        connect(view, &BuilderWebView::exteriorSpaceRead, m_model, &GlobalSettingsModel::setExteriorSpace);
    }
    // Comes last: it emits valuesChanged, and refresh() needs the connection above and all the
    // widgets to exist.
    m_model->setOriginalValues();
}

void ModuleEditionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Both target menus go back to 0 whenever the panel shows, then the values are read again, as
    // the settings may have changed while it was hidden.
    m_model->panelDidAppear();
    m_model->setOriginalValues();
}

void ModuleEditionView::refresh()
{
    for (int index = 0; index < GlobalSettingsModel::kFieldCount; ++index) {
        // Without the blocker, setValue() would reach the model as if the user had changed the
        // field, and showing a loaded value would write it to the page and schedule a layout.
        const QSignalBlocker blocker(m_fields[index]);
        m_fields[index]->setValue(m_model->value(GlobalSettingsModel::Field(index)));
    }
    {
        const QSignalBlocker blocker(m_responsive);
        m_responsive->setChecked(m_model->isResponsive());
    }
    // The button group is exclusive, so checking one button unchecks the other.
    m_align->button(m_model->isCentred() ? 1 : 0)->setChecked(true);
    m_fontTarget->setCurrentIndex(m_model->fontTarget());
    m_fontValue->setCurrentIndex(m_model->fontValueKey());
    m_fontValue->setEnabled(m_model->valueMenusEnabled());
    m_sizeTarget->setCurrentIndex(m_model->sizeTarget());
    // A key of -1, for a typed size that is not in the list, leaves the menu with no entry
    // selected.
    m_sizeValue->setCurrentIndex(m_model->sizeValueKey());
    m_sizeValue->setEnabled(m_model->sizeMenusEnabled());
    m_sizeField->setEnabled(m_model->sizeMenusEnabled());
    // setText() moves the cursor to the end, so the field is left alone while it already shows the
    // model's text. Typing "07" gives "7" in the model, and the field is then rewritten.
    if (m_sizeField->text() != m_model->sizeText())
        m_sizeField->setText(m_model->sizeText());
}
