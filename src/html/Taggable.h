#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

// What every merge-tag object answers: field, system and link tags alike. Captions,
// identifiers and lengths are counted in UTF-16 code units.
class Taggable
{
public:
    virtual ~Taggable() = default;

    // "[[" + compact JSON + "]]", the form stored in every text of a campaign.
    virtual QString tagString() const = 0;
    // The stored form escaped for an HTML attribute value.
    virtual QString htmlTagString() const = 0;
    // The short form the user sees ("((Town))", "<<Date>>").
    virtual QString pTagString() const = 0;

    virtual std::optional<QString> caption() const = 0;
    virtual void setCaption(const std::optional<QString>& caption) = 0;
    virtual std::optional<QString> ID() const = 0;
    virtual void setID(const std::optional<QString>& id) = 0;
    virtual std::optional<int> length() const = 0;
    virtual void setLength(std::optional<int> length) = 0;

protected:
    Taggable() = default;
    Taggable(const Taggable&) = default;
    Taggable& operator=(const Taggable&) = default;
};

using TaggablePtr = std::shared_ptr<Taggable>;

// One piece of a tokenized text: plain text or a tag object. Every occurrence of one
// tag text holds the same object.
using TagToken = std::variant<QString, TaggablePtr>;
using TagTokens = QList<TagToken>;
