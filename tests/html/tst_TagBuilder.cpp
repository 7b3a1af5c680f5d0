/*
 * Checks how merge tags are read from text, written back and converted for display. TagBuilder
 * turns the stored form, JSON between double square brackets, or the shown form, such as ((Town))
 * or <<Date>>, into a field, system or link tag, and gives a null pointer for text it cannot read.
 * The tag classes write these forms again, along with variants fit for HTML attributes, and
 * TagConverter replaces stored tags inside a longer text by their shown form. Several tests write
 * a tag and read it back, so writer and reader must change together.
 */
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TagConverter.h"

#include "QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// In the attribute form this character takes the place of the JSON's double quotes, which would
// otherwise end the HTML attribute.
const QChar kCurrency(0x00A4);

// The kind of object a text gives, with its caption: "field:Town", "system:Date",
// "link:Go", or "none".
QString describe(const TaggablePtr& tag)
{
    // A null pointer has to be caught before the caption is read. It gives "none", which stays
    // distinct from "<absent>", a tag that exists but has no caption.
    if (!tag)
        return QStringLiteral("none");
    const QString caption = tag->caption().value_or(QStringLiteral("<absent>"));
    if (std::dynamic_pointer_cast<FieldMergeTag>(tag))
        return QStringLiteral("field:") + caption;
    if (std::dynamic_pointer_cast<SystemMergeTag>(tag))
        return QStringLiteral("system:") + caption;
    if (std::dynamic_pointer_cast<LinkMergeTag>(tag))
        return QStringLiteral("link:") + caption;
    return QStringLiteral("other");
}

// The text is taken by value because replace() changes it in place; the caller's string stays as
// it was.
QString withCurrency(QString text)
{
    return text.replace(u'"', kCurrency);
}

TEST(TagParsing, StoredTagsByKind)
{
    // Field is preferred to System and System to Link, whatever their order in the text. A kind
    // counts only if its value is an object, so a Field holding text gives way to a System object.
    // Lower-case keys are a fallback for when no capitalised kind is present: beside "Link":"x" a
    // valid "field" object is ignored, and since the link is no object the result is "none".
    const struct
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"field", QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])"),
         QStringLiteral("field:Town")},
        {"attribute form", withCurrency(QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])")),
         QStringLiteral("field:Town")},
        {"lower-case kind", QStringLiteral(R"([[{"field":{"Caption":"Town"}}]])"), QStringLiteral("field:Town")},
        {"field before system", QStringLiteral(R"([[{"System":{"Caption":"S"},"Field":{"Caption":"F"}}]])"),
         QStringLiteral("field:F")},
        {"system before link", QStringLiteral(R"([[{"Link":{"Caption":"L"},"System":{"Caption":"S"}}]])"),
         QStringLiteral("system:S")},
        {"link", QStringLiteral(R"([[{"link":{"Caption":"Go","ID":"L1","URL":"http://x"}}]])"),
         QStringLiteral("link:Go")},
        {"field that is text, next to a system object",
         QStringLiteral(R"([[{"Field":"Town","System":{"Caption":"Date"}}]])"), QStringLiteral("system:Date")},
        {"lower-case ignored beside a capitalised key", QStringLiteral(R"([[{"field":{"Caption":"F"},"Link":"x"}]])"),
         QStringLiteral("none")},
        {"only kind is text", QStringLiteral(R"([[{"Field":"Town"}]])"), QStringLiteral("none")},
        {"only kind is null", QStringLiteral(R"([[{"Field":null}]])"), QStringLiteral("none")},
        {"unknown kind", QStringLiteral(R"([[{"Other":{"Caption":"x"}}]])"), QStringLiteral("none")},
        {"empty", QStringLiteral("[[]]"), QStringLiteral("none")},
        {"not JSON", QStringLiteral("[[x]]"), QStringLiteral("none")},
        {"JSON array", QStringLiteral("[[[1,2]]]"), QStringLiteral("none")},
        {"broken JSON", QStringLiteral(R"([[{"Field":{"Caption":]])"), QStringLiteral("none")},
        {"not closed", QStringLiteral(R"([[{"Field":{"Caption":"Town"}})"), QStringLiteral("none")},
        {"shown form", QStringLiteral("((Town))"), QStringLiteral("none")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(TagBuilder::buildFromString(c.text)), c.expected);
    }
}

