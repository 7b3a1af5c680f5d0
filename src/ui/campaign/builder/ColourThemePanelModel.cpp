#include "ColourThemePanelModel.h"

#include "core/Log.h"
#include "graphics/ColorHex.h"
#include "html/ThemeDocumentColours.h"

ColourThemePanelModel::ColourThemePanelModel(QObject* parent)
    : QObject(parent)
{
}

ColourThemePanelModel::Step::Step(ColourThemePanelModel& model)
    : m_model(model)
{
    if (m_model.m_stepDepth++ == 0 && m_model.m_settings) {
        m_model.m_stepStart = {*m_model.m_settings, m_model.m_selectedThemeIndex, {}};
        m_model.m_stepTouched = false;
    }
}

ColourThemePanelModel::Step::~Step()
{
    if (--m_model.m_stepDepth > 0 || !m_model.m_stepTouched)
        return;
    m_model.m_stepTouched = false;
    emit m_model.settingsEdited();
    emit m_model.undoAvailable(true);
}

void ColourThemePanelModel::touch()
{
    if (m_stepDepth == 0 || m_stepTouched)
        return;
    m_stepTouched = true;
    m_undo.append(m_stepStart);
    if (m_document)
        m_document->keepForUndo();
}

void ColourThemePanelModel::setDocument(ThemeColourDocument* document)
{
    m_document = document;
    clearUndo();
}

void ColourThemePanelModel::clearUndo()
{
    if (m_undo.isEmpty())
        return;
    m_undo.clear();
    emit undoAvailable(false);
}

bool ColourThemePanelModel::undo()
{
    if (m_undo.isEmpty() || !m_settings)
        return false;
    const UndoStep step = m_undo.takeLast();
    if (step.takeBack) {
        step.takeBack();
        emit undoAvailable(!m_undo.isEmpty());
        return true;
    }
    *m_settings = step.colours;
    m_selectedThemeIndex = step.selectedThemeIndex;
    m_styleButtons = {m_settings->styleTheme1, m_settings->styleTheme2, m_settings->styleTheme3};
    m_disabledStyle = m_settings->style();
    if (m_document)
        m_document->undoStep();
    emit pickerColourChanged(m_settings->colorAtIndex(m_currentElementIndex));
    emit settingsEdited();
    emit undoAvailable(!m_undo.isEmpty());
    emit changed();
    return true;
}

void ColourThemePanelModel::recordDocumentChange(std::function<void()> takeBack)
{
    if (!takeBack)
        return;
    UndoStep step;
    step.takeBack = std::move(takeBack);
    m_undo.append(std::move(step));
    emit undoAvailable(true);
}

QColor ColourThemePanelModel::selectorColour(int kind) const
{
    if (!m_settings)
        return {};
    if (m_settings->customValueAtIndex(kind))
        return ColorHex::colorWithHex(m_settings->valueAtIndex(kind));
    return m_settings->colorAtIndex(kind);
}

void ColourThemePanelModel::refreshValues()
{
    if (!m_settings)
        return;
    m_styleButtons = {m_settings->styleTheme1, m_settings->styleTheme2, m_settings->styleTheme3};
    m_disabledStyle = m_settings->style();
    m_selectedThemeIndex = m_settings->themeID < 0 ? 0 : int(m_settings->themeID - 1);
    emit pickerColourChanged(m_settings->colorAtIndex(m_currentElementIndex));
    emit changed();
}

bool ColourThemePanelModel::shouldSelectRow(int row)
{
    if (row < 0 || row >= m_themes.size() || !m_settings || !m_document)
        return false;
    const Step step(*this);
    if (!m_document->isDocumentCustomed()) {
        chooseThemeAtIndex(row, true, WizardTheme::ReplaceAll);
        return true;
    }
    m_pendingThemeRow = row;
    emit askErase(ForTheme);
    return false;
}

void ColourThemePanelModel::chooseThemeAtIndex(int row, bool erase, qint64 kind)
{
    if (row < 0 || row >= m_themes.size() || !m_settings)
        return;
    const Step step(*this);
    WizardTheme& theme = m_themes[row];
    theme.kind = kind;
    selectTheme(theme, erase);
    m_selectedThemeIndex = row;
    emit changed();
}

void ColourThemePanelModel::selectTheme(WizardTheme& theme, bool erase)
{
    touch();
    m_settings->themeID = theme.themeId;
    m_settings->loadTheme(theme, m_settings->style());
    m_settings->keepTextReadable(theme);
    applyThemeToDocument(erase);
    emit pickerColourChanged(m_settings->colorAtIndex(m_currentElementIndex));
}

