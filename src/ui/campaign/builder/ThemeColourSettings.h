#pragma once

#include "graphics/WizardTheme.h"

class WizardSettings;

// The colour side of the builder's design settings as the colour theme panel works on
// it: the eleven colours with their personalised flags, the theme style and the chosen
// theme, read from the settings' row and written back to it.
namespace ThemeColourSettings {

WizardThemeColours read(const WizardSettings& settings);
// Writes the values that differ from the stored ones; the others keep their stored form.
void write(const WizardThemeColours& colours, WizardSettings& settings);

} // namespace ThemeColourSettings
