/*
 * Checks that renewing identifiers changes the ID of link tags and nothing else in a text.
 * TemplateLinkIds::renew() returns the new text and works with a hash from old to new identifiers:
 * an entry already there is used, and a missing one is added. Passing the same hash for several
 * texts keeps their links in step.
 */
#include "campaigns/templates/TemplateLinkIds.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kCurrency(QChar(0x00A4));

// Taken by value because replace() edits the string in place; the caller's tag keeps its plain
// quotes.
QString attributeForm(QString tag)
{
    return tag.replace(u'"', kCurrency);
}

} // namespace

TEST(TemplateLinkIds, OnlyTheIdentifierOfALinkTagChanges)
{
    // The old identifier also stands in the tag's address and caption, and around it.
    const QString link =
        QStringLiteral(R"([[{"link":{"URL":"https://a.example/k7?id=k7","ID":"k7","Caption":"k7"}}]])");
    const QString renewedLink =
        QStringLiteral(R"([[{"link":{"URL":"https://a.example/k7?id=k7","ID":"NEW","Caption":"k7"}}]])");
    // The key may also be spelled "Link", and the spaces around the colon must survive the change.
    const QString spaced = QStringLiteral(R"([[{"Link":{"ID" : "k7","URL":"k7"}}]])");
    const QString field = QStringLiteral(R"([[{"Field":{"ID":"k7","Caption":"Town"}}]])");
    const struct
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"stored form", QStringLiteral("k7 ") + link + QStringLiteral(" k7"),
         QStringLiteral("k7 ") + renewedLink + QStringLiteral(" k7")},
        {"attribute form", QStringLiteral("<a qvtag=\"%1\">k7</a>").arg(attributeForm(link)),
         QStringLiteral("<a qvtag=\"%1\">k7</a>").arg(attributeForm(renewedLink))},
        {"capital key and spaces", spaced, QStringLiteral(R"([[{"Link":{"ID" : "NEW","URL":"k7"}}]])")},
        {"field tags stay", field + link, field + renewedLink},
        {"not JSON", QStringLiteral("[[k7]] [[{\"link\":]]"), QStringLiteral("[[k7]] [[{\"link\":]]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the outcome is known: k7 becomes NEW. A new hash for each case
        // keeps entries from carrying over.
        QHash<QString, QString> renewed{{QStringLiteral("k7"), QStringLiteral("NEW")}};
        EXPECT_EQ(TemplateLinkIds::renew(c.text, renewed), c.expected);
    }
}

TEST(TemplateLinkIds, TheSameIdentifierGetsTheSameNewOneAcrossTexts)
{
    const QString link = QStringLiteral(R"([[{"link":{"ID":"old","URL":"u"}}]])");
    QHash<QString, QString> renewed;
    const QString first = TemplateLinkIds::renew(link, renewed);
    const QString second = TemplateLinkIds::renew(attributeForm(link), renewed);
    // Still one entry after two calls: the attribute form found "old" in the hash instead of
    // adding its own.
    ASSERT_EQ(renewed.size(), 1);
    const QString fresh = renewed.value(QStringLiteral("old"));
    EXPECT_NE(fresh, QStringLiteral("old"));
    // replace() works in place and link is const, so a copy is edited. "old" occurs in it once, as
    // the identifier.
    EXPECT_EQ(first, QString(link).replace(QStringLiteral("old"), fresh));
    EXPECT_EQ(second, attributeForm(QString(link).replace(QStringLiteral("old"), fresh)));
}
