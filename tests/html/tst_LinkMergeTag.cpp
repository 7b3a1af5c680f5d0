/*
 * Checks how link tags are read from text, written back, compared and built from link types. A tag
 * has a stored form, JSON between double square brackets, and an attribute form with other quote
 * signs, and both must lead back to the same tag. Its address is kept as a list of text and field
 * pieces, which are joined again when the tag is written. Small helpers build a sample tag, take
 * the JSON out of a tag text and turn address pieces into readable text for comparison. The last
 * tests cover the list of link types and the new tags made from it.
 */
#include "html/Link.h"
#include "html/LinkMergeTag.h"
#include "html/LinkTypeTag.h"
#include "html/TagBuilder.h"

#include "QtPrinters.h"

#include "core/Strings.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// The keys stand in the order in which a field tag writes itself: Caption, ID, Length. Tests
// compare joined addresses with this text, so another order or added blanks would break them.
const QString kTownTag = QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])");

// The same field as in kTownTag, but built from an object, for tests that pass address pieces
// directly.
FieldMergeTagPtr townField()
{
    return std::make_shared<FieldMergeTag>(QJsonObject{{QStringLiteral("Caption"), QStringLiteral("Town")},
                                                       {QStringLiteral("ID"), QStringLiteral("T1")},
                                                       {QStringLiteral("Length"), 4}});
}

// The inner "link" object of a tag text.
QJsonObject linkObject(const QString& tagString)
{
    // Cuts the two brackets at each end, hence 4 characters less. This works for the stored form,
    // whose inner text is plain JSON. Text that does not parse, or has no such key, gives an empty
    // object.
    const QString json = tagString.mid(2, tagString.size() - 4);
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("link")).toObject();
}

// Pieces as readable text: "text|<Town>|text".
QString describe(const UrlPieces& pieces)
{
    // An empty list and a list with one empty text both give an empty result. Tests that care
    // about the difference also check the size of the list.
    QStringList parts;
    for (const UrlPiece& piece : pieces) {
        // A piece is either text or a shared pointer to a field tag, so whatever is not text can
        // be read as a field. A field without a caption shows as empty angle brackets.
        if (const QString* text = std::get_if<QString>(&piece))
            parts << *text;
        else
            parts << QStringLiteral("<") + std::get<FieldMergeTagPtr>(piece)->caption().value_or(QString()) +
                         QStringLiteral(">");
    }
    return parts.join(u'|');
}

// Sets every value the tests look at except the social prefix. The identifier is fixed, so two
// calls give equal tags.
LinkMergeTag fullTag()
{
    // No length is passed, as it follows from the caption: "Our shop" has 8 characters.
    LinkMergeTag tag = LinkMergeTag::withID(QStringLiteral("L1"), QJsonValue(true),
                                            QStringLiteral("https://shop.example/?town=") + kTownTag,
                                            int(ItemActivityKindEnum::CLICK), QStringLiteral("Our shop"));
    tag.setXPath(QStringLiteral("/html/body/a[1]"));
    tag.setPicto(QStringLiteral("click"));
    return tag;
}

