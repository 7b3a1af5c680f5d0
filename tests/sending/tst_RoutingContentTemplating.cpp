/*
 * Checks how RoutingContentTemplating turns field names, system tags and JSON tags into
 * double-brace placeholders, and which address each link of a send gets. The helpers build the
 * input, and templating() supplies the same three recipient fields to nearly all the tests. Text
 * goes through templateContent, a single link row through templateLink and a list of rows through
 * makeRoutingUrls, with a shared set gathering the field IDs that were used. Most tests are tables
 * of input and expected output, and none needs a service or a database.
 */
#include "sending/RoutingContentTemplating.h"

#include "core/Strings.h"
#include "html/TagBuilder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Placeholders end in these IDs, not in the captions: {Prénom} becomes
// {{recipient.fieldFirstName}}.
const QString FirstNameID = QStringLiteral("fieldFirstName");
const QString TownID = QStringLiteral("fieldTown");

// Length is the number of characters in the caption, 5 for "Ville", so the tag agrees with itself
// for any caption passed in.
QString fieldTag(const QString& caption, const QString& id)
{
    return QStringLiteral("[[{\"Field\":{\"Caption\":\"%1\",\"ID\":\"%2\",\"Length\":%3}}]]")
        .arg(caption, id)
        .arg(caption.size());
}

// The ID here is that of the campaign's link, which a row holds as OriginalID, not the ID of the
// send's own row.
QString linkTag(const QString& id)
{
    return QStringLiteral("[[{\"link\":{\"ID\":\"%1\",\"URL\":\"https://x.example\",\"Type\":\"CLICK\",\"Length\":4,"
                          "\"Caption\":\"Link\",\"IsFollowed\":1}}]]")
        .arg(id);
}

// ID is the send's link and OriginalID the campaign link it was copied from. trackingID is a
// QVariant so that a case can pass an invalid one, as for a column without a value.
QVariantMap linkRow(const QString& id, const QString& originalID, qint64 kind, const QString& url,
                    const QVariant& trackingID = QStringLiteral("T"))
{
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("OriginalID"), originalID},
            {QStringLiteral("Kind"), kind},
            {QStringLiteral("URL"), url},
            {QStringLiteral("TrackingID"), trackingID}};
}

RoutingContentTemplating templating(RoutingTemplatingCampaign campaign = {})
{
    // Lets a test set only the kinds it cares about. The default name has a space, an apostrophe
    // and accents, which the analytics test needs for its encoding.
    if (campaign.displayName.isEmpty())
        campaign.displayName = QStringLiteral("Soldes d'été");
    // The third caption differs from the first only by case and accent. Matching ignores both and
    // the first field wins, so {prenom} gives fieldFirstName and not "second".
    return RoutingContentTemplating({{QStringLiteral("Prénom"), FirstNameID},
                                     {QStringLiteral("Ville"), TownID},
                                     {QStringLiteral("prenom"), QStringLiteral("second")}},
                                    campaign);
}

class RoutingContentTemplatingTest : public ::testing::Test
{
protected:
    // The cases write the system tags by their English names, so the language is fixed before each
    // test.
    void SetUp() override { Strings::setLanguage(QStringLiteral("en")); }
};

TEST_F(RoutingContentTemplatingTest, NamesAndTagsOfHeadersBecomePlaceholders)
{
    // An unknown name disappears in single braces and double parentheses but stays as written
    // between double angle brackets. A link tag also disappears, since this form of
    // templateContent is given no link rows.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("{Email} and ((EMAIL))"), QStringLiteral("{{recipient.email}} and {{recipient.email}}")},
        {QStringLiteral("Hi {prenom}"), QStringLiteral("Hi {{recipient.fieldFirstName}}")},
        {QStringLiteral("Hi ((PRÉNOM)) of ((ville))"),
         QStringLiteral("Hi {{recipient.fieldFirstName}} of {{recipient.fieldTown}}")},
        {QStringLiteral("a{nosuchfield}b((nosuchfield))c<<nosuchfield>>"), QStringLiteral("abc<<nosuchfield>>")},
        {QStringLiteral("To ") + fieldTag(QStringLiteral("Ville"), TownID),
         QStringLiteral("To {{recipient.fieldTown}}")},
        {QStringLiteral("Go ") + linkTag(QStringLiteral("L1")) + QStringLiteral("!"), QStringLiteral("Go !")},
        // The first pass takes ((name)) as a field name; only <<name>> reaches the system tags.
        {QStringLiteral("<<Campaign name>>: ((campaign name))"), QStringLiteral("Soldes d'été: ")},
    };
    for (const auto& c : cases) {
        // A fresh set for each case. It must stay empty even for the field tag, unlike in the link
        // addresses tested further down.
        QSet<QString> used;
        EXPECT_EQ(templating().templateContent(c.text, used), c.expected) << c.text.toStdString();
        EXPECT_TRUE(used.isEmpty()) << c.text.toStdString();
    }
}

