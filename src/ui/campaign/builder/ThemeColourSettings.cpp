#include "ThemeColourSettings.h"

#include "campaigns/templates/WizardSettings.h"

namespace ThemeColourSettings {

namespace {

// The settings' colour field of each kind; its personalised flag adds "Custom".
constexpr const char* kColourFields[WizardTheme::KindCount] = {"GeneralBackground",   "MainContainerBackground",
                                                               "MainContainerBorder", "ModulesBackground",
                                                               "ModulesBorder",       "ButtonsBackground",
                                                               "ButtonsBorder",       "Links",
                                                               "TextModules",         "TextTerms",
                                                               "TextButtons"};
constexpr const char* kStyleFields[3] = {"StyleTheme1", "StyleTheme2", "StyleTheme3"};

QString customField(int kind)
{
    return QLatin1String(kColourFields[kind]) + QLatin1String("Custom");
}

// An absent value reads as `absent`: written again unchanged it stays absent.
void writeIfChanged(WizardSettings& settings, const QString& name, const QVariant& value, const QString& absent)
{
    const QVariant stored = settings.getParameterWithName(name);
    if ((stored.isValid() ? stored.toString() : absent) == value.toString())
        return;
    settings.setParameter(name, value);
}

} // namespace

WizardThemeColours read(const WizardSettings& settings)
{
    WizardThemeColours colours;
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind) {
        colours.setRawValue(settings.getParameterWithName(QLatin1String(kColourFields[kind])).toString(), kind);
        colours.setCustom(settings.getParameterWithName(customField(kind)).toBool(), kind);
    }
    colours.styleTheme1 = settings.getParameterWithName(QLatin1String(kStyleFields[0])).toBool();
    colours.styleTheme2 = settings.getParameterWithName(QLatin1String(kStyleFields[1])).toBool();
    colours.styleTheme3 = settings.getParameterWithName(QLatin1String(kStyleFields[2])).toBool();
    const QVariant theme = settings.getParameterWithName(QStringLiteral("Theme_ID"));
    colours.themeID = theme.isValid() ? theme.toLongLong() : 0;
    return colours;
}

void write(const WizardThemeColours& colours, WizardSettings& settings)
{
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind) {
        writeIfChanged(settings, QLatin1String(kColourFields[kind]), colours.rawValueAtIndex(kind), QString());
        const QString flag = customField(kind);
        if (settings.getParameterWithName(flag).toBool() != colours.customValueAtIndex(kind))
            settings.setParameter(flag, colours.customValueAtIndex(kind));
    }
    const bool styles[3] = {colours.styleTheme1, colours.styleTheme2, colours.styleTheme3};
    for (int style = 0; style < 3; ++style) {
        const QString name = QLatin1String(kStyleFields[style]);
        if (settings.getParameterWithName(name).toBool() != styles[style])
            settings.setParameter(name, styles[style]);
    }
    writeIfChanged(settings, QStringLiteral("Theme_ID"), colours.themeID, QStringLiteral("0"));
}

} // namespace ThemeColourSettings
