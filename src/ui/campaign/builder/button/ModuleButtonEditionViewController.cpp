/*
 * Shows one builder button in a panel of Qt controls and passes what the user does there to a
 * ButtonPanelModel, which holds the button's values and writes them into the document. The flow is
 * a loop: a control calls a setter of the model, the model emits a signal, and refresh() copies
 * the model back into the controls. To keep that loop from feeding itself, controls are wired to
 * signals that only user actions emit, or are set with their signals blocked. Two editors are
 * stacked, one for a normal button and one for a share button, and the model's state picks the
 * visible one. The address fields are also compared with the model whenever the panel closes,
 * hides or must finish its pending edits.
 */
#include "ModuleButtonEditionViewController.h"

#include "core/Strings.h"
#include "html/HTMLutilsStyles.h"
#include "html/LinkTypeTag.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/builder/ColourSwatch.h"
#include "ui/campaign/builder/PanelControls.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Runs the change with the widget's signals blocked. Needed for controls such as QSpinBox, whose
// valueChanged fires for a value set by code as well as for one typed. The blocker puts back the
// earlier blocking state when it leaves scope, so nested use is harmless.
template <typename Widget> void setQuietly(Widget* widget, const std::function<void(Widget*)>& change)
{
    const QSignalBlocker blocker(widget);
    change(widget);
}

} // namespace

// The model is created in the initialiser list because both editor builders connect their controls
// to it. It is a child of the panel, so Qt deletes it with the panel.
ModuleButtonEditionViewController::ModuleButtonEditionViewController(const BuilderPanelContext& context,
                                                                     QWidget* parent)
    : BuilderEditionPanel(parent)
    , m_model(new ButtonPanelModel(context.webView, this))
    , m_linkContext{context.campaign, context.isSendA, context.store, context.navigator}
{
    setObjectName(QStringLiteral("ModuleButtonEditionViewController"));
    PanelControls::setLightBackground(this);
    QWidget* content = PanelControls::scrolledContent(this, 0);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 12, 12, 12);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("editionButtonTitle"));
    m_title->setStyleSheet(QStringLiteral("font-weight:bold;font-size:15px;"));
    layout->addWidget(m_title);
    m_editors = new QStackedWidget(content);
    // The order of insertion matters: refresh() selects the normal editor as index 0 and the share
    // editor as index 1.
    m_editors->addWidget(makeMainEditor());
    m_editors->addWidget(makeSocialEditor());
    layout->addWidget(m_editors);
    layout->addStretch(1);
    m_cancel = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_Close")), content);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, &ModuleButtonEditionViewController::closePanel);

    // These connections come after both editors are built, since refresh() and the themes handler
    // use their controls without null checks. Only opened passes true, which also loads the colour
    // picker; later changes leave the picker as the user has it.
    connect(m_model, &ButtonPanelModel::opened, this, [this] { refresh(true); });
    connect(m_model, &ButtonPanelModel::changed, this, [this] { refresh(false); });
    connect(m_model, &ButtonPanelModel::linkSettingsAsked, this, &ModuleButtonEditionViewController::openLinkSettings);
    connect(m_model, &ButtonPanelModel::themesChanged, this, [this] {
        // The themes are read again before the table is redrawn, otherwise the table would show
        // the previous list.
        m_themes->initThemes();
        m_themes->reloadData();
    });
}

