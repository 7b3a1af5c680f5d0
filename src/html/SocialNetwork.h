#pragma once

#include <QList>
#include <QString>

// One social network or contact channel of a social links module: its code (the social
// link kinds 6 to 17), display name, placeholder address and the stem of its icon files.
// `checked` and `urlValue` hold what a panel edits.
struct SocialNetwork
{
    bool checked = false;
    int code = 0;
    QString name;
    QString placeholder;
    QString guid;
    QString urlValue;
    // The name of the small icon image of menus.
    QString iconName;

    // The link kind: the code when it lies between 6 and 17, else 0.
    int officialKind() const;
    // The code as decimal text between 6 and 17, else the empty text.
    QString klvrlinktype() const;
    // The stem of its icon files ("facebook", "mailto"…).
    QString stem() const { return socialNetworkFilename(code); }

    // The twelve networks, unchecked, each with its placeholder as address, in the order of
    // the panels and menus.
    static QList<SocialNetwork> allNetworks();

    // The stem of the icon files of a code (6 to 17); the empty text, logged, for any other.
    static QString socialNetworkFilename(int code);
    static QString socialNetworkColoredFilename(int code);
    static QString socialNetworkFilename(int code, bool colored);
};
