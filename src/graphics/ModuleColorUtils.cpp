/*
 * Makes colours from 0 to 255 components, loads the built-in themes and labels the colour kinds.
 * WizardTheme parses the theme file, and Strings supplies the translated names and labels.
 */
#include "ModuleColorUtils.h"

#include "WizardTheme.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QFile>

QColor ModuleColorUtils::easyColor(int r, int g, int b)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0));
}

QList<WizardTheme> ModuleColorUtils::colorAllThemes()
{
    QFile file(QStringLiteral(":/themes/themes.xml"));
    // When the resource cannot be opened the list is empty, with no log line.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<WizardTheme> themes = WizardTheme::themesFromXml(file.readAll());
    // The file names its themes in one language; the strings table in the user's.
    for (WizardTheme& theme : themes) {
        const QString key = QStringLiteral("ColourTheme_Name_%1").arg(theme.themeId);
        const QString translated = Strings::text(key);
        // Getting the key itself back means that there is no translation, so theme 3 without a
        // "ColourTheme_Name_3" text keeps the name from the file.
        if (translated != key)
            theme.themeName = translated;
    }
    return themes;
}

QString ModuleColorUtils::labelForColorAtIndex(int kind)
{
    // The position is the colour kind, so the order must match the kind numbers used in
    // WizardTheme: 7, the links, sits on 3, the modules background, in keepTextReadable.
    static const char* const keys[] = {"UcCampHtml_GeneralBackground",   "UcCampHtml_MainContainerBackground",
                                       "UcCampHtml_MainContainerBorder", "UcCampHtml_ModulesBackground",
                                       "UcCampHtml_ModulesBorder",       "UcCampHtml_ButtonsBackground",
                                       "UcCampHtml_ButtonsBorder",       "UcCampHtml_OfLinks",
                                       "UcCampHtml_TextModules",         "UcCampHtml_TextTerms",
                                       "UcCampHtml_TextButtons"};
    if (kind < 0 || kind >= int(std::size(keys))) {
        QV_LOG_ERROR("wrong index in ModuleTheme : %1", kind);
        return {};
    }
    return Strings::text(QString::fromLatin1(keys[kind]));
}