TEST(LinkTagReading, AttributeFormRoundTrips)
{
    // These texts clash with the signs of the tag itself or of an HTML attribute. The ampersand
    // row mixes a bare & with a written &amp;, so decoding once too often would change the
    // address.
    const struct
    {
        const char* name;
        QString caption;
        QString url;
    } cases[] = {
        {"plain", QStringLiteral("Our shop"), QStringLiteral("https://shop.example/")},
        {"apostrophes", QStringLiteral("L'offre d'été"), QStringLiteral("https://shop.example/l'offre?q='x'")},
        {"ampersands and quotes", QStringLiteral("A & \"B\""), QStringLiteral("https://x.example/?a=1&b=2&amp;c")},
        {"field pieces", QStringLiteral("Town page"),
         QStringLiteral("https://x.example/") + kTownTag + QStringLiteral("/info?t=") + kTownTag},
        {"braces", QStringLiteral("{curly}"), QStringLiteral("https://x.example/{path}")},
        {"non-ASCII", QStringLiteral(u"Caf\u00e9 \U0001F600"), QStringLiteral(u"https://x.example/caf\u00e9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag goes in as the number 1, so the check further down shows that writing turns it
        // into text.
        LinkMergeTag tag = LinkMergeTag::withID(QStringLiteral("ID-1"), QJsonValue(1), c.url,
                                                int(ItemActivityKindEnum::FACEBOOK), c.caption);
        tag.setXPath(QStringLiteral("/html/body/a"));
        tag.setPicto(QStringLiteral("facebook"));

        const LinkMergeTag reread = LinkMergeTag::withQVtagString(tag.htmlTagString());
        EXPECT_EQ(reread.ID(), tag.ID());
        // The kind is read back from the type name, as the tag text holds the name FACEBOOK and no
        // number.
        EXPECT_EQ(reread.kind(), std::optional<int>(6));
        EXPECT_EQ(reread.type(), QStringLiteral("FACEBOOK"));
        EXPECT_EQ(reread.length(), tag.length());
        EXPECT_EQ(reread.xPath(), tag.xPath());
        EXPECT_EQ(reread.picto(), tag.picto());
        EXPECT_EQ(reread.caption(), c.caption);
        EXPECT_EQ(reread.URLString(), tag.URLString());
        EXPECT_EQ(describe(reread.url()), describe(tag.url()));
        // The flag comes back as the text it was written as.
        EXPECT_EQ(reread.isFollowed(), QJsonValue(QStringLiteral("true")));
        // So the tag read back writes the same text.
        EXPECT_EQ(reread.tagString(), tag.tagString());
    }
}

TEST(LinkTagReading, FieldPiecesOfAnAddress)
{
    // Has the same brackets as a field tag but another outer key, so it must stay part of the text
    // around it.
    const QString system = QStringLiteral(R"([[{"System":{"Caption":"Date"}}]])");
    // The same field with its keys in another order and a blank, so the reader has to parse the
    // JSON and cannot just compare text.
    const QString reordered = QStringLiteral(R"([[{"Field":{"Length":4, "ID":"T1","Caption":"Town"}}]])");
    const struct
    {
        const char* name;
        QString url;
        QString pieces;
    } cases[] = {
        {"empty", QString(), QString()},
        {"plain", QStringLiteral("https://x.example/"), QStringLiteral("https://x.example/")},
        {"twice with text around",
         QStringLiteral("a") + kTownTag + QStringLiteral("b") + kTownTag + QStringLiteral("c"),
         QStringLiteral("a|<Town>|b|<Town>|c")},
        {"only a field tag", kTownTag, QStringLiteral("<Town>")},
        {"adjacent tags", kTownTag + kTownTag, QStringLiteral("<Town>|<Town>")},
        {"system tag stays text", QStringLiteral("d=") + system, QStringLiteral("d=") + system},
        {"broken JSON stays text", QStringLiteral("x[[{\"Field\":}]]"), QStringLiteral("x[[{\"Field\":}]]")},
        {"written differently", QStringLiteral("t=") + reordered, QStringLiteral("t=|<Town>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const UrlPieces pieces = LinkMergeTag::urlStringToArray(c.url);
        // Even an empty address gives one piece, an empty text. The list is empty just for values
        // too short to be a tag, as ShortOrUnreadableValues shows.
        ASSERT_FALSE(pieces.isEmpty());
        EXPECT_EQ(describe(pieces), c.pieces);
    }

    const UrlPieces twice =
        LinkMergeTag::urlStringToArray(QStringLiteral("a") + kTownTag + QStringLiteral("b") + kTownTag);
    // The pieces are "a", the field, "b" and the field again, so the fields sit at 1 and 3.
    ASSERT_EQ(twice.size(), 4);
    // Compares pointers and not contents: a field that occurs twice in one address is a single
    // shared object. A change made through one piece is seen through the other.
    EXPECT_EQ(std::get<FieldMergeTagPtr>(twice[1]).get(), std::get<FieldMergeTagPtr>(twice[3]).get());

    // Joined back, every field tag is in its stored form.
    LinkMergeTag tag;
    tag.setUrlString(QStringLiteral("t=") + reordered);
    EXPECT_EQ(tag.URLString(), QStringLiteral("t=") + kTownTag);
}

TEST(LinkTagReading, ShortOrUnreadableValues)
{
    // Four characters leave no room for content between the brackets, so the value is not parsed
    // and gets defaults: followed, no address pieces, a fresh identifier and an empty caption.
    // Kind, type and length stay unset.
    const LinkMergeTag shortValue = LinkMergeTag::withQVtagString(QStringLiteral("abcd"));
    EXPECT_EQ(shortValue.isFollowed(), QJsonValue(true));
    EXPECT_TRUE(shortValue.url().isEmpty());
    EXPECT_EQ(shortValue.ID()->size(), 22);
    EXPECT_EQ(shortValue.caption(), QString());
    EXPECT_EQ(shortValue.kind(), std::nullopt);
    EXPECT_EQ(shortValue.type(), std::nullopt);
    EXPECT_EQ(shortValue.length(), std::nullopt);

    // These values are long enough to be parsed but hold no usable link object. The result differs
    // from the short value: kind is 0 instead of unset, the flag is undefined instead of true, the
    // caption is unset instead of empty, and the address has one empty piece.
    for (const QString& value : {QStringLiteral("not json at all"), QStringLiteral(R"([[{"other":{"ID":"x"}}]])"),
                                 QStringLiteral(R"([[{"link":"text"}]])")}) {
        SCOPED_TRACE(value.toStdString());
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(value);
        EXPECT_EQ(tag.kind(), std::optional<int>(0));
        EXPECT_EQ(tag.ID()->size(), 22);
        EXPECT_EQ(describe(tag.url()), QString());
        EXPECT_EQ(tag.url().size(), 1);
        EXPECT_TRUE(tag.isFollowed().isUndefined());
        EXPECT_EQ(tag.caption(), std::nullopt);
        EXPECT_EQ(tag.type(), std::nullopt);
    }

    // An empty identifier is replaced; fresh identifiers differ.
    const QString noID = QStringLiteral(R"([[{"link":{"ID":"","Type":"CLICK","URL":"http://x"}}]])");
    // Reading the same text twice gives two identifiers. Until the tag is written back with its
    // new one, it cannot be found again by identifier.
    const LinkMergeTag first = LinkMergeTag::withQVtagString(noID);
    const LinkMergeTag second = LinkMergeTag::withQVtagString(noID);
    EXPECT_EQ(first.ID()->size(), 22);
    EXPECT_NE(first.ID(), second.ID());
    EXPECT_EQ(first.kind(), std::optional<int>(3));

    // "Link" is read when "link" is missing; HTML entities of braces are undone.
    const LinkMergeTag upper =
        LinkMergeTag::withQVtagString(QStringLiteral(u"[[&lcub\u00a4Link\u00a4:&lcub\u00a4ID\u00a4:\u00a4L7\u00a4,"
                                                     u"\u00a4Type\u00a4:\u00a4webcopy\u00a4&rcub&rcub]]"));
    // In this form the sign U+00A4 stands for the double quote, and the brace entities have no
    // closing semicolon. The type name is in lower case and still gives 20, WEBCOPY.
    EXPECT_EQ(upper.ID(), QStringLiteral("L7"));
    EXPECT_EQ(upper.kind(), std::optional<int>(20));
}

TEST(LinkTagReading, WhetherAValueCarriesAnIdentifier)
{
    const LinkMergeTag tag = fullTag();
    // The check needs an identifier that is present and not empty, whichever form the text has and
    // whether the outer key is "link" or "Link". Unreadable text gives false and is not an error.
    const struct
    {
        const char* name;
        QString value;
        bool hasID;
    } cases[] = {
        {"empty", QString(), false},
        {"four characters", QStringLiteral("[[]]"), false},
        {"stored form", tag.tagString(), true},
        {"attribute form", tag.htmlTagString(), true},
        {"empty identifier", QStringLiteral(R"([[{"link":{"ID":"","URL":"x"}}]])"), false},
        {"no identifier", QStringLiteral(R"([[{"link":{"URL":"x"}}]])"), false},
        {"outer key Link", QStringLiteral(R"([[{"Link":{"ID":"L2"}}]])"), true},
        {"not JSON", QStringLiteral("[[hello]]"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkMergeTag::hasIDInQvtag(c.value), c.hasID);
    }
}

TEST(LinkTagWriting, TagTextKeys)
{
    const QJsonObject full = linkObject(fullTag().tagString());
    // The flag is written as the text "true", not as a JSON boolean. Code that reads the JSON
    // directly has to compare text.
    EXPECT_EQ(full.value(QStringLiteral("IsFollowed")), QJsonValue(QStringLiteral("true")));
    // The address carries a whole field tag, whose quotes are escaped inside the JSON string.
    // Parsing the outer object gives them back unchanged.
    EXPECT_EQ(full.value(QStringLiteral("URL")).toString(), QStringLiteral("https://shop.example/?town=") + kTownTag);
    EXPECT_EQ(full.value(QStringLiteral("ID")).toString(), QStringLiteral("L1"));
    EXPECT_EQ(full.value(QStringLiteral("Type")).toString(), QStringLiteral("CLICK"));
    // Counts the characters of the caption "Our shop", not of the address.
    EXPECT_EQ(full.value(QStringLiteral("Length")).toInt(), 8);
    EXPECT_EQ(full.value(QStringLiteral("Caption")).toString(), QStringLiteral("Our shop"));
    EXPECT_EQ(full.value(QStringLiteral("XPath")).toString(), QStringLiteral("/html/body/a[1]"));
    EXPECT_EQ(full.value(QStringLiteral("Picto")).toString(), QStringLiteral("click"));
    // Compact JSON: no white space between keys and values.
    EXPECT_FALSE(fullTag().tagString().contains(QLatin1String("\": ")));
    EXPECT_FALSE(fullTag().tagString().contains(u'\n'));

    // Absent fields: the flag reads false, texts empty, length 0, optional keys left out.
    const QJsonObject bare = linkObject(LinkMergeTag().tagString());
    EXPECT_EQ(bare.value(QStringLiteral("IsFollowed")), QJsonValue(QStringLiteral("false")));
    EXPECT_EQ(bare.value(QStringLiteral("ID")), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(bare.value(QStringLiteral("Type")), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(bare.value(QStringLiteral("Caption")), QJsonValue(QStringLiteral("")));
    EXPECT_EQ(bare.value(QStringLiteral("Length")), QJsonValue(0));
    // Optional keys are left out when unset, whereas the keys checked above are written even
    // without a value.
    EXPECT_FALSE(bare.contains(QStringLiteral("XPath")));
    EXPECT_FALSE(bare.contains(QStringLiteral("Picto")));
    EXPECT_FALSE(bare.contains(QStringLiteral("SocialPrefix")));
}

TEST(LinkTagWriting, TrackingFlagValues)
{
    const struct
    {
        const char* name;
        QJsonValue value;
        bool followed;
    } cases[] = {
        {"absent", QJsonValue(QJsonValue::Undefined), false},
        {"true", QJsonValue(true), true},
        {"one", QJsonValue(1), true},
        {"zero", QJsonValue(0), false},
        {"text true", QJsonValue(QStringLiteral("true")), true},
        {"text false", QJsonValue(QStringLiteral("false")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkMergeTag tag;
        // The setter takes a JSON value of whatever type, and followed() reduces it to yes or no.
        // The number 1 and the text "true" both count as yes, an undefined value as no.
        tag.setIsFollowed(c.value);
        EXPECT_EQ(tag.followed(), c.followed);
        // The written text comes from the reduced value, so the number 1 is written as "true" and
        // not as "1".
        EXPECT_EQ(linkObject(tag.tagString()).value(QStringLiteral("IsFollowed")).toString(),
                  c.followed ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

TEST(LinkTagWriting, SocialPrefixTravelsInsideTheAddress)
{
    LinkMergeTag share =
        LinkMergeTag::withID(QStringLiteral("S1"), QJsonValue(true), QStringLiteral("https://shop.example/"),
                             int(ItemActivityKindEnum::FACEBOOK));
    share.setSocialPrefix(QStringLiteral("https://social.example/share?u="));
    // The prefix is put in front of the address whenever the address is asked for as text. Passing
    // false to URLStringWithSocialPrefix gives the address alone.
    EXPECT_EQ(share.URLString(), QStringLiteral("https://social.example/share?u=https://shop.example/"));
    EXPECT_EQ(share.URLStringWithSocialPrefix(false), QStringLiteral("https://shop.example/"));

    const LinkMergeTag reread = LinkMergeTag::withQVtagString(share.htmlTagString());
    // The tag text holds prefix and address as one string, with nothing to mark where the prefix
    // ends. After reading, the prefix is unset and its text belongs to the address, so setting it
    // again would put it there twice.
    EXPECT_EQ(reread.socialPrefix(), std::nullopt);
    EXPECT_EQ(describe(reread.url()), QStringLiteral("https://social.example/share?u=https://shop.example/"));
}

TEST(LinkTagWriting, EditionFormInsideAnAddressSurvivesTheTagText)
{
    // The builder's social buttons put a web-copy tag in its edition form after the
    // network's share address.
    LinkMergeTag webCopy = LinkMergeTag::webcopyLinkMergeTag();
    LinkMergeTag share =
        LinkMergeTag::withID(QStringLiteral("S2"), QJsonValue(true),
                             QStringLiteral("https://social.example/share?u=") + webCopy.htmlTagStringRaw(),
                             int(ItemActivityKindEnum::TWITTER));
    const QString stored = share.tagString();
    // Each inner quote sign must have exactly one backslash before it. The next check rules out a
    // doubled one, which would mean that the nested tag had been escaped twice.
    EXPECT_TRUE(stored.contains(QStringLiteral(u"\\\u00a4link\\\u00a4")));
    EXPECT_FALSE(stored.contains(QStringLiteral(u"\\\\\u00a4")));

    // Read from the attribute, the nested quotes come back as quotes.
    const LinkMergeTag reread = LinkMergeTag::withQVtagString(share.htmlTagString());
    EXPECT_TRUE(reread.URLString().startsWith(QStringLiteral("https://social.example/share?u=[[{\"link\":{")));
    // The share address in front of the nested tag is 31 characters long: 8 for the scheme, 14 for
    // the host and 9 for the rest. What follows is a complete tag, which can be read by itself and
    // has the web copy's identifier.
    EXPECT_EQ(LinkMergeTag::withQVtagString(reread.URLString().mid(31)).ID(), webCopy.ID());
}

TEST(LinkTagWriting, ShownForms)
{
    const LinkMergeTag tag = fullTag();
    // Both forms show the caption and leave out address and identifier, so neither can be turned
    // back into the tag. The second one also changes the caption to lower case.
    EXPECT_EQ(tag.pTagString(), QStringLiteral("((Our shop))"));
    EXPECT_EQ(tag.basicTagString(), QStringLiteral("{our shop}"));
    // The builder picks the class from the text, and the cast checks that it chose a link tag. A
    // wrong class gives a null pointer, which the assertion stops before it is used.
    const auto parsed = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tag.tagString()));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->tagString(), tag.tagString());
}

TEST(LinkTagConstruction, Constructors)
{
    const LinkMergeTag plain = LinkMergeTag::withID(QStringLiteral("A"), QJsonValue(true),
                                                    QStringLiteral("http://a.example"), int(ItemActivityKindEnum::RSS));
    EXPECT_EQ(plain.type(), QStringLiteral("RSS"));
    EXPECT_EQ(plain.kind(), std::optional<int>(13));
    // Without a caption argument the caption is empty but set, while the length stays unset and is
    // not 0.
    EXPECT_EQ(plain.caption(), QString());
    EXPECT_EQ(plain.length(), std::nullopt);

    const LinkMergeTag captioned = LinkMergeTag::withID(QStringLiteral("A"), QJsonValue(true), QString(),
                                                        int(ItemActivityKindEnum::CLICK), QStringLiteral("Shop"));
    // With a caption the length is its number of characters, 4 for "Shop".
    EXPECT_EQ(captioned.length(), std::optional<int>(4));
    EXPECT_EQ(describe(captioned.url()), QString());
    // An empty address text still gives one empty piece, just as when an address is split.
    EXPECT_EQ(captioned.url().size(), 1);

    // Pieces can be passed ready-made, without going through text. Joined, they give the same
    // address as the written field tag.
    const UrlPieces pieces{QStringLiteral("x="), townField()};
    const LinkMergeTag fromPieces =
        LinkMergeTag::withID(QStringLiteral("B"), QJsonValue(false), pieces, int(ItemActivityKindEnum::CLICK));
    EXPECT_EQ(fromPieces.URLString(), QStringLiteral("x=") + kTownTag);

    // The dictionary names the type in lower case and has no length and no identifier. The kind is
    // still found, and the length becomes 0.
    const LinkMergeTag fromDictionary(QJsonObject{{QStringLiteral("Type"), QStringLiteral("mailto")},
                                                  {QStringLiteral("SocialPrefix"), QStringLiteral("p:")},
                                                  {QStringLiteral("URL"), QJsonValue::Null}});
    EXPECT_EQ(fromDictionary.kind(), std::optional<int>(12));
    EXPECT_EQ(fromDictionary.length(), std::optional<int>(0));
    // No identifier is made up here, unlike when a tag is read from its text. Code that builds a
    // tag this way must set one itself if it needs it.
    EXPECT_EQ(fromDictionary.ID(), std::nullopt);
    EXPECT_EQ(fromDictionary.socialPrefix(), QStringLiteral("p:"));
    // A JSON null counts as an empty address, so the prefix is all that is left.
    EXPECT_EQ(fromDictionary.URLString(), QStringLiteral("p:"));

    const LinkMergeTag webCopy = LinkMergeTag::webcopyLinkMergeTag();
    // The caption depends on the language in use, so the expected text and its length are looked
    // up and not written out.
    const QString caption = Strings::text(QStringLiteral("ItemActivityKindEnum_WEBCOPY"));
    EXPECT_EQ(webCopy.type(), QStringLiteral("WEBCOPY"));
    EXPECT_EQ(webCopy.kind(), std::optional<int>(20));
    EXPECT_EQ(webCopy.caption(), caption);
    EXPECT_EQ(webCopy.length(), std::optional<int>(int(caption.size())));
    // The web copy tag starts without an address, though it is followed and already has its own
    // identifier.
    EXPECT_EQ(webCopy.URLString(), QString());
    EXPECT_TRUE(webCopy.followed());
    EXPECT_EQ(webCopy.ID()->size(), 22);
    EXPECT_EQ(webCopy.socialPrefix(), std::nullopt);
}

TEST(LinkTagConstruction, EqualityIgnoresKindTypeAndPicto)
{
    const LinkMergeTag tag = fullTag();
    LinkMergeTag other = tag;
    EXPECT_EQ(other, tag);
    // Equal tags must have equal hashes, or hash containers would not find them.
    EXPECT_EQ(qHash(other), qHash(tag));
    // Kind, type and picto take no part in the comparison. Code that looks for changes by
    // comparing tags will not notice a change of these three.
    other.setKind(int(ItemActivityKindEnum::RSS));
    other.setType(QStringLiteral("RSS"));
    other.setPicto(QStringLiteral("rss"));
    EXPECT_EQ(other, tag);

    // Each row changes one value on a fresh copy, so a failure points at that value. The flag row
    // swaps the boolean true for the text "true": both count as followed, yet the tags differ,
    // because the raw value is compared. The prefix row sets an empty text, which is not the same
    // as an unset prefix.
    const struct
    {
        const char* name;
        std::function<void(LinkMergeTag&)> change;
    } changes[] = {
        {"caption", [](LinkMergeTag& t) { t.setCaption(QStringLiteral("Other")); }},
        {"ID", [](LinkMergeTag& t) { t.setID(std::nullopt); }},
        {"length", [](LinkMergeTag& t) { t.setLength(std::nullopt); }},
        {"flag as text", [](LinkMergeTag& t) { t.setIsFollowed(QStringLiteral("true")); }},
        {"address", [](LinkMergeTag& t) { t.setUrlString(QStringLiteral("https://shop.example/?town=T1")); }},
        {"XPath", [](LinkMergeTag& t) { t.setXPath(std::nullopt); }},
        {"social prefix", [](LinkMergeTag& t) { t.setSocialPrefix(QString()); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        LinkMergeTag changed = tag;
        c.change(changed);
        EXPECT_FALSE(changed == tag);
    }
}

TEST(LinkTypes, Lists)
{
    const QList<LinkTypeTag>& all = LinkTypeTag::allLinkTypes();
    QList<int> codes;
    for (const LinkTypeTag& type : all)
        codes << type.code();
    // The order is part of the check, not just the contents. A new link type has to be added here
    // at its place in the list, and the counts of 15 and 16 below change with it.
    EXPECT_EQ(codes, (QList<int>{3, 19, 18, 20, 6, 7, 15, 8, 16, 11, 17, 14, 10, 9, 13, 12}));
    EXPECT_EQ(LinkTypeTag::allLinkTypes_diff().size(), 15);
    // The shorter list is the full one without type 18, UNSUBSCRIBESHOW, which leaves 15 of the 16
    // types.
    for (const LinkTypeTag& type : LinkTypeTag::allLinkTypes_diff())
        EXPECT_NE(type.code(), 18);

    const auto& byType = LinkTypeTag::allLinkTypesByType();
    EXPECT_EQ(byType.size(), 16);
    EXPECT_FALSE(byType.contains(4));
    EXPECT_FALSE(byType.contains(5));
    // The part in angle brackets is a placeholder for the user to fill in. A link whose address is
    // still just a placeholder fails its test without a request.
    EXPECT_EQ(byType.value(12).url(), QStringLiteral("mailto:<contact-mail>"));
    EXPECT_EQ(byType.value(13).url(), QStringLiteral("<rss>"));
    // A type without a preset address has none at all, which is not the same as an empty one.
    EXPECT_EQ(byType.value(20).url(), std::nullopt);
    // This preset comes from the translated texts, so it can change with the language, while the
    // other addresses checked here are fixed.
    EXPECT_EQ(byType.value(3).url(), Strings::text(QStringLiteral("UcCampTextMsg_SimpleLinkTemplate")));
    EXPECT_EQ(byType.value(10).url(), QStringLiteral("http://fr.viadeo.com/fr/company/<viadeo-account>"));
    EXPECT_EQ(byType.value(19).icon(), QStringLiteral("roundcross"));
    for (const LinkTypeTag& type : all) {
        SCOPED_TRACE(type.code());
        // The captions match those of Link, so a type has the same name in the list and on a link
        // of that type.
        EXPECT_EQ(type.caption(), Link::verboseOfType(type.code()));
        EXPECT_EQ(type.ID(), std::nullopt);
    }

    // The lookup returns a copy, so clearing its address leaves the shared table as it was. The
    // last check relies on this when it looks up type 6 again.
    LinkTypeTag copy = byType.value(6);
    EXPECT_EQ(copy, byType.value(6));
    copy.setUrl(std::nullopt);
    EXPECT_FALSE(copy == byType.value(6));
}

TEST(LinkTypes, NewTagOfAType)
{
    // A tag made from a type takes over its code and address, gets the matching type name, is
    // followed and has a fresh identifier.
    const LinkMergeTag mail = LinkMergeTag::linkTagFromLinkTypeTag(LinkTypeTag::allLinkTypesByType().value(12));
    EXPECT_EQ(mail.kind(), std::optional<int>(12));
    EXPECT_EQ(mail.type(), QStringLiteral("MAILTO"));
    EXPECT_TRUE(mail.followed());
    EXPECT_EQ(mail.URLString(), QStringLiteral("mailto:<contact-mail>"));
    EXPECT_EQ(mail.ID()->size(), 22);

    const LinkMergeTag unsubscribe = LinkMergeTag::linkTagFromLinkTypeTag(LinkTypeTag::allLinkTypesByType().value(19));
    // For this type the new tag starts with an empty address.
    EXPECT_EQ(unsubscribe.URLString(), QString());
    // The identifier belongs to the tag and not to the type, since the types in the list have
    // none.
    EXPECT_NE(unsubscribe.ID(), mail.ID());
}

} // namespace