// Builds the normal button's editor and wires each control to the model. Nothing is filled with
// the button's values here; that waits for refresh(), once the model has read a button.
QWidget* ModuleButtonEditionViewController::makeMainEditor()
{
    auto* editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("mainEditorView"));
    auto* form = new QFormLayout(editor);
    form->setContentsMargins(0, 6, 0, 6);

    m_text = new QLineEdit(editor);
    m_text->setObjectName(QStringLiteral("textTf"));
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ButtonText")), m_text);
    // textEdited fires for typing only, not for setText(), so the label written by refresh() does
    // not come back as an edit.
    connect(m_text, &QLineEdit::textEdited, m_model, &ButtonPanelModel::setLabel);

    auto* styles = new QWidget(editor);
    auto* stylesLayout = new QHBoxLayout(styles);
    stylesLayout->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<const char*, const char*>, 3> styleButtons{
        {{"boldFontButton", "B"}, {"italicFontButton", "I"}, {"underlinedFontButton", "U"}}};
    // The position in the array gives both the look of the toggle and its meaning: 0 is bold, 1
    // italic, 2 underline. refresh() fills the toggles in the same order.
    for (std::size_t i = 0; i < styleButtons.size(); ++i) {
        auto* toggle = new QToolButton(styles);
        toggle->setObjectName(QLatin1String(styleButtons[i].first));
        toggle->setText(QLatin1String(styleButtons[i].second));
        toggle->setCheckable(true);
        QFont font = toggle->font();
        font.setBold(i == 0);
        font.setItalic(i == 1);
        font.setUnderline(i == 2);
        toggle->setFont(font);
        stylesLayout->addWidget(toggle);
        connect(toggle, &QToolButton::clicked, m_model, [this] {
            m_model->setTextStyle(m_styles[0]->isChecked(), m_styles[1]->isChecked(), m_styles[2]->isChecked());
        });
        // The handler above reads all three entries, but it can only run on a click, by which time
        // the loop has filled them.
        m_styles[i] = toggle;
    }
    stylesLayout->addStretch(1);
    form->addRow(QString(), styles);

    m_font = new QComboBox(editor);
    m_font->setObjectName(QStringLiteral("fontSelector"));
    PanelControls::addFonts(m_font);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_Font")), m_font);
    // activated reports a choice made by the user; setCurrentIndex() in refresh() does not trigger
    // it. The other combo boxes of this editor rely on the same distinction.
    connect(m_font, &QComboBox::activated, m_model, &ButtonPanelModel::chooseFont);

    auto* sizeRow = new QWidget(editor);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    // The size has two controls over one model value: a field for a typed number and a list of
    // ready sizes. Either one calls setFontSize(), and refresh() then brings the other into line.
    m_fontSize = PanelControls::pixelField(QStringLiteral("fontSizeTf"), ButtonPanelModel::kMaxFontSize, sizeRow);
    m_fontSizes = new QComboBox(sizeRow);
    m_fontSizes->setObjectName(QStringLiteral("fontSizeSelector"));
    QList<int> sizes = HTMLutils::sizesArray();
    // The list is shown in the reverse of the order sizesArray() gives. Each entry carries its
    // size as data, so the handler and refresh() work with the size and not with its position.
    std::reverse(sizes.begin(), sizes.end());
    for (int size : sizes)
        m_fontSizes->addItem(QString::number(size), size);
    sizeLayout->addWidget(m_fontSize);
    sizeLayout->addWidget(m_fontSizes, 1);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_Size")), sizeRow);
    // valueChanged also fires when code sets the value, which is why refresh() goes through
    // setQuietly() for this field and for the width and border fields.
    connect(m_fontSize, &QSpinBox::valueChanged, m_model, &ButtonPanelModel::setFontSize);
    connect(m_fontSizes, &QComboBox::activated, m_model,
            [this](int index) { m_model->setFontSize(m_fontSizes->itemData(index).toInt()); });

    m_width = PanelControls::pixelField(QStringLiteral("buttonWidthTf"), ButtonPanelModel::kMaxWidth, editor);
    m_border = PanelControls::pixelField(QStringLiteral("borderWidthTf"), ButtonPanelModel::kMaxBorder, editor);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ButtonWidth")), m_width);
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ButtonBorder")), m_border);
    connect(m_width, &QSpinBox::valueChanged, m_model, &ButtonPanelModel::setButtonWidth);
    connect(m_border, &QSpinBox::valueChanged, m_model, &ButtonPanelModel::setBorderWidth);

    m_linkType = new QComboBox(editor);
    m_linkType->setObjectName(QStringLiteral("linkTypeSelector"));
    // Each entry stores its link code as data. The handler passes that code to the model, so the
    // order of the entries has no meaning.
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes_diff())
        m_linkType->addItem(type.caption(), type.code());
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ButtonLink")), m_linkType);
    connect(m_linkType, &QComboBox::activated, m_model,
            [this](int index) { m_model->chooseLinkKind(m_linkType->itemData(index).toInt()); });
    m_address = new QLineEdit(editor);
    m_address->setObjectName(QStringLiteral("linkUrlButton"));
    connect(m_address, &QLineEdit::textEdited, m_model, &ButtonPanelModel::setAddress);
    // Tab, Return or a click elsewhere: what the field shows is the button's link.
    connect(m_address, &QLineEdit::editingFinished, this, &ModuleButtonEditionViewController::commitFields);
    auto* settingsRow = new QWidget(editor);
    auto* settingsLayout = new QHBoxLayout(settingsRow);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    m_description = new QLabel(settingsRow);
    m_description->setObjectName(QStringLiteral("linkUserLinkTf"));
    m_settingsButton = new QPushButton(Strings::text(QStringLiteral("HtmlEditor_LinkSettings")), settingsRow);
    m_settingsButton->setObjectName(QStringLiteral("linkSettingsButton"));
    settingsLayout->addWidget(m_description, 1);
    settingsLayout->addWidget(m_settingsButton);
    // The address field and the settings row share one form row. refresh() shows one and hides the
    // other, depending on the kind of link.
    auto* addressRow = new QWidget(editor);
    auto* addressLayout = new QVBoxLayout(addressRow);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->addWidget(m_address);
    addressLayout->addWidget(settingsRow);
    form->addRow(QString(), addressRow);
    connect(m_settingsButton, &QPushButton::clicked, this, [this] {
        // Checked again on the click, so the popin opens only for a kind that has a setting.
        if (m_model->showsLinkSetting())
            openLinkSettings(m_model->linkKind());
    });
    m_follow = new QCheckBox(Strings::text(QStringLiteral("HtmlEditor_LinkFollow")), editor);
    m_follow->setObjectName(QStringLiteral("linkFollowingButton"));
    form->addRow(QString(), m_follow);
    connect(m_follow, &QCheckBox::clicked, m_model, &ButtonPanelModel::setFollowed);

    m_colourKind = new QComboBox(editor);
    m_colourKind->setObjectName(QStringLiteral("colorSelector"));
    // The order of the keys is the model's numbering of colours: 0 background, 1 border, 2 text.
    // The index of the entry is passed on as the kind, so a reordering here would recolour the
    // wrong part.
    for (const char* key : {"UcCampHtml_BackgroundButton", "UcCampHtml_BorderButton", "UcCampHtml_TextInButton"})
        m_colourKind->addItem(Strings::text(QLatin1String(key)));
    form->addRow(Strings::text(QStringLiteral("UcCampHtml_ButtonColours")), m_colourKind);
    connect(m_colourKind, &QComboBox::activated, m_model, [this](int kind) {
        m_model->chooseColourKind(kind);
        // The picker must be set here, because the refresh that follows an ordinary change does
        // not touch it. Without this line it would still show the colour of the kind chosen
        // before.
        m_picker->setColor(m_model->colour(kind));
    });
    m_picker = new ColorPicker(editor);
    m_picker->setObjectName(QStringLiteral("colorPicker"));
    m_picker->setFixedSize(360, 150);
    // The picker reports through colorHasBeenSelected() and noColorHasBeenSelected() of this panel
    // rather than through a signal.
    m_picker->setDelegate(this);
    form->addRow(m_picker);
    m_themeTable = new ThemeListView(editor);
    m_themeTable->setObjectName(QStringLiteral("themeTable"));
    m_themeTable->setMinimumHeight(150);
    m_themes = new ButtonThemeTableController(m_themeTable, m_model->themesFile(), this);
    m_themes->setDelegate(this);
    m_themes->initThemes();
    m_themes->reloadData();
    form->addRow(m_themeTable);
    m_save = new QPushButton(Strings::text(QStringLiteral("NormalButtonEdition_SaveThisStyle")), editor);
    m_save->setObjectName(QStringLiteral("colorSaveButton"));
    m_save->setToolTip(Strings::text(QStringLiteral("NormalButtonEdition_SaveThisStyle")));
    // Disabled until a refresh of a normal button takes the state from the model's
    // isSaveEnabled().
    m_save->setEnabled(false);
    form->addRow(QString(), m_save);
    connect(m_save, &QPushButton::clicked, this, &ModuleButtonEditionViewController::saveButtonTheme);
    return editor;
}

