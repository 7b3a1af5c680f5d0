/*
 * Lays out the colour panel's widgets and ties them to ColourThemePanelModel, which holds the
 * state. Clicks and picked colours go to the model, and its changed signal brings refresh, which
 * sets the widgets again from it. The second constructor ties the panel to a web view: colours are
 * read from the view's settings into m_colours, edited through the model and written back on
 * settingsEdited. reload follows the document, and reads the settings again only when the document
 * is new.
 */
#include "ModuleColorView.h"

#include "BuilderPanelRegistry.h"
#include "ColourSwatch.h"
#include "LiveThemeColourDocument.h"
#include "ThemeColourSettings.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "graphics/ModuleColorUtils.h"
#include "ui/screen/popins/ThreeChoicesPopinController.h"
#include "ui/web/BuilderDocumentOperations.h"
#include "ui/web/BuilderWebView.h"
#include "ui/widgets/colour/ModuleThemeCell.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The parent owns the label, so callers only have to place it in a layout.
QLabel* title(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(Strings::text(key), parent);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorSystem::greyColor());
    label->setPalette(palette);
    return label;
}

// The question itself isn't used: each one gets the same wording. The answer callback is copied
// into the three handlers, and the button pressed decides which value it receives.
void openOverMainWindow(ColourThemePanelModel::EraseQuestion, ModuleColorView::Answer answer)
{
    ThreeChoicesPopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampHtml_ValidateThemePopinTitle")),
        Strings::text(QStringLiteral("UcCampHtml_ValidateApplyThemeMessage")),
        Strings::text(QStringLiteral("UcCampHtml_ValidateThemePopinCrush")),
        Strings::text(QStringLiteral("UcCampHtml_ValidateThemePopinNoCrush")),
        Strings::text(QStringLiteral("UcCampHtml_ValidateThemePopinCancel")), QVariant(),
        [answer](ThreeChoicesPopinController*) { answer(ColourThemePanelModel::Erase); },
        [answer](ThreeChoicesPopinController*) { answer(ColourThemePanelModel::DoNotErase); },
        [answer](ThreeChoicesPopinController*) { answer(ColourThemePanelModel::Cancel); });
}

} // namespace

// Builds the widgets and connections shared by both constructors. The model has no settings,
// document or themes yet, and the default opener is set so that an erase question can be shown
// from the start.
ModuleColorView::ModuleColorView(QWidget* parent)
    : QWidget(parent)
    , m_model(new ColourThemePanelModel(this))
    , m_elementSelector(new QComboBox(this))
    , m_picker(new ColorPicker(this))
    , m_themeList(new ThemeListView(this))
    , m_undoButton(new QPushButton(Strings::text(QStringLiteral("UcCampHtml_UndoColours")), this))
    , m_opener(&openOverMainWindow)
{
    setObjectName(QStringLiteral("ModuleColorView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(244, 244, 244));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    auto* styles = new QHBoxLayout;
    // Styles count from 1 and the array from 0: style 3 is kept in m_styleButtons[2].
    for (int style = 1; style <= 3; ++style) {
        auto* button = new QPushButton(Strings::text(QStringLiteral("UcCampHtml_ThemeStyle")).arg(style), this);
        button->setObjectName(QStringLiteral("ThemeStyle%1").arg(style));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // A click toggles the checkable button by itself, and refresh then sets it from the model.
        // Listening to clicked matters: setChecked doesn't emit it, so refresh never comes back
        // here as a style change.
        connect(button, &QPushButton::clicked, this, [this, style] { m_model->styleChanged(style); });
        m_styleButtons[style - 1] = button;
        styles->addWidget(button);
    }
    styles->addStretch(1);
    m_undoButton->setObjectName(QStringLiteral("UndoColours"));
    m_undoButton->setToolTip(Strings::text(QStringLiteral("UcCampHtml_UndoColoursHelp")));
    m_undoButton->setCursor(Qt::PointingHandCursor);
    // Disabled until the model reports through undoAvailable that there is something to take back.
    m_undoButton->setEnabled(false);
    connect(m_undoButton, &QPushButton::clicked, m_model, &ColourThemePanelModel::undo);
    connect(m_model, &ColourThemePanelModel::undoAvailable, m_undoButton, &QPushButton::setEnabled);
    auto* undoKey = new QShortcut(QKeySequence::Undo, this);
    // Limits the shortcut to a focus inside this panel, so that undo keeps its own meaning in the
    // window's other widgets.
    undoKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undoKey, &QShortcut::activated, m_model, &ColourThemePanelModel::undo);
    styles->addWidget(m_undoButton);
    layout->addLayout(styles);
    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(title(QStringLiteral("UcCampHtml_ColorsTitle"), this));
    m_elementSelector->setObjectName(QStringLiteral("ColourKindSelector"));
    // Items are added in kind order, so the selector's index is the colour kind; refresh and
    // selectedElement rely on it.
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind)
        m_elementSelector->addItem(ModuleColorUtils::labelForColorAtIndex(kind));
    // activated is emitted for the user's choice only, so the setCurrentIndex in refresh doesn't
    // reach the model as a selection.
    connect(m_elementSelector, &QComboBox::activated, m_model, &ColourThemePanelModel::selectedElement);
    selectorRow->addWidget(m_elementSelector, 1);
    layout->addLayout(selectorRow);
    m_picker->setFixedSize(360, 150);
    m_picker->setDelegate(this);
    layout->addWidget(m_picker);
    layout->addWidget(title(QStringLiteral("UcCampHtml_ThemesTitle"), this));
    m_themeList->setObjectName(QStringLiteral("ColourThemeList"));
    m_themeList->setMinimumHeight(8 * 25);
    layout->addWidget(m_themeList, 1);

    connect(m_themeList, &ThemeListView::rowClicked, m_model, &ColourThemePanelModel::shouldSelectRow);
    connect(m_model, &ColourThemePanelModel::pickerColourChanged, this, [this](const QColor& colour) {
        m_picker->setColor(colour);
        m_picker->enableColorTextFields();
    });
    connect(m_model, &ColourThemePanelModel::changed, this, &ModuleColorView::refresh);
    connect(m_model, &ColourThemePanelModel::askErase, this, [this](ColourThemePanelModel::EraseQuestion question) {
        if (m_opener)
            m_opener(question, [this, question](ColourThemePanelModel::EraseAnswer answer) {
                m_model->answer(question, answer);
            });
    });
}

