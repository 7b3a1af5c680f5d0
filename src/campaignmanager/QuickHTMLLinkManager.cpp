#include "QuickHTMLLinkManager.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/LibxmlTree.h"

#include <QHash>
#include <QSet>

namespace QuickHTMLLinkManager {

namespace {

struct HtmlLink
{
    QString xpath;
    QString url;
    bool matched = false;
};

// The links of the document in the order of the three queries, each element once.
QList<HtmlLink> linksOf(xmlDoc* doc)
{
    QList<HtmlLink> links;
    QSet<const xmlNode*> seen;
    LibxmlTree::ElementXPaths paths;
    const std::pair<const char*, const char*> queries[] = {
        {"//a[@href]", "href"}, {"//area[@href]", "href"}, {"//form[@action]", "action"}};
    for (const auto& [query, attribute] : queries) {
        for (const xmlNode* node : LibxmlTree::select(doc, query)) {
            if (seen.contains(node))
                continue;
            seen.insert(node);
            links.append({paths.of(node), LibxmlTree::attribute(node, attribute)});
        }
    }
    return links;
}

QString pairKey(const QString& xpath, const QString& url)
{
    return xpath + QChar(0) + url;
}

} // namespace

std::shared_ptr<CampaignLinkEntity> defaultLinkWithURL(const std::optional<QString>& url, const QString& xpath,
                                                       const QString& contentId)
{
    auto link = std::make_shared<CampaignLinkEntity>();
    link->setID(UUIDShort::UUIDShortString());
    if (url)
        link->setURL(*url);
    link->setXPath(xpath);
    link->setKind(3);
    // Present and empty: the link is tracked.
    link->setValue(QStringLiteral("TrackingID"), QStringLiteral(""));
    link->setContent_ID(contentId);
    return link;
}

bool careOfLinkWithHTML(const QString& html, const CampaignContentEntity& content, CampaignRepository& repository)
{
    const QString contentId = content.ID().toString();
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        QV_LOG_ERROR("QuickHTMLLinkManager : the HTML of content %1 does not parse; its links are kept", contentId);
        return true;
    }
    QList<std::shared_ptr<CampaignLinkEntity>> rows;
    if (!repository.linkEntitiesWhereContentID(contentId, rows))
        return false;
    QList<HtmlLink> links = linksOf(doc.get());

    QList<bool> rowMatched(rows.size(), false);
    QList<CampaignRepository::Statement> statements;

    // Exact matches: every row of the same location and address stays as it is.
    QHash<QString, QList<qsizetype>> byPair;
    for (qsizetype i = 0; i < rows.size(); ++i)
        byPair[pairKey(rows[i]->XPath(), rows[i]->URL())].append(i);
    for (HtmlLink& link : links) {
        const auto found = byPair.constFind(pairKey(link.xpath, link.url));
        if (found == byPair.constEnd())
            continue;
        for (qsizetype i : *found)
            rowMatched[i] = true;
        link.matched = true;
    }

    // The rows left, by one key; each row serves one link, each link takes one row.
    const auto remainingBy = [&](auto key) {
        QHash<QString, QList<qsizetype>> map;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!rowMatched[i])
                map[key(*rows[i])].append(i);
        }
        return map;
    };
    const auto takeFirst = [&](QHash<QString, QList<qsizetype>>& map, const QString& key) -> qsizetype {
        auto found = map.find(key);
        while (found != map.end() && !found->isEmpty()) {
            const qsizetype i = found->takeFirst();
            if (!rowMatched[i])
                return i;
        }
        return -1;
    };

    // Moved links: a row of the same address takes the new location.
    QHash<QString, QList<qsizetype>> byUrl = remainingBy([](const CampaignLinkEntity& row) { return row.URL(); });
    for (HtmlLink& link : links) {
        if (link.matched)
            continue;
        const qsizetype i = takeFirst(byUrl, link.url);
        if (i < 0)
            continue;
        rowMatched[i] = true;
        link.matched = true;
        statements.append({QStringLiteral("UPDATE Link SET XPath = ? WHERE ID = ?"), {link.xpath, rows[i]->ID()}});
    }

    // Edited addresses: a row of the same location takes the new address.
    QHash<QString, QList<qsizetype>> byXPath = remainingBy([](const CampaignLinkEntity& row) { return row.XPath(); });
    for (HtmlLink& link : links) {
        if (link.matched)
            continue;
        const qsizetype i = takeFirst(byXPath, link.xpath);
        if (i < 0)
            continue;
        rowMatched[i] = true;
        link.matched = true;
        statements.append({QStringLiteral("UPDATE Link SET URL = ? WHERE ID = ?"), {link.url, rows[i]->ID()}});
    }

    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rowMatched[i])
            statements.append({QStringLiteral("DELETE FROM Link WHERE ID = ?"), {rows[i]->ID()}});
    }
    QList<CampaignRepository::TableRow> inserts;
    for (const HtmlLink& link : std::as_const(links)) {
        if (link.matched)
            continue;
        const auto row = defaultLinkWithURL(link.url, link.xpath, contentId);
        inserts.append({QStringLiteral("Link"),
                        {{QStringLiteral("ID"), row->ID()},
                         {QStringLiteral("URL"), row->URL()},
                         {QStringLiteral("XPath"), row->XPath()},
                         {QStringLiteral("Kind"), row->Kind()},
                         {QStringLiteral("TrackingID"), row->value(QStringLiteral("TrackingID"))},
                         {QStringLiteral("Content_ID"), contentId}}});
    }
    if (statements.isEmpty() && inserts.isEmpty())
        return true;
    return repository.replaceRowsInOneTransaction(statements, inserts);
}

} // namespace QuickHTMLLinkManager