TEST(TagParsing, FieldTagProperties)
{
    const auto field = std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromString(
        withCurrency(QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])"))));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->caption(), QStringLiteral("Town"));
    EXPECT_EQ(field->ID(), QStringLiteral("T1"));
    EXPECT_EQ(field->length(), 4);
    // Parsing does not keep the source text in the tag. This matters because the field takes part
    // in equality.
    EXPECT_EQ(field->originalUnparsedStr(), std::nullopt);
}

TEST(TagParsing, ShownForms)
{
    // This reader accepts the stored form as well as the shown ones. The opening marker alone is
    // not enough: "((Town>>" and "[[abc))" are refused, and so is "(())", which has no caption
    // between its markers.
    const struct
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"field", QStringLiteral("((Town))"), QStringLiteral("field:Town")},
        {"too short", QStringLiteral("(())"), QStringLiteral("none")},
        {"system", QStringLiteral("<<Weather>>"), QStringLiteral("system:Weather")},
        {"stored", QStringLiteral(R"([[{"Field":{"Caption":"Town"}}]])"), QStringLiteral("field:Town")},
        {"stored without its end", QStringLiteral("[[abc))"), QStringLiteral("none")},
        {"curly", QStringLiteral("{Town}"), QStringLiteral("none")},
        {"plain", QStringLiteral("Town!"), QStringLiteral("none")},
        {"mixed markers", QStringLiteral("((Town>>"), QStringLiteral("none")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(TagBuilder::buildFromSimpleString(c.text)), c.expected);
    }

    // The shown form carries nothing but the caption, so the ID is filled with the caption itself
    // and the length with its size: "Town" gives the ID "Town" and 4.
    const auto field =
        std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromSimpleString(QStringLiteral("((Town))")));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->ID(), QStringLiteral("Town"));
    EXPECT_EQ(field->length(), 4);
}

TEST(TagParsing, SystemTagsAreToldApartByCaption)
{
    // Separates two cases that are easily mixed up: no object at all gives "<absent>", while an
    // object whose Property is missing or empty gives an empty string.
    const auto property = [](const std::optional<QJsonObject>& object) {
        return object ? object->value(QStringLiteral("Property")).toString() : QStringLiteral("<absent>");
    };
    const auto name =
        std::dynamic_pointer_cast<SystemMergeTag>(TagBuilder::buildFromSimpleString(SystemMergeTag::campaignNameTag()));
    const auto date =
        std::dynamic_pointer_cast<SystemMergeTag>(TagBuilder::buildFromSimpleString(SystemMergeTag::mailingDateTag()));
    const auto other =
        std::dynamic_pointer_cast<SystemMergeTag>(TagBuilder::buildFromSimpleString(QStringLiteral("<<Weather>>")));
    ASSERT_TRUE(name && date && other);
    EXPECT_EQ(property(name->campaign()), QStringLiteral("Metadata.DisplayName"));
    EXPECT_EQ(property(name->date()), QStringLiteral("<absent>"));
    EXPECT_EQ(property(date->date()), QStringLiteral("Metadata.SentDate"));
    EXPECT_EQ(property(date->campaign()), QStringLiteral("<absent>"));
    // An unknown caption such as Weather is still accepted as a system tag. It has a campaign
    // object, but without a usable Property.
    EXPECT_EQ(property(other->campaign()), QString());
    EXPECT_EQ(date->campaign(), std::nullopt);
    // The default of -1 tells a missing key from a stored 0. The key's spelling is part of the
    // stored format, as the system tag in the conversion test shows, so correcting it on one side
    // would break reading.
    EXPECT_EQ(name->campaign()->value(QStringLiteral("Lenght")).toInt(-1), 0);
    EXPECT_EQ(other->length(), 7);

    // The shown form comes back as a tag of the same kind, and the stored form too.
    EXPECT_EQ(name->pTagString(), SystemMergeTag::campaignNameTag());
    const auto reread = std::dynamic_pointer_cast<SystemMergeTag>(TagBuilder::buildFromString(date->tagString()));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->date(), date->date());
    EXPECT_EQ(reread->caption(), date->caption());
    EXPECT_EQ(reread->length(), date->length());
    // A system tag has no ID, and its stored text leaves the key out instead of writing an empty
    // value, so reading it back gives a missing ID again.
    EXPECT_EQ(reread->ID(), std::nullopt);
    EXPECT_FALSE(date->tagString().contains(QLatin1String("\"ID\"")));
}