TEST_F(RoutingContentTemplatingTest, LinkRuleFollowsKindWebCopyAndTracking)
{
    // For kinds 18 and 19 the campaign's choice decides: 1 gives real, 2 show and 3 user, whatever
    // track says, while 0 with tracking gives an ordinary tracked link. Kind 20 becomes the web
    // copy only with webcopy set and webCopyKind 0; with webCopyKind 1 it is a tracked link even
    // though track is false. Kind 3 needs both track and a tracking ID, and otherwise keeps its
    // own address.
    const struct
    {
        qint64 kind;
        qint64 unsubscription;
        qint64 webCopyKind;
        bool webcopy;
        bool track;
        QVariant trackingID;
        QString expected;
    } cases[] = {
        {19, 2, 0, false, false, QStringLiteral("T"), QStringLiteral("{{tracking.unsubscribe.show}}")},
        {18, 1, 0, false, false, QStringLiteral("T"), QStringLiteral("{{tracking.unsubscribe.real}}")},
        {19, 3, 0, false, true, QStringLiteral("T"), QStringLiteral("{{tracking.unsubscribe.user}}")},
        {19, 0, 0, false, true, QStringLiteral("T"), QStringLiteral("{{tracking.link.S1}}")},
        {20, 0, 0, true, false, QStringLiteral("T"), QStringLiteral("{{tracking.webcopy}}")},
        {20, 0, 1, true, false, QStringLiteral("T"), QStringLiteral("{{tracking.link.S1}}")},
        {20, 0, 0, false, false, QStringLiteral("T"), QStringLiteral("https://a.example/p")},
        {3, 0, 0, false, true, QStringLiteral("T"), QStringLiteral("{{tracking.link.S1}}")},
        {3, 0, 0, false, true, QVariant(), QStringLiteral("https://a.example/p")},
        {3, 0, 0, false, false, QStringLiteral("T"), QStringLiteral("https://a.example/p")},
    };
    for (const auto& c : cases) {
        RoutingTemplatingCampaign campaign;
        campaign.unsubscriptionKind = c.unsubscription;
        campaign.webCopyKind = c.webCopyKind;
        // Two different IDs show which one is used where: the placeholder must name S1, while the
        // tag in the text refers to L1.
        const QVariantMap row = linkRow(QStringLiteral("S1"), QStringLiteral("L1"), c.kind,
                                        QStringLiteral("https://a.example/p"), c.trackingID);
        EXPECT_EQ(templating(campaign).templateLink(&row, c.webcopy, c.track), c.expected) << c.kind;
        // A link tag of the text version finds its row by the campaign link it copies.
        QSet<QString> used;
        EXPECT_EQ(templating(campaign).templateContent(linkTag(QStringLiteral("L1")), {row}, c.webcopy, c.track, used),
                  c.expected);
    }
    // No row gives no value rather than an empty string, so a caller can tell a missing link from
    // an empty address.
    EXPECT_EQ(templating().templateLink(nullptr, true, true), std::nullopt);
    // A campaign that never chose how its readers leave unsubscribes them in one click,
    // as its links page shows: no tracked link the send's addresses would not hold.
    const QVariantMap unsubscribe =
        linkRow(QStringLiteral("S1"), QStringLiteral("L1"), 18, QString(), QStringLiteral("T"));
    // Tracking is on and the row has a tracking ID, yet the unsubscribe placeholder wins over a
    // tracked link.
    EXPECT_EQ(templating(RoutingTemplatingCampaign()).templateLink(&unsubscribe, false, true),
              QStringLiteral("{{tracking.unsubscribe.real}}"));
}

