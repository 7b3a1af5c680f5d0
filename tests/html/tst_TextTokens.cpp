/*
 * Checks the trip of stored text into the runs an editor shows and back, and the cleaned form used
 * to compare two versions of a text. Small helpers build field and link tags and write runs as
 * short strings, so that each table row can state what is shown and what is stored again. The trip
 * is not always an identity: stored fields come back in their shown form, and link tags come back
 * as a parse followed by a fresh write gives them. Other tests build runs by hand to see how
 * links, tokens and objects are written out.
 */
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TextEditorText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = TextEditorRun::Kind;

// Uses the caption as the ID too, so one word describes the whole tag; its shown form is that word
// in double round brackets.
FieldMergeTagPtr field(const QString& caption)
{
    auto tag = std::make_shared<FieldMergeTag>();
    tag->setCaption(caption);
    tag->setID(caption);
    return tag;
}

// Puts the kind first because the tests vary it most. The default ID has 22 characters, the same
// length the tests expect of a newly made one.
LinkMergeTag link(int kind, const UrlPieces& url, const QString& id = QStringLiteral("AbCdEfGhIjKlMnOpQrStUv"))
{
    return LinkMergeTag::withID(id, true, url, kind);
}

// What the editor shows: one letter per run kind, then its text.
QString describe(const TextEditorRuns& runs)
{
    QStringList parts;
    for (const TextEditorRun& run : runs) {
        // A token without a tag, or whose tag has no kind, prints as "K:-1", and run kinds not
        // expected from stored text print as "?", so both show up in a failed comparison instead
        // of being skipped.
        switch (run.kind) {
        case Kind::Text:
            parts << QStringLiteral("T:") + run.text;
            break;
        case Kind::TaggedLink:
            parts << QStringLiteral("L:") + run.text;
            break;
        case Kind::Token:
            parts << QStringLiteral("K:%1").arg(run.tag ? run.tag->kind().value_or(-1) : -1);
            break;
        default:
            parts << QStringLiteral("?");
        }
    }
    return parts.join(QLatin1Char('|'));
}

// The stored form a tag has once read back, as the editor writes it.
QString reserialised(const QString& stored)
{
    // Expected values go through the same parse and write as the text under test, so a difference
    // in form between a built tag and one read back does not count as a failure. A text that is no
    // link tag gives an empty string.
    const auto tag = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(stored));
    return tag ? tag->tagString() : QString();
}