TEST(FieldTagForms, WrittenForms)
{
    // The caption holds both an apostrophe and an ampersand, the characters the attribute forms
    // have to replace. No Length is given, so it is written as 0.
    FieldMergeTag field(QJsonObject{{QStringLiteral("Caption"), QStringLiteral("Rock 'n' Roll & Co")},
                                    {QStringLiteral("ID"), QStringLiteral("F9")}});
    const QString stored = field.tagString();
    EXPECT_EQ(stored, QStringLiteral(R"([[{"Field":{"Caption":"Rock 'n' Roll & Co","ID":"F9","Length":0}}]])"));
    EXPECT_EQ(field.pTagString(), QStringLiteral("((Rock 'n' Roll & Co))"));
    // This form differs from the shown one only in being lower case.
    EXPECT_EQ(field.basicTagString(), QStringLiteral("((rock 'n' roll & co))"));

    const QString attribute = field.htmlTagString();
    // With neither kind of quote left, the text can stand in an attribute delimited by either.
    // Each apostrophe becomes a section sign between two pipes, and the ampersand becomes an
    // entity.
    EXPECT_FALSE(attribute.contains(u'"'));
    EXPECT_FALSE(attribute.contains(u'\''));
    EXPECT_TRUE(attribute.contains(QStringLiteral(u"Rock |\u00a7|n|\u00a7| Roll &amp; Co")));

    const QString edition = field.htmlTagStringForEdition();
    // In the form for edition the currency sign that replaces a double quote is preceded by a
    // backslash, unlike in the plain attribute form.
    EXPECT_TRUE(edition.startsWith(QStringLiteral(u"[[{\\\u00a4Field\\\u00a4:")));
    EXPECT_FALSE(edition.contains(u'"'));
    EXPECT_TRUE(edition.contains(QLatin1String("&amp;")));

    // Without an ID the key is left out; the length is always written.
    FieldMergeTag noID(QJsonObject{{QStringLiteral("Caption"), QStringLiteral("Town")}});
    EXPECT_EQ(noID.tagString(), QStringLiteral(R"([[{"Field":{"Caption":"Town","Length":0}}]])"));
}

TEST(FieldTagForms, AttributeFormReadsBackWithApostrophes)
{
    const struct
    {
        const char* name;
        QString caption;
    } cases[] = {
        {"plain", QStringLiteral("Town")},
        {"apostrophes", QStringLiteral("L'adresse d'été")},
        {"ampersand and quotes", QStringLiteral("A & \"B\"")},
        {"non-ASCII", QStringLiteral(u"Pr\u00e9nom \U0001F600")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldMergeTag field;
        field.setCaption(c.caption);
        field.setID(QStringLiteral("id-") + c.caption);
        // size() counts UTF-16 units, not visible characters: the emoji takes two, so the last
        // caption has a length of 9.
        field.setLength(int(c.caption.size()));
        // The HTML reader of the attribute undoes "&amp;".
        const QString attribute = field.htmlTagString().replace(QLatin1String("&amp;"), QLatin1String("&"));
        const auto reread = std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromString(attribute));
        ASSERT_TRUE(reread);
        // Equality covers caption, ID and length together, so a character lost in either text
        // shows up here.
        EXPECT_EQ(*reread, field);
    }
    // A system tag's attribute form keeps its apostrophes.
    SystemMergeTag system;
    system.setCaption(QStringLiteral("Campaign's name"));
    EXPECT_TRUE(system.htmlTagString().contains(QLatin1String("Campaign's name")));
    EXPECT_FALSE(system.htmlTagString().contains(u'"'));
}

