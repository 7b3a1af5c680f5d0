#include "FieldMergeTag.h"

#include "MergeTagJson.h"
#include "TagEscaping.h"

#include <QHash>

FieldMergeTag::FieldMergeTag(const QJsonObject& dictionary)
    : m_caption(MergeTagJson::text(dictionary.value(QStringLiteral("Caption"))))
    , m_id(MergeTagJson::text(dictionary.value(QStringLiteral("ID"))))
    , m_length(MergeTagJson::integer(dictionary.value(QStringLiteral("Length"))).value_or(0))
{
}

bool FieldMergeTag::isFieldMergeTagWithCurlyBrackets(const QString& text)
{
    return text.size() > 2 && text.startsWith(u'{') && text.endsWith(u'}');
}

bool FieldMergeTag::isFieldMergeTagWithParenthesis(const QString& text)
{
    return text.size() > 4 && text.startsWith(QStringLiteral("((")) && text.endsWith(QStringLiteral("))"));
}

QString FieldMergeTag::emailTag()
{
    return QStringLiteral("((Email))");
}

QString FieldMergeTag::pTagStringWithCaption(const QString& caption)
{
    return QStringLiteral("((") + caption + QStringLiteral("))");
}

QString FieldMergeTag::pTagCaptionWithString(const QString& text)
{
    if (text.size() < 4)
        return text;
    return text.mid(2, text.size() - 4);
}

QString FieldMergeTag::tagString() const
{
    QJsonObject inner;
    if (m_caption)
        inner.insert(QStringLiteral("Caption"), *m_caption);
    if (m_id)
        inner.insert(QStringLiteral("ID"), *m_id);
    inner.insert(QStringLiteral("Length"), m_length);
    return MergeTagJson::tagText(QStringLiteral("Field"), inner);
}

QString FieldMergeTag::htmlTagString() const
{
    return TagEscaping::attributeForm(tagString());
}

QString FieldMergeTag::pTagString() const
{
    return pTagStringWithCaption(m_caption.value_or(QString()));
}

QString FieldMergeTag::basicTagString() const
{
    return pTagStringWithCaption(m_caption.value_or(QString()).toLower());
}

QString FieldMergeTag::htmlTagStringForEdition() const
{
    return TagEscaping::editionForm(tagString());
}

bool FieldMergeTag::operator==(const FieldMergeTag& other) const
{
    return m_caption == other.m_caption && m_id == other.m_id && m_length == other.m_length &&
           m_originalUnparsedStr == other.m_originalUnparsedStr;
}

size_t FieldMergeTag::hash() const
{
    const auto optionalHash = [](const std::optional<QString>& text) { return text ? qHash(*text) : size_t(0); };
    return optionalHash(m_id) ^ optionalHash(m_caption) ^ qHash(m_length) ^ optionalHash(m_originalUnparsedStr);
}