// Builds the share button's editor: its label, a choice between the web copy and an address, and
// the address field.
QWidget* ModuleButtonEditionViewController::makeSocialEditor()
{
    auto* editor = new QWidget(this);
    editor->setObjectName(QStringLiteral("socialEditorView"));
    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 6, 0, 6);
    m_socialText = new QLineEdit(editor);
    m_socialText->setObjectName(QStringLiteral("socialTextTf"));
    layout->addWidget(new QLabel(Strings::text(QStringLiteral("UcCampHtml_ButtonText")), editor));
    layout->addWidget(m_socialText);
    connect(m_socialText, &QLineEdit::textEdited, m_model, &ButtonPanelModel::setSocialText);
    m_socialMatrix = new QButtonGroup(editor);
    const std::array<std::pair<const char*, const char*>, 2> cells{
        {{"socialWebcopyCell", "UcCampHtml_ShareWebCopy"}, {"socialURLCell", "UcCampHtml_ShareAddress"}}};
    for (int i = 0; i < 2; ++i) {
        auto* cell = new QRadioButton(Strings::text(QLatin1String(cells[i].second)), editor);
        cell->setObjectName(QLatin1String(cells[i].first));
        // The id decides the meaning: 0 shares the web copy, 1 shares the address. The handler
        // below and refresh() both depend on these two numbers.
        m_socialMatrix->addButton(cell, i);
        layout->addWidget(cell);
    }
    // idClicked follows a click, so checking a cell from refresh() does not write the choice back
    // to the model.
    connect(m_socialMatrix, &QButtonGroup::idClicked, m_model, [this](int id) { m_model->setShareWebCopy(id == 0); });
    m_socialAddress = new QLineEdit(editor);
    m_socialAddress->setObjectName(QStringLiteral("socialBtnLinkUrl"));
    layout->addWidget(m_socialAddress);
    connect(m_socialAddress, &QLineEdit::textEdited, m_model, &ButtonPanelModel::setSharedAddress);
    connect(m_socialAddress, &QLineEdit::editingFinished, this, &ModuleButtonEditionViewController::commitFields);
    return editor;
}

