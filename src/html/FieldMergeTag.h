#pragma once

#include "Taggable.h"

#include <QJsonObject>

// A merge tag standing for a recipient field. Stored as
// [[{"Field":{"Caption":…,"ID":…,"Length":…}}]]; the sending engine writes
// "{{recipient.<ID>}}" for it.
class FieldMergeTag : public Taggable
{
public:
    FieldMergeTag() = default;
    // From the "Field" object of a stored tag: "Caption", "ID", and "Length" (0 when
    // missing).
    explicit FieldMergeTag(const QJsonObject& dictionary);

    // "{" + caption + "}" typed by the user: longer than 2 characters, in braces.
    static bool isFieldMergeTagWithCurlyBrackets(const QString& text);
    // "((" + caption + "))": longer than 4 characters, in double parentheses.
    static bool isFieldMergeTagWithParenthesis(const QString& text);
    // "((Email))".
    static QString emailTag();
    static QString pTagStringWithCaption(const QString& caption);
    // The text without its first and last two characters; a text of fewer than four
    // characters unchanged.
    static QString pTagCaptionWithString(const QString& text);

    QString tagString() const override;
    QString htmlTagString() const override;
    QString pTagString() const override;
    // "((" + caption in lower case + "))", as the basic and code editors insert it.
    QString basicTagString() const;
    // The stored form escaped for a link address inside the builder's document.
    QString htmlTagStringForEdition() const;

    std::optional<QString> caption() const override { return m_caption; }
    void setCaption(const std::optional<QString>& caption) override { m_caption = caption; }
    std::optional<QString> ID() const override { return m_id; }
    void setID(const std::optional<QString>& id) override { m_id = id; }
    // Always present: a tag read without "Length" has length 0.
    std::optional<int> length() const override { return m_length; }
    void setLength(std::optional<int> length) override { m_length = length.value_or(0); }

    // The stored text the tag was read from by the tokenizer, when it was.
    std::optional<QString> originalUnparsedStr() const { return m_originalUnparsedStr; }
    void setOriginalUnparsedStr(const std::optional<QString>& text) { m_originalUnparsedStr = text; }

    bool operator==(const FieldMergeTag& other) const;
    size_t hash() const;

private:
    std::optional<QString> m_caption;
    std::optional<QString> m_id;
    int m_length = 0;
    std::optional<QString> m_originalUnparsedStr;
};

using FieldMergeTagPtr = std::shared_ptr<FieldMergeTag>;

inline size_t qHash(const FieldMergeTag& tag, size_t seed = 0)
{
    return tag.hash() ^ seed;
}
