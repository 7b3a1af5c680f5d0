#pragma once

#include "core/Error.h"

#include <QString>

class QJsonObject;

#include <optional>

// The colour theme of the builder's design settings, as read from JSON.
struct JsonTheme
{
    QString uid;
    QString styleTheme1;
    QString styleTheme2;
    std::optional<QString> styleTheme3;
    QString generalBackground;
    QString mainContainerBackground;
    QString mainContainerBorder;
    QString modulesBackground;
    QString modulesBorder;
    QString buttonsBackground;
    QString buttonsBorder;
    QString links;
    QString textModules;
    QString textTerms;
    QString textButtons;
};

// The builder's design settings as read from JSON (the default settings, and the
// settings a structure carries). Every member is a text under the key of its name.
struct JsonWizardProperties
{
    QString responsiveActivated;
    QString deskWidth;
    QString alignCenter;
    QString paddingModules;
    QString borderTemplate;
    QString borderModules;
    QString lineHeight;
    QString selectedItemPoliceIndex;
    QString selectedItemSizeIndex;
    JsonTheme theme;

    // The settings of a JSON object text. Every member is required but the theme's three
    // style choices; a text that is not a JSON object, a missing member or a member of
    // the wrong kind (not a text; "theme" not an object) gives nothing and the error:
    // the object is refused whole.
    static std::optional<JsonWizardProperties> fromJSON(const QString& json, Error* error = nullptr);
    static std::optional<JsonWizardProperties> fromJSONObject(const QJsonObject& object, Error* error = nullptr);
};