// Only asks the model to open the button. The controls are filled later, when the model emits
// opened.
void ModuleButtonEditionViewController::editElement(const QString& elementId, bool insideContent, bool theme)
{
    (void)insideContent;
    m_model->open(elementId, theme);
}

// Writes the address of the visible editor if the model does not hold it yet. Several paths call
// this, sometimes one after another, as when a close is followed by a hide; the comparison with
// the model avoids writing an equal address again.
void ModuleButtonEditionViewController::commitFields()
{
    // Before the model is initiated the fields do not show a button's values, so writing them
    // could replace a real link with leftover or empty text.
    if (!m_model->isInitiated())
        return;
    // The share case returns early so that the normal editor's address field, which does not
    // belong to this button, is never compared or written. When the web copy is shared, the
    // address field is not a choice of the user and is left alone.
    if (m_model->interfaceState() == ButtonPanelModel::ShareButton) {
        if (!m_model->sharesWebCopy() && m_socialAddress->text() != m_model->sharedAddress())
            m_model->setSharedAddress(m_socialAddress->text());
        return;
    }
    // While a link setting is shown, refresh() stops updating the hidden address field, so its
    // text may belong to an earlier link. Without the first test that old text would replace the
    // unsubscribe or web-copy address.
    if (!m_model->showsLinkSetting() && m_address->text() != m_model->address())
        m_model->setAddress(m_address->text());
}

