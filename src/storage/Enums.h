#pragma once

#include <QHash>
#include <QMap>
#include <QString>

#include <optional>

// The enumerations of stored records and statistics.
//
// Metadata files keep enumerated fields as fixed upper-case names ("DRAFTING",
// "FLAT_GRAY") rather than numbers. A table is chosen by the exact record class name
// ("CampaignMetadata", "MainMetadata", …) and the field's key in the file; a class or
// field without a table has no names at all.
//
// Statistics and link kinds arrive as small numbers; the display texts come from the
// strings table, so they follow the interface language.
//
// Stateless apart from the unsubscription-template texts, built once; callable from
// any thread.
class Enums
{
public:
    Enums() = delete;

    // --- Names of metadata fields ------------------------------------------------------

    // The name of a number; a null value counts as 0 (except for ListSyncType, where it
    // has no name). Numbers outside a table get the field's fallback name when it has
    // one. ShownPages is a set of flags: its set bits' names joined with ", ", or "NONE".
    // A null text when there is no name.
    static QString getStringEnumForClass(const QString& recordClass, std::optional<qint64> value, const QString& field);
    // The number of a name: exact and case-sensitive, except for ShownPages, whose
    // comma-separated names are trimmed, upper-cased and OR-ed together (0 when none
    // matches). A name that is not found is logged (WARN) and answers nothing; a null
    // name answers nothing without a log line.
    static std::optional<qint64> getNumberEnumForClass(const QString& recordClass, const QString& key,
                                                       const QString& value);
    // Every name of the field's table with its number; empty without a table.
    static QHash<QString, qint64> dictionaryEnumForClass(const QString& recordClass, const QString& andKey);

    // --- Display names of statistics, links and templates ------------------------------

    // The text of a tracked link's kind; empty for a kind without one (4 included).
    static QString stringForUrlKind(qint64 kind);
    // The icon (image resource name) of a link kind; empty for other numbers.
    static QString stringOfPictoForUrlKind(qint64 kind);
    // The text of a mail-client group; empty for other numbers.
    static QString stringForBrowserGroupEnum(qint64 group);
    // "Webmail" for groups 3 to 10 and 98, "E-mail client" for every other number.
    static QString browserCategoryForSoftwareOrBrowser(qint64 group);
    // The text of an operating-system group; empty for other numbers.
    static QString stringForOperatingSystemGroupEnum(qint64 group);
    // "Mobile" for groups 3 to 6, "Desktop" for every other number.
    static QString stringDeviceForOperatingSystem(qint64 group);
    // True for groups 3 to 6, nothing for 100 (unknown device), false otherwise.
    static std::optional<bool> isMobileOpeningForOperatingSystem(qint64 group);
    // Template number (24 to 83) to its display text, in the language in use at the
    // first call; the same map for the life of the process.
    static const QMap<qint64, QString>& localizedUnsubscriptionTemplateEnum();
};
