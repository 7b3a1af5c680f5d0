/*
 * Runs HTMLManager on small HTML strings, fixture pages and temporary files, and checks which
 * links, images, modules and empty files it reports. List results are optional, so the tests keep
 * apart no value, an empty list and a list of records. Records are turned into JSON text before a
 * golden comparison.
 */
#include "html/HTMLManagerLinks.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A missing list becomes the line "none" and an empty one an empty JSON array, so a golden file
// can tell the two apart.
QString recordsText(const std::optional<QList<QVariantMap>>& records)
{
    if (!records)
        return QStringLiteral("none\n");
    QVariantList list;
    for (const QVariantMap& record : *records)
        list.append(record);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Indented));
}

TEST(LinksAndImages, FixtureListsMatchTheirGoldenRecords)
{
    const QString html = HtmlTreeChecks::readData(QStringLiteral("links.html"));
    ASSERT_FALSE(html.isEmpty());
    HtmlTreeChecks::expectGolden(recordsText(HTMLManager::linksFromHTML(html)), QStringLiteral("links.records.json"));
    HtmlTreeChecks::expectGolden(recordsText(HTMLManager::imagesFromHTML(html)), QStringLiteral("images.records.json"));
}

TEST(LinksAndImages, NothingWithoutCandidatesButAnEmptyListWithoutAddresses)
{
    EXPECT_FALSE(HTMLManager::linksFromHTML(QStringLiteral("<p>no links</p>")));
    EXPECT_FALSE(HTMLManager::imagesFromHTML(QStringLiteral("<p>no images</p>")));
    // Both anchors are candidates, so a list comes back, but neither address counts and it stays
    // empty.
    const auto links = HTMLManager::linksFromHTML(QStringLiteral("<a href=\"\">x</a><a href=\"about:blank\">y</a>"));
    ASSERT_TRUE(links);
    EXPECT_TRUE(links->isEmpty());
}

TEST(LinksAndImages, AnOriginalThatIsALocalFileIsOfSourceTypeOne)
{
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("my photo.png"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // One arg call fills all three %1 places, so the last image names "my photo.png.missing",
    // which does not exist and falls back to type 2.
    const auto images = HTMLManager::imagesFromHTML(
        QStringLiteral("<img src=\"a.png\" qvsrc=\"%1\"><img src=\"b.png\" qvsrc=\"file://%1\">"
                       "<img src=\"c.png\" qvsrc=\"https://e.com/c.png\"><img src=\"d.png\" qvsrc=\"%1.missing\">")
            .arg(local));
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 4);
    EXPECT_EQ(images->at(0).value("sourceType"), 1);
    EXPECT_EQ(images->at(1).value("sourceType"), 1);
    EXPECT_EQ(images->at(2).value("sourceType"), 2);
    EXPECT_EQ(images->at(3).value("sourceType"), 2);
}

TEST(LinksAndImages, ContentFilesAreCheckedForModulesAndText)
{
    QTemporaryDir folder;
    // The file closes when the lambda returns, which flushes the text before the path is used.
    const auto write = [&folder](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString withModule =
        write("m.html", "<html><body><div class=\"module mobilehiddenmodule\">x</div></body></html>");
    // The class "modules" merely starts with "module", so a plain substring search would wrongly
    // match it.
    const QString withoutModule = write("n.html", "<html><body><div class=\"modules\">x</div></body></html>");
    const QString empty = write("e.html", "");
    EXPECT_TRUE(HTMLManager::hasModules(withModule));
    EXPECT_FALSE(HTMLManager::hasModules(withoutModule));
    EXPECT_FALSE(HTMLManager::hasModules(folder.filePath("missing.html")));
    EXPECT_FALSE(HTMLManager::hasModules(QString()));

    EXPECT_TRUE(HTMLManager::isBodyEmpty(empty));
    EXPECT_TRUE(HTMLManager::isBodyEmpty(QString()));
    EXPECT_TRUE(HTMLManager::isBodyEmpty(folder.filePath("missing.html")));
    // Markup without a body element still counts as content, unlike no bytes, no path or no file.
    EXPECT_FALSE(HTMLManager::isBodyEmpty(write("t.html", "<html></html>")));
}

} // namespace