// Despite the signal's name, closing discards nothing: edits are already in the model, and the
// address is committed before listeners hear of the close.
void ModuleButtonEditionViewController::closePanel()
{
    commitFields();
    emit editionCancelled();
}

void ModuleButtonEditionViewController::finishPendingEdits(std::function<void()> done)
{
    // The bridge runs the page's calls in order: the link is written before what follows.
    commitFields();
    // Called directly, before this method returns, so a caller must expect its callback to run at
    // once.
    done();
}

void ModuleButtonEditionViewController::hideEvent(QHideEvent* event)
{
    // The panel closed by any way (another element chosen, the builder left).
    commitFields();
    BuilderEditionPanel::hideEvent(event);
}

void ModuleButtonEditionViewController::setSettings(const std::shared_ptr<WizardSettings>& settings)
{
    m_model->setSettings(settings);
}

// Copies the model into the controls and hides the editor that does not apply. It runs after each
// change, even while the user is typing, so text fields are set only when their text differs:
// setText() would move the cursor to the end at every key.
void ModuleButtonEditionViewController::refresh(bool picker)
{
    const bool share = m_model->interfaceState() == ButtonPanelModel::ShareButton;
    m_editors->setCurrentIndex(share ? 1 : 0);
    if (share) {
        // The type is compared without regard to case. Whatever is not "facebook" gets the Twitter
        // title.
        const QString kind = m_model->buttonType().toLower();
        m_title->setText(Strings::text(kind == u"facebook" ? QStringLiteral("UcCampHtml_FacebookButtonEdition")
                                                           : QStringLiteral("UcCampHtml_TwitterButtonEdition")));
        if (m_socialText->text() != m_model->text())
            m_socialText->setText(m_model->text());
        m_socialMatrix->button(m_model->sharesWebCopy() ? 0 : 1)->setChecked(true);
        // The field stays visible but cannot be typed in while the web copy is shared.
        m_socialAddress->setReadOnly(m_model->sharesWebCopy());
        if (m_socialAddress->text() != m_model->sharedAddress())
            m_socialAddress->setText(m_model->sharedAddress());
        // The rest concerns the normal editor only, whose controls keep their old values while a
        // share button is shown.
        return;
    }
    m_title->setText(Strings::text(QStringLiteral("UcCampHtml_ButtonEdition")));
    if (m_text->text() != m_model->text())
        m_text->setText(m_model->text());
    const std::array<bool, 3> styles{m_model->isBold(), m_model->isItalic(), m_model->isUnderlined()};
    for (std::size_t i = 0; i < styles.size(); ++i)
        m_styles[i]->setChecked(styles[i]);
    // An index of -1 means the font was not recognised; the selector is then not moved.
    if (m_model->fontIndex() >= 0)
        m_font->setCurrentIndex(m_model->fontIndex());
    // Without the blocked signals, merely opening a button would call setFontSize() and could
    // write to the document. The width and border below need the same care.
    setQuietly<QSpinBox>(m_fontSize, [this](QSpinBox* box) { box->setValue(m_model->fontSizeValue()); });
    // A size missing from the list makes findData() return -1, which leaves the list with no
    // selection while the field beside it still shows the number.
    m_fontSizes->setCurrentIndex(m_fontSizes->findData(m_model->fontSizeValue()));
    setQuietly<QSpinBox>(m_width, [this](QSpinBox* box) { box->setValue(m_model->buttonWidthValue()); });
    setQuietly<QSpinBox>(m_border, [this](QSpinBox* box) { box->setValue(m_model->borderWidthValue()); });
    // The swatches are redrawn for all three kinds, not just the chosen one, because a theme can
    // change several colours at once.
    for (int kind = 0; kind < ButtonPanelModel::kColourKinds; ++kind)
        m_colourKind->setItemIcon(kind, colourSwatchIcon(m_model->colour(kind)));
    m_colourKind->setCurrentIndex(m_model->currentColorIndex());
    if (picker) {
        m_picker->setColor(m_model->colour(m_model->currentColorIndex()));
        m_picker->enableColorTextFields();
    }
    m_save->setEnabled(m_model->isSaveEnabled());

    // With no link kind the model gives -1. If no entry carries that code, findData() also returns
    // -1, and max(0, -1) selects the first entry instead of emptying the list.
    m_linkType->setCurrentIndex(std::max(0, m_linkType->findData(m_model->linkKind())));
    const bool setting = m_model->showsLinkSetting();
    m_address->setVisible(!setting);
    // The parent is the settings row, so the description and its button appear and vanish
    // together.
    m_description->parentWidget()->setVisible(setting);
    m_description->setText(m_model->linkDescription());
    // Following can be switched only for a link with an address; the box still shows the link's
    // current state when disabled.
    m_follow->setEnabled(!setting);
    m_follow->setChecked(m_model->link().followed());
    if (!setting && m_address->text() != m_model->address())
        m_address->setText(m_model->address());
}