TEST(FieldTagForms, ClassLevelTextChecks)
{
    // The two checks need at least one character between the brackets. The caption function does
    // not look at brackets at all: from four characters on it cuts two from each end, so "((a))"
    // gives "a" and "abcd" gives nothing, while shorter texts such as "{a}" come back unchanged.
    const struct
    {
        const char* text;
        bool curly;
        bool parenthesis;
        const char* caption;
    } cases[] = {
        {"{}", false, false, "{}"},   {"{a}", true, false, "{a}"},         {"(())", false, false, ""},
        {"((a))", false, true, "a"},  {"((Email))", false, true, "Email"}, {"ab", false, false, "ab"},
        {"abc", false, false, "abc"}, {"abcd", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(FieldMergeTag::isFieldMergeTagWithCurlyBrackets(text), c.curly);
        EXPECT_EQ(FieldMergeTag::isFieldMergeTagWithParenthesis(text), c.parenthesis);
        EXPECT_EQ(FieldMergeTag::pTagCaptionWithString(text), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(FieldMergeTag::emailTag(), QStringLiteral("((Email))"));
    EXPECT_EQ(FieldMergeTag::pTagStringWithCaption(QStringLiteral("Town")), QStringLiteral("((Town))"));
}

TEST(FieldTagForms, EqualityHashAndCopy)
{
    const QString stored = QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])");
    const auto a = std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromString(stored));
    const auto b = std::dynamic_pointer_cast<FieldMergeTag>(TagBuilder::buildFromString(stored));
    ASSERT_TRUE(a && b);
    // Two reads of the same text must give separate objects, so that changing one tag does not
    // change the other; equality and hash then depend on the contents alone.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(qHash(*a), qHash(*b));
    const FieldMergeTag copy = *a;
    EXPECT_EQ(copy, *a);

    FieldMergeTag other = *a;
    // The two tags now differ only in the kept source text, and that is enough to make them
    // unequal.
    other.setOriginalUnparsedStr(stored);
    EXPECT_FALSE(other == *a);
    other = *a;
    // A missing ID is not equal to a present one, even though caption and length still agree.
    other.setID(std::nullopt);
    EXPECT_FALSE(other == *a);
    FieldMergeTag noID = other;
    EXPECT_EQ(noID, other); // two missing values are equal
}

TEST(TagConversion, StoredTagsBecomeShownForms)
{
    const QString field = QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])");
    const QString system =
        QStringLiteral(R"([[{"System":{"Caption":"Date","Date":{"Property":"Metadata.SentDate","Lenght":0}}}]])");
    const QString link = QStringLiteral(R"([[{"link":{"Caption":"Our shop","ID":"L1","URL":"http://x"}}]])");
    // A link is shown in double parentheses like a field, so the two can no longer be told apart
    // after conversion, and its address and ID are dropped. A tag with both markers but unreadable
    // JSON is removed and the text around it closes up, so "a" and "b" become "ab". Text already
    // in the shown form passes through untouched.
    const struct
    {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"field", QStringLiteral("Hello ") + field + QStringLiteral("!"), QStringLiteral("Hello ((Town))!")},
        {"system", QStringLiteral("Sent ") + system, QStringLiteral("Sent <<Date>>")},
        {"link", link + QStringLiteral(" here"), QStringLiteral("((Our shop)) here")},
        {"broken tag removed", QStringLiteral("a[[{\"Field\":]]b"), QStringLiteral("ab")},
        {"no tags", QStringLiteral("((Town)) stays"), QStringLiteral("((Town)) stays")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagConverter::convertSquareBracketsTagsToNewTagsWithString(c.text), c.shown);
    }
}

} // namespace