TEST(TextTokens, StoredTextToEditorAndBack)
{
    // Kinds 19 and 20 become tokens, which show no text, while the links of kind 3 below become
    // tagged links that show their address.
    const QString unsubscribe = link(19, {QString()}).tagString();
    const QString webCopy = link(20, {QString()}, QStringLiteral("ZyXwVuTsRqPoNmLkJiHgFe")).tagString();
    // The address is made of pieces, a plain text and a field tag; the editor shows them joined,
    // with the field as "((Email))".
    const QString personalised =
        link(3, {QStringLiteral("https://shop.example/?m="), field(QStringLiteral("Email"))}).tagString();
    // The "{utm}" part is left out of what is shown, yet it must come back when the run is stored.
    const QString curly = link(3, {QStringLiteral("https://shop.example/{utm}sale")}).tagString();
    const QString fieldTag = field(QStringLiteral("City"))->tagString();
    SystemMergeTag system;
    system.setCaption(SystemMergeTag::campaignNameCaption());
    const QString systemTag = system.tagString();
    const QString broken = QStringLiteral("[[{\"link\":{\"URL\":]]");

    const struct
    {
        const char* name;
        QString stored;
        QString shown;
        // Differs from the stored text for a field: "In " and the City tag come back as "In
        // ((City))". System tags and broken ones come back letter for letter, as they were plain
        // text all along.
        QString back;
    } cases[] = {
        {"empty", QString(), QString(), QString()},
        {"plain with a shown field", QStringLiteral("Hello ((Email)),\nwelcome"),
         QStringLiteral("T:Hello ((Email)),\nwelcome"), QStringLiteral("Hello ((Email)),\nwelcome")},
        {"unsubscribe token", QStringLiteral("Bye ") + unsubscribe, QStringLiteral("T:Bye |K:19"),
         QStringLiteral("Bye ") + reserialised(unsubscribe)},
        {"two tokens keep their places", unsubscribe + QStringLiteral(" and ") + webCopy,
         QStringLiteral("K:19|T: and |K:20"),
         reserialised(unsubscribe) + QStringLiteral(" and ") + reserialised(webCopy)},
        {"personalised link shows its field", QStringLiteral("Go ") + personalised,
         QStringLiteral("T:Go |L:https://shop.example/?m=((Email))"),
         QStringLiteral("Go ") + reserialised(personalised)},
        {"curly piece hidden, kept in the tag", curly, QStringLiteral("L:https://shop.example/sale"),
         reserialised(curly)},
        {"stored field becomes its shown form", QStringLiteral("In ") + fieldTag, QStringLiteral("T:In ((City))"),
         QStringLiteral("In ((City))")},
        {"system tag unchanged", systemTag + QStringLiteral("!"),
         QStringLiteral("T:") + systemTag + QStringLiteral("!"), systemTag + QStringLiteral("!")},
        {"unparsable tag stays text", QStringLiteral("a ") + broken + QStringLiteral(" b"),
         QStringLiteral("T:a ") + broken + QStringLiteral(" b"), QStringLiteral("a ") + broken + QStringLiteral(" b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextEditorRuns runs = TextEditorText::editorTextFromStored(c.stored);
        EXPECT_EQ(describe(runs), c.shown);
        // Feeds the very runs just described back in, so each row tests both directions on the
        // same data.
        EXPECT_EQ(TextEditorText::storedFromEditorText(runs), c.back);
    }
}

TEST(TextTokens, TaggedLinkWritesItsTagWhateverItsText)
{
    const QString stored = link(3, {QStringLiteral("https://shop.example/")}).tagString();
    TextEditorRuns runs = TextEditorText::editorTextFromStored(stored);
    ASSERT_EQ(runs.size(), 1);
    // Changes the visible text alone; the stored result must still come from the tag.
    runs[0].text = QStringLiteral("typed over");
    EXPECT_EQ(TextEditorText::storedFromEditorText(runs), reserialised(stored));
    // The run holds the tag itself: a later change of it is written back.
    runs[0].tag->setUrlString(QStringLiteral("https://other.example/"));
    // Works because the tag is reached through a pointer the run holds, and storing reads it
    // afresh rather than reusing the text it was parsed from.
    EXPECT_TRUE(TextEditorText::storedFromEditorText(runs).contains(QStringLiteral("other.example")));
}

TEST(TextTokens, ForeignLinksBecomeNewTrackedTags)
{
    const struct
    {
        QString visible;
        int kind;
    } cases[] = {
        {QStringLiteral("https://www.facebook.com/atelier"), 6},
        {QStringLiteral("https://atelier.example/"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible.toStdString());
        // The visible text and the pasted target differ on purpose. The new tag must take its
        // address, and the kind that follows from it, from the visible text: the facebook.com
        // address gives kind 6, the other one 3.
        const QString stored = TextEditorText::storedFromEditorText(
            {TextEditorRun::foreignLink(c.visible, QStringLiteral("https://pasted.example/"))});
        const auto tag = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(stored));
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->kind(), c.kind);
        EXPECT_TRUE(tag->followed());
        EXPECT_EQ(tag->URLString(), c.visible);
        // value_or turns a missing ID into size 0, so the check fails cleanly instead of
        // dereferencing nothing.
        EXPECT_EQ(tag->ID().value_or(QString()).size(), 22);
    }
    // A link value without an address is no link.
    EXPECT_EQ(TextEditorText::storedFromEditorText({TextEditorRun::foreignLink(QStringLiteral("x"), QString())}),
              QStringLiteral("x"));
}

TEST(TextTokens, ObjectsGoOutAsTheirFileStem)
{
    // Kind 3 is shown as a tagged link when read from stored text, so a token holding it does not
    // keep its run kind over the trip.
    const LinkMergeTag click = link(3, {QStringLiteral("https://a.example/x.html")});
    // A token made for a link of another kind goes out as that tag and comes back as a
    // tagged link.
    const QString stored =
        TextEditorText::storedFromEditorText({TextEditorRun::token(std::make_shared<LinkMergeTag>(click))});
    EXPECT_EQ(stored, click.tagString());
    EXPECT_EQ(describe(TextEditorText::editorTextFromStored(stored)), QStringLiteral("L:https://a.example/x.html"));
    // Two endings go, ".tiff" and then ".png", but the stem keeps its own dot; a name without a
    // dot is left whole.
    EXPECT_EQ(TextEditorText::storedFromEditorText({TextEditorRun::object(QStringLiteral("photo.large.png.tiff"))}),
              QStringLiteral("photo.large"));
    EXPECT_EQ(TextEditorText::stemOfFileName(QStringLiteral("noextension")), QStringLiteral("noextension"));
}

TEST(TextTokens, CleanedTagsCompareTextAndHTMLVersions)
{
    const QString unsubscribe = link(19, {QString()}).tagString();
    // Mixes the three sorts of piece a link address may hold here: plain text, a field tag and a
    // curly group inside text.
    const QString personalised =
        link(3, {QStringLiteral("https://shop.example/?m="), field(QStringLiteral("Email")), QStringLiteral("&{src}")})
            .tagString();
    SystemMergeTag system;
    system.setCaption(QStringLiteral("Date"));
    // The unsubscribe link turns into a fixed marker that keeps its curly braces, while "{src}"
    // within the other link's address becomes "((src))".
    EXPECT_EQ(TextEditorText::cleanTagsInText(unsubscribe + QStringLiteral(" ") + personalised),
              QStringLiteral("{$UNSUBSCRIBEREAL} https://shop.example/?m=((Email))&((src))"));
    // Each sort of tag has its own form: the field gives round brackets, the system tag chevrons,
    // and the curly group is rewritten with round brackets.
    EXPECT_EQ(TextEditorText::cleanTagsInText(field(QStringLiteral("City"))->tagString() + system.tagString() +
                                              QStringLiteral(" {name}")),
              QStringLiteral("((City))<<Date>> ((name))"));
    // The same text, however its tags were written, gives one form.
    EXPECT_EQ(TextEditorText::cleanTagsInText(QStringLiteral("Hi ") + field(QStringLiteral("City"))->tagString()),
              TextEditorText::cleanTagsInText(QStringLiteral("Hi ((City))")));
}

} // namespace