// Reached from the settings button and from the model's own request after a kind is chosen. The
// settings are fetched from the model at each opening, so a later setSettings() is taken into
// account. The guarded pointer covers a popin that finishes after the panel is gone.
void ModuleButtonEditionViewController::openLinkSettings(int kind)
{
    const QPointer<ModuleButtonEditionViewController> self(this);
    BuilderLinkSettings::openPopin(kind, m_linkContext, m_model->settings(), window(), [self] {
        if (self)
            self->m_model->applyLinkSetting();
    });
}

void ModuleButtonEditionViewController::colorHasBeenSelected(const QColor& color)
{
    m_model->setColour(color);
}

// An empty optional removes the colour of the chosen kind, which differs from setting some default
// colour.
void ModuleButtonEditionViewController::noColorHasBeenSelected()
{
    m_model->setColour(std::nullopt);
}

void ModuleButtonEditionViewController::didSelectButtonTheme(const ButtonTheme& theme)
{
    m_model->applyTheme(theme);
}

// Asks for confirmation first. The answer comes after this method has returned, so the callback
// keeps its own copy of the theme and a guarded pointer to the panel. Refusing only closes the
// popin.
void ModuleButtonEditionViewController::didDeleteButtonTheme(const ButtonTheme& theme)
{
    const QPointer<ModuleButtonEditionViewController> self(this);
    ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("NormalButtonEdition_RemoveButtonThemeTitle")),
        Strings::text(QStringLiteral("NormalButtonEdition_RemoveButtonThemeMessage")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_Yes")),
        Strings::text(QStringLiteral("UcCampYesNoCancelPopin_No")), QVariant(),
        [self, theme](ChoicePopinController* popin) {
            popin->close();
            if (self)
                self->m_model->deleteTheme(theme);
        },
        [](ChoicePopinController* popin) { popin->close(); }, {});
}

// Opens the name popin with a proposed name and returns; the panel is its delegate, so the saving
// happens in choseYes().
void ModuleButtonEditionViewController::saveButtonTheme()
{
    EditNamePopinController::displayWithTitle(Strings::text(QStringLiteral("UcCampSaveThemeButton_Title")),
                                              Strings::text(QStringLiteral("UcCampSaveThemeButton_Name")),
                                              Strings::text(QStringLiteral("UcCampSaveThemeButton_Save")),
                                              Strings::text(QStringLiteral("UcCampSaveThemeButton_Cancel")),
                                              m_model->defaultThemeName(), 0, this, false, window());
}

void ModuleButtonEditionViewController::choseYes(EditNamePopinController* popin)
{
    m_model->saveTheme(popin->trimmedValue());
}

// Nothing to undo: no theme is stored before choseYes().
void ModuleButtonEditionViewController::choseNo(EditNamePopinController* popin)
{
    (void)popin;
}