ModuleColorView::ModuleColorView(const BuilderPanelContext& context, QWidget* parent)
    : ModuleColorView(parent)
{
    m_view = context.webView;
    m_model->setThemes(ModuleColorUtils::colorAllThemes());
    // The model works on m_colours through its address, which is why reload assigns new values
    // into the same object.
    m_model->setSettings(&m_colours);
    // Without a web view the panel keeps its themes and colours but has no live document, and
    // reload returns at once.
    if (!m_view)
        return;
    m_live = new LiveThemeColourDocument(m_view, this);
    m_model->setDocument(m_live);
    connect(m_view, &BuilderWebView::documentLoaded, this, [this] { reload(true); });
    // The user's changes go into the screen's settings, which the campaign saves.
    connect(m_model, &ColourThemePanelModel::settingsEdited, this, [this] {
        // Checked at each edit, since the view may be gone or have no settings by then.
        if (m_view && m_view->settings())
            ThemeColourSettings::write(m_colours, *m_view->settings());
    });
    // A module the person adds is one step of the same undo: deleting it takes back the
    // module and the colours it came with.
    if (BuilderDocumentOperations* operations = context.operations) {
        // The undo step may run after the operations object is gone; it then does nothing.
        const QPointer<BuilderDocumentOperations> made(operations);
        connect(operations, &BuilderDocumentOperations::moduleMade, m_model, [this, made](const QString& moduleId) {
            m_model->recordDocumentChange([made, moduleId] {
                if (made)
                    made->deleteModule(moduleId);
            });
        });
    }
    // A document loaded before the panel was made won't announce itself again, so it is read now.
    if (m_view->isLoaded())
        reload(true);
}

void ModuleColorView::reload(bool newDocument)
{
    if (!m_view || !m_live)
        return;
    // The recorded steps belong to the former document and must not be applied to the new one.
    if (newDocument)
        m_model->clearUndo();
    // When the panel is merely shown again, m_colours is kept: the user's edits are already in it.
    if (const std::shared_ptr<WizardSettings>& settings = m_view->settings(); settings && newDocument)
        m_colours = ThemeColourSettings::read(*settings);
    m_model->refreshValues();
    // Other panels mark the colours they set: the markers are read again.
    m_live->refresh();
}

void ModuleColorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Other panels may have changed the document while this one was hidden. Passing false keeps
    // the undo history.
    reload(false);
}

void ModuleColorView::refresh()
{
    for (int style = 1; style <= 3; ++style) {
        m_styleButtons[style - 1]->setChecked(m_model->styleButtonStates()[style - 1]);
        // The model names one disabled style at a time, so at most one of the three buttons is
        // greyed.
        m_styleButtons[style - 1]->setEnabled(style != m_model->disabledStyle());
    }
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind)
        m_elementSelector->setItemIcon(kind, colourSwatchIcon(m_model->selectorColour(kind)));
    m_elementSelector->setCurrentIndex(m_model->currentElementIndex());
    QList<ThemeListView::Row> rows;
    for (const WizardTheme& theme : m_model->themes())
        rows.append({theme.themeName, theme.colorsArray});
    // The rows go in before the selected index, which refers to the new list, and the cells are
    // named only after the reload.
    m_themeList->setRows(rows);
    m_themeList->setSelectedIndex(m_model->selectedThemeIndex());
    m_themeList->reloadData();
    for (int row = 0; row < m_themeList->rowCount(); ++row) {
        if (QWidget* cell = m_themeList->cellAt(row))
            cell->setObjectName(QStringLiteral("colourThemeRow%1").arg(row));
    }
}

void ModuleColorView::colorHasBeenSelected(const QColor& color)
{
    // Nothing is set on the widgets here: the model decides, and its signals bring the result back
    // to the panel.
    m_model->colorHasBeenSelected(color);
}

void ModuleColorView::noColorHasBeenSelected()
{
    m_model->noColorHasBeenSelected();
}
