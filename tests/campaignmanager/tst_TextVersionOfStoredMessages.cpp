// The text version of a message stored by the code editor, as the text version page
// makes it: from the stored file and the link rows recorded when it was stored.
#include "CampaignSessionFixture.h"

#include "campaignmanager/CampaignHtmlTags.h"
#include "campaigns/CampaignRepository.h"
#include "html/HTMLManagerLinks.h"
#include "html/LinkMergeTag.h"

#include "QtPrinters.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using TextVersionOfStoredMessages = CampaignSessionFixture;

QString storedTextFixture(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_HTML_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The link tags of a text version, in the order of the text: kind and address.
QStringList linkTagsInText(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("\\(\\[\\[\\{\"link\":.*?\\}\\}\\]\\]\\)"));
    QStringList tags;
    for (auto match = tag.globalMatch(text); match.hasNext();) {
        const QString found = match.next().captured();
        const LinkMergeTag link = LinkMergeTag::withQVtagString(found.mid(1, found.size() - 2));
        tags.append(QStringLiteral("%1 %2").arg(link.kind().value_or(-1)).arg(link.URLString()));
    }
    return tags;
}

} // namespace

// Every link of the stored message, tracked or not and the unsubscribe link included,
// follows its text with its row's address, whether or not the message's tables name
// their "tbody", and when the stored text is rewritten without the message's scripts.
TEST_F(TextVersionOfStoredMessages, EveryLinkOfACodeEditorMessageIsInItsText)
{
    const struct
    {
        const char* name;
        QString html;
    } cases[] = {
        {"a table with tbody",
         QStringLiteral("<html><body><table><tbody><tr><td><a href=\"https://a.example/1\">One</a></td></tr>"
                        "</tbody></table></body></html>")},
        {"a table without tbody",
         QStringLiteral("<html><body><table><tr><td><a href=\"https://a.example/1\">One</a></td></tr></table>"
                        "</body></html>")},
        {"nested tables without tbody and an unsubscribe link",
         QStringLiteral("<html><body><table><tr><td><table><tr><td><a href=\"https://a.example/1\">One</a>"
                        "</td><td><a href=\"mailto:shop@a.example\">Write</a></td></tr></table></td></tr>"
                        "<tr><td><a href=\"{$UNSUBSCRIBEREAL}\">Unsubscribe</a></td></tr></table></body></html>")},
        {"tables without tbody in a message with a script",
         QStringLiteral("<html><head><script>track()</script></head><body><table><tr><td>"
                        "<a href=\"https://a.example/1\" onclick=\"track()\">One</a></td></tr></table>"
                        "<table><tr><td><a href=\"{$UNSUBSCRIBEREAL}\">Unsubscribe</a></td></tr></table>"
                        "</body></html>")},
        {"a link straying in a table, which the parsers place apart",
         QStringLiteral("<html><body><table><a href=\"https://a.example/s\">Stray</a><tr><td>"
                        "<a href=\"https://a.example/1\">One</a></td></tr></table></body></html>")},
        {"a link around a table",
         QStringLiteral("<div><a href=\"https://a.example/1\"><table><tr><td>Go</td></tr></table></a></div>"
                        "<a href=\"https://a.example/2\">Two</a>")},
        {"a public template without tbody", storedTextFixture(QStringLiteral("templates/mailgun_alert.html"))},
        {"a public template mixing tables with and without tbody",
         storedTextFixture(QStringLiteral("templates/call_to_action.html"))},
        {"a public template whose rows run between template loops",
         storedTextFixture(QStringLiteral("templates/receipt.html"))},
    };
    const auto campaign = createAndOpen();
    ASSERT_TRUE(campaign);
    const CampaignSendEntity& send = *campaign->sendA();
    CampaignContentEntity& content = *campaign->sendAhtmlContent();
    content.setEditorUsed(2);
    CampaignRepository& db = *campaign->repository();
    for (const auto& c : cases) {
        ASSERT_FALSE(c.html.isEmpty()) << c.name;
        const qsizetype links = HTMLManager::linksFromHTML(c.html).value_or(QList<QVariantMap>()).size();
        ASSERT_GT(links, 0) << c.name;

        Error error;
        ASSERT_TRUE(campaign->recordHTMLClassicFileForSend(send, c.html, content, &error))
            << c.name << ": " << error.description().toStdString();
        const std::optional<QString> stored = campaign->correctHTMLFileForSend(send, 2);
        ASSERT_TRUE(stored) << c.name;
        // The rows, in the order of the stored message's links.
        QHash<QString, QVariantMap> rowAt;
        for (const QVariantMap& row : db.linksWhereContentID(content.ID().toString()))
            rowAt.insert(row.value(QStringLiteral("XPath")).toString(), row);
        ASSERT_EQ(rowAt.size(), links) << c.name;
        QStringList expected;
        for (const QVariantMap& link : HTMLManager::linksFromHTML(*stored).value_or(QList<QVariantMap>())) {
            const QVariantMap row = rowAt.value(link.value(QStringLiteral("xpath")).toString());
            expected.append(QStringLiteral("%1 %2")
                                .arg(row.value(QStringLiteral("Kind")).toInt())
                                .arg(row.value(QStringLiteral("URL")).toString()));
        }
        ASSERT_EQ(expected.size(), links) << c.name;
        const QString text = CampaignHtmlTags::convertHTMLToTextWithTags(*stored, db, content).value_or(QString());
        EXPECT_EQ(linkTagsInText(text), expected) << c.name << "\n" << text.toStdString();
    }
}