TEST_F(RoutingContentTemplatingTest, AnalyticsParametersAreEncodedAndJoinedToTheAddress)
{
    // The parameters start with a question mark, or with an ampersand when the address already has
    // a query, and always go before the fragment. The scheme is recognised in capitals and left as
    // written; mailto and ftp addresses stay untouched.
    const struct
    {
        QString url;
        QString expected;
    } cases[] = {
        {QStringLiteral("https://a.example/p"),
         QStringLiteral("https://a.example/"
                        "p?utm_source=news%20letter&utm_medium=e%26mail&utm_campaign=Soldes%20d%27%C3%A9t%C3%A9")},
        {QStringLiteral("https://a.example/p?ref=1#top"),
         QStringLiteral(
             "https://a.example/"
             "p?ref=1&utm_source=news%20letter&utm_medium=e%26mail&utm_campaign=Soldes%20d%27%C3%A9t%C3%A9#top")},
        {QStringLiteral("HTTP://a.example/#frag"),
         QStringLiteral("HTTP://a.example/"
                        "?utm_source=news%20letter&utm_medium=e%26mail&utm_campaign=Soldes%20d%27%C3%A9t%C3%A9#frag")},
        {QStringLiteral("mailto:shop@a.example"), QStringLiteral("mailto:shop@a.example")},
        {QStringLiteral("ftp://files.example/x"), QStringLiteral("ftp://files.example/x")},
    };
    // The ampersand in "e&mail" must become %26 or it would begin a new parameter. The campaign
    // name is a tag that is replaced first and encoded afterwards.
    const RoutingAnalytics analytics{true, QStringLiteral("news letter"), QStringLiteral("e&mail"),
                                     QStringLiteral("<<Campaign name>>")};
    for (const auto& c : cases) {
        const auto urls = templating().makeRoutingUrls({linkRow(QStringLiteral("S1"), QStringLiteral("L1"), 3, c.url)},
                                                       nullptr, QString(), QString(), analytics);
        // Fatal, because the lines below read the optional, which is undefined when it is empty.
        ASSERT_TRUE(urls.has_value());
        ASSERT_EQ(urls->size(), 1);
        EXPECT_EQ(urls->first().url, c.expected) << c.url.toStdString();
        // The entry is named after the send's link, S1, not the campaign's L1.
        EXPECT_EQ(urls->first().uid, QStringLiteral("S1"));
    }
}

TEST_F(RoutingContentTemplatingTest, LinkListsSkipUnsubscribeLinksAndTemplateAddresses)
{
    // An empty input gives no value, whereas a list whose rows are all skipped gives an empty
    // list, as the next case shows.
    EXPECT_EQ(templating().makeRoutingUrls({}, nullptr, QString(), QString(), {}), std::nullopt);
    // Kinds 18 and 19 are skipped whatever their address, even the plain "x"; the third row is
    // skipped for its empty address.
    const auto onlyUnsubscribe = templating().makeRoutingUrls(
        {linkRow(QStringLiteral("U1"), QStringLiteral("U"), 19, QStringLiteral("{$UNSUBSCRIBEREAL}")),
         linkRow(QStringLiteral("U2"), QStringLiteral("V"), 18, QStringLiteral("x")),
         linkRow(QStringLiteral("E"), QStringLiteral("E"), 3, QString())},
        nullptr, QString(), QString(), {});
    ASSERT_TRUE(onlyUnsubscribe.has_value());
    EXPECT_TRUE(onlyUnsubscribe->isEmpty());

    QSet<QString> used;
    // Four forms in one address: a field tag, a field by caption, a system tag in parentheses and
    // an unknown name. The unknown one leaves "z=" with nothing after it, so the parameter itself
    // survives.
    const QString address = QStringLiteral("https://a.example/?c=") + fieldTag(QStringLiteral("Ville"), TownID) +
                            QStringLiteral("&n={Prénom}&w=((Web copy))&z={nosuch}");
    const auto urls = templating().makeRoutingUrls({linkRow(QStringLiteral("S1"), QStringLiteral("L1"), 3, address)},
                                                   &used, QString(), QString(), {});
    ASSERT_EQ(urls->size(), 1);
    EXPECT_EQ(urls->first().url,
              QStringLiteral("https://a.example/?c={{recipient.fieldTown}}&n={{recipient.fieldFirstName}}"
                             "&w={{tracking.webcopy}}&z="));
    // The field tag counts as used; a name matched by caption does not.
    EXPECT_EQ(used, QSet<QString>{TownID});
}

TEST_F(RoutingContentTemplatingTest, SocialWebCopyLinkSharesTheFirstLinkOfItsKind)
{
    const QString webcopyTag = QStringLiteral("[[{\"link\":{\"ID\":\"W\",\"URL\":\"\",\"Type\":\"WEBCOPY\",\"Length\":"
                                              "0,\"Caption\":\"\",\"IsFollowed\":1}}]]");
    // Answers only for content C1 and kind 6, so FB1 in the result proves that both the content ID
    // argument and the row's own kind reached the lookup.
    RoutingContentTemplating withLookup({}, {}, [](const QString& contentID, qint64 kind) -> std::optional<QString> {
        return contentID == QLatin1String("C1") && kind == 6 ? std::optional<QString>(QStringLiteral("FB1"))
                                                             : std::nullopt;
    });
    // The web copy tag inside the address becomes the tracked link FB1, not W from the tag nor S1
    // from the row. "Sale" is added as the text parameter, after an ampersand because the address
    // already has a query.
    const auto urls =
        withLookup.makeRoutingUrls({linkRow(QStringLiteral("S1"), QStringLiteral("L1"), 6,
                                            QStringLiteral("https://social.example/share?u=") + webcopyTag)},
                                   nullptr, QStringLiteral("Sale"), QStringLiteral("C1"), {});
    ASSERT_EQ(urls->size(), 1);
    EXPECT_EQ(urls->first().url, QStringLiteral("https://social.example/share?u={{tracking.link.FB1}}&text=Sale"));
}

} // namespace
