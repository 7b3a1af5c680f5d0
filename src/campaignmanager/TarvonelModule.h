#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A module type of the builder: one layout of a horizontal band of the document (one to
// four columns of text, images, buttons or social-network icons), named by its layout
// code. The code names the module's HTML template, its palette thumbnails and the
// `wizardid` of every module made from it.
class TarvonelModule
{
public:
    // The module types in palette order.
    static QList<TarvonelModule> getModuleCollection();
    // Layout code → key of the palette tooltip in the strings table.
    static const QHash<QString, QString>& tooltipKeysForModuleTitle();

    // The tooltip key is looked up in the tooltip table; an unknown code gets none.
    explicit TarvonelModule(const QString& name);
    TarvonelModule(const QString& name, const QString& tooltipKey);

    const QString& title() const { return m_title; }
    const QString& tooltipKey() const { return m_tooltipKey; }

    // Whether the module's HTML template is among the resources: a layout code,
    // unlike an element identifier of a document.
    bool isValidModule() const;
    // Social modules (their code holds a capital "S") carry network icons.
    bool isSocial() const;

    // The palette thumbnails (PNG bytes), normal and highlighted; the three-column
    // thumbnails when the module has none of its own.
    QByteArray vignette() const;
    QByteArray vignette_on() const;

    // The template with its placeholders replaced, its texts in the interface language;
    // nothing when the template is missing or cannot be read.
    std::optional<QString> templateHtml() const;
    // Every occurrence of each placeholder replaced: the network icons and the default
    // picture become addresses of the images themselves.
    static QString changeSpecials(const QString& text);

    // The identifiers a fill gives, in this order: the columns ("colone"), the module's
    // body cell ("contenuModule"), then each element of the editable classes, once per
    // class it carries.
    static const QStringList& identifiedClasses();
    // How many identifiers the fill of this markup takes (besides the module's own).
    static int identifiersNeeded(const QString& html);

private:
    QString m_title;
    QString m_tooltipKey;
};
