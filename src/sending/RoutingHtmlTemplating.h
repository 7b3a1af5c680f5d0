#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

class RoutingContentTemplating;

// What the HTML version tracks: openings by its tracking images, clicks by links that
// pass through the tracking address.
struct HtmlTracking
{
    bool opens = false;
    bool clicks = false;
};

// Rewrites the HTML version of a send into the service's placeholder language: field
// names, positioned and placeholder links, tagged links, stored images and tracking
// images, plus the account's signature. The HTML is parsed once per call, whatever
// its number of links. Names are rewritten in text and attribute values only (style
// sheets and scripts keep their braces); character references are never decoded, so
// escaped text stays text.
class RoutingHtmlTemplating
{
public:
    // `signature`: the account's HTML signature in base64 (ISO 8859-1 bytes), or empty.
    RoutingHtmlTemplating(const RoutingContentTemplating& content, QString signature = {});

    // The templated HTML. Links are the content's link rows, objects the send's Object
    // rows ("ID", "URI", "StorageType"); the used fields, cloud images and embedded
    // images receive what the HTML names.
    QString templateHtmlContent(const QString& html, const QList<QVariantMap>& links, const QList<QVariantMap>& objects,
                                bool webcopy, HtmlTracking tracking, QSet<QString>& usedFields,
                                QList<QVariantMap>& cloudImages, QList<QVariantMap>& embeddedImages) const;

    // The name rules of the HTML: "email", a field by caption (added to the used
    // fields), the body of a stored merge tag or an editor placeholder ("$WEBCOPY") kept
    // in braces; nothing otherwise.
    QString htmlNameReplacement(const QString& name, QSet<QString>& usedFields) const;

    // The serialised document's placeholders ("%7B%7Btracking.open%7D%7D" in a URL
    // attribute) given back their braces; nothing else is touched.
    static QString restorePlaceholders(const QString& html);

private:
    const RoutingContentTemplating& m_content;
    QString m_signature;
};
