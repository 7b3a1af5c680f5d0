#pragma once

#include <QColor>
#include <QList>
#include <QString>

struct WizardTheme;

// Colours of the builder's modules and themes.
class ModuleColorUtils
{
public:
    // The sRGB colour of the three values divided by 255, opaque. Values outside 0 to
    // 255 are kept as extended components outside 0 to 1.
    static QColor easyColor(int r, int g, int b);

    // The colour themes built into the program, in file order, each of kind ReplaceAll,
    // named in the user's language when the strings table has their name.
    static QList<WizardTheme> colorAllThemes();
    // The interface label of a colour kind (0 to 10); a null text and an error line for
    // any other value.
    static QString labelForColorAtIndex(int kind);
};