void ColourThemePanelModel::paintKind(const QColor& colour, int kind, bool erase)
{
    if (m_document)
        m_document->applyColor(WizardThemeColours::htmlValueForColor(colour), kind, erase);
}

void ColourThemePanelModel::applyThemeToDocument(bool erase)
{
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind) {
        // A kind without colour removes the property rather than painting black.
        const bool none = m_settings->valueAtIndex(kind).isEmpty();
        paintKind(none ? QColor() : m_settings->colorAtIndex(kind), kind, erase);
    }
    if (erase && m_document) {
        for (int kind = 0; kind < WizardTheme::KindCount; ++kind)
            m_document->applyCustom(false, kind);
    }
    // Colours kept by hand, or left by an older theme, may now be those of their background.
    if (m_document)
        m_document->keepTextsReadable();
}

WizardTheme* ColourThemePanelModel::themeWithId(qint64 id)
{
    for (WizardTheme& theme : m_themes) {
        if (theme.themeId == id) {
            QV_LOG_DEBUG("Theme <%1>(%2) selected", theme.themeName, theme.themeId);
            return &theme;
        }
    }
    QV_LOG_ERROR("ModuleColorView themeWithId :%1 ! THEME NOT FOUND !", id);
    return nullptr;
}

void ColourThemePanelModel::styleChanged(int style)
{
    if (!m_settings || style < 1 || style > 3 || m_settings->style() == style)
        return;
    const Step step(*this);
    m_styleButtons = {style == 1, style == 2, style == 3};
    if (m_document && m_document->isDocumentCustomed()) {
        emit changed();
        emit askErase(ForStyle);
        return;
    }
    applyPendingStyle(true, -1, false);
}

void ColourThemePanelModel::applyPendingStyle(bool erase, qint64 kind, bool keepMarkers)
{
    touch();
    m_settings->styleTheme1 = m_styleButtons[0];
    m_settings->styleTheme2 = m_styleButtons[1];
    m_settings->styleTheme3 = m_styleButtons[2];
    m_disabledStyle = m_settings->style();
    if (kind >= 0) {
        for (int k = 0; k < WizardTheme::KindCount; ++k)
            m_settings->setCustom(keepMarkers && m_document && m_document->indexIsCustom(k), k);
    }
    // Without a theme of that identifier no theme colours are invented: the style is kept.
    if (WizardTheme* theme = themeWithId(m_settings->themeID)) {
        if (kind >= 0)
            theme->kind = kind;
        selectTheme(*theme, erase);
    }
    emit changed();
}

void ColourThemePanelModel::answer(EraseQuestion question, EraseAnswer answer)
{
    if (!m_settings)
        return;
    const Step step(*this);
    if (question == ForTheme) {
        if (answer == DoNotErase)
            chooseThemeAtIndex(m_pendingThemeRow, false, WizardTheme::KeepCustom);
        else if (answer == Erase)
            chooseThemeAtIndex(m_pendingThemeRow, true, WizardTheme::ReplaceAll);
        return;
    }
    switch (answer) {
    case Cancel:
        m_styleButtons = {m_settings->styleTheme1, m_settings->styleTheme2, m_settings->styleTheme3};
        m_disabledStyle = m_settings->style();
        emit changed();
        break;
    case DoNotErase:
        applyPendingStyle(false, WizardTheme::KeepCustom, true);
        break;
    case Erase:
        applyPendingStyle(true, WizardTheme::ReplaceAll, false);
        break;
    }
}

void ColourThemePanelModel::selectedElement(int kind)
{
    if (!m_settings || kind < 0 || kind >= WizardTheme::KindCount)
        return;
    const Step step(*this);
    m_currentElementIndex = kind;
    if (m_settings->valueAtIndex(kind).isEmpty()) {
        emit pickerColourChanged(QColor());
        noColorHasBeenSelected();
        return;
    }
    const QColor colour = m_settings->colorAtIndex(kind);
    emit pickerColourChanged(colour);
    colorHasBeenSelected(colour);
}

void ColourThemePanelModel::colorHasBeenSelected(const QColor& colour)
{
    if (!m_settings)
        return;
    const Step step(*this);
    touch();
    paintKind(colour, m_currentElementIndex, true);
    if (m_document)
        m_document->applyCustom(true, m_currentElementIndex);
    m_settings->setColor(colour, m_currentElementIndex);
    m_settings->setCustom(true, m_currentElementIndex);
    emit changed();
}

void ColourThemePanelModel::noColorHasBeenSelected()
{
    colorHasBeenSelected(QColor());
}
