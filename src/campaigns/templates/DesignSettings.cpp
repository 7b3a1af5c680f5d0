/*
 * Fills design rows from the builder's JSON properties and carries design columns from one row to
 * another. The properties hold their values as text, and small converters turn each into a flag, a
 * number or a colour before it goes into its column by name. Copying also goes by column name, so
 * the two rows need neither the same columns nor the same column order.
 */
#include "DesignSettings.h"

#include "core/StringAdditions.h"
#include "html/HTMLManagerEditor.h"
#include "storage/BaseEntity.h"

namespace DesignSettings {

const std::optional<JsonWizardProperties>& defaultProperties()
{
    // Every new design row starts from these, rows loaded from a database included:
    // the resource is read once.
    static const std::optional<JsonWizardProperties> properties = HTMLManager::getDefaultBlocksmithSettings();
    // A failed read is kept as well: the static is set once, so an empty result stays until the
    // program ends.
    return properties;
}

void applyWizardProperties(BaseEntity& row, const std::optional<JsonWizardProperties>& properties)
{
    // Stands in when there are no properties, so the same assignments below serve both cases. It
    // is a named local because p refers to it until the end.
    const JsonWizardProperties empty;
    const JsonWizardProperties& p = properties ? *properties : empty;
    const JsonTheme& theme = p.theme;
    const auto flag = [](const QString& text) { return QVariant(text == u"true"); };
    const auto number = [](const QString& text) { return QVariant(StringAdditions::leadingInteger(text)); };
    // Any text counts, so even "false" gives true here, unlike with flag.
    const auto present = [](const QString& text) { return QVariant(!text.isEmpty()); };
    // A null text makes the colour absent, while an empty text that is not null is stored as text.
    const auto colour = [](const QString& text) { return text.isNull() ? QVariant() : QVariant(text); };

    row.setValue(QStringLiteral("ResponsiveActivated"), flag(p.responsiveActivated));
    row.setValue(QStringLiteral("AlignCenter"), flag(p.alignCenter));
    row.setValue(QStringLiteral("DeskWidth"), number(p.deskWidth));
    row.setValue(QStringLiteral("PaddingModules"), number(p.paddingModules));
    row.setValue(QStringLiteral("BorderTemplate"), number(p.borderTemplate));
    row.setValue(QStringLiteral("BorderModules"), number(p.borderModules));
    row.setValue(QStringLiteral("LineHeight"), number(p.lineHeight));
    row.setValue(QStringLiteral("StyleTheme1"), present(theme.styleTheme1));
    row.setValue(QStringLiteral("StyleTheme2"), present(theme.styleTheme2));
    row.setValue(QStringLiteral("StyleTheme3"), present(theme.styleTheme3.value_or(QString())));
    row.setValue(QStringLiteral("Theme_ID"), number(theme.uid));
    row.setValue(QStringLiteral("GeneralBackground"), colour(theme.generalBackground));
    row.setValue(QStringLiteral("MainContainerBackground"), colour(theme.mainContainerBackground));
    row.setValue(QStringLiteral("MainContainerBorder"), colour(theme.mainContainerBorder));
    row.setValue(QStringLiteral("ModulesBackground"), colour(theme.modulesBackground));
    row.setValue(QStringLiteral("ModulesBorder"), colour(theme.modulesBorder));
    row.setValue(QStringLiteral("ButtonsBackground"), colour(theme.buttonsBackground));
    row.setValue(QStringLiteral("ButtonsBorder"), colour(theme.buttonsBorder));
    row.setValue(QStringLiteral("Links"), colour(theme.links));
    row.setValue(QStringLiteral("TextModules"), colour(theme.textModules));
    row.setValue(QStringLiteral("TextTerms"), colour(theme.textTerms));
    row.setValue(QStringLiteral("TextButtons"), colour(theme.textButtons));
}

void copyColumns(const BaseEntity& source, BaseEntity& target, IdentifierCopy identifier)
{
    const QString id = QStringLiteral("ID");
    for (const EntityColumn& column : source.getDictionaryTypeFields()) {
        if (identifier == KeepTargetID && column.name == id)
            continue;
        // The position is looked up in the target's own schema: a column third in the source may
        // be first in the target. A negative index means the target lacks the name.
        const int index = target.schema().indexOf(column.name);
        if (index >= 0)
            target.setValue(index, source.value(column.name));
    }
}

} // namespace DesignSettings
