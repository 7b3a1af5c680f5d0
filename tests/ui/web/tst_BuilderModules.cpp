#include "TemporaryHome.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/ModelingData.h"
#include "core/FileSystem.h"
#include "html/LinkMergeTag.h"
#include "ui/web/BridgePage.h"
#include "ui/web/BuilderModules.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kAccount = QStringLiteral("acc1");
const QString kSend = QStringLiteral("send-A");
const QString kObjectId = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA");
const QString kImage = QStringLiteral("obj-AAAAAAAAAAAAAAAAAAAAAA-photo.png");
const QString kLinkId = QStringLiteral("LLLLLLLLLLLLLLLLLLLLLL");
const QStringList kImageFolders{QString(), QStringLiteral("/OriginalImages"), QStringLiteral("/ModifiedImages")};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString moduleHtml()
{
    const QString tag =
        LinkMergeTag::withID(kLinkId, true, QStringLiteral("https://example.org/"), 3).htmlTagString().toHtmlEscaped();
    return QStringLiteral(
               "<html><body>"
               "<div id=\"mod1\" class=\"module\" wizardid=\"Image and text\">"
               "<table id=\"t1\" class=\"table_x2\"><tr>"
               "<td id=\"c1\" class=\"colone editImage\"><img id=\"i1\" src=\"%1?rand=x\"><img id=\"i2\" src=\"\"></td>"
               "<td id=\"c2\" class=\"colone contenu\"><a href=\"https://example.org/\" qvtag=\"%2\">go</a>"
               "<a href=\"#\">plain</a></td>"
               "</tr></table></div>"
               "<div id=\"other\" class=\"module\" wizardid=\"Text\"><p>other</p></div>"
               "</body></html>")
        .arg(kImage, tag);
}

QStringList values(const QString& text, const QString& pattern)
{
    QStringList found;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        found.append(it.next().captured(1));
    return found;
}

} // namespace

class BuilderModulesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<CampaignRepository> m_campaign;
    std::unique_ptr<BridgePage> m_page;
    std::unique_ptr<WebBridge> m_bridge;
    QString m_sendFolder;
    QString m_contentID;

    QString wizard() const { return m_sendFolder + QStringLiteral("/Wizard"); }

    // Loads the module document from the folder and waits for the page's ready call.
    void loadPage(const QString& folder, const QString& html = moduleHtml())
    {
        m_page = std::make_unique<BridgePage>();
        m_bridge = std::make_unique<WebBridge>(m_page.get());
        m_page->setAllowedFolder(folder);
        QSignalSpy ready(m_bridge.get(), &WebBridge::pageReady);
        m_page->setHtml(html, QUrl::fromLocalFile(folder + u'/'));
        QVERIFY(ready.wait(30000));
    }

    QString duplicate(const QString& moduleId, const BuilderModuleObjects::Context& context)
    {
        QString html;
        bool done = false;
        BuilderModules::duplicate(*m_bridge, moduleId, context, [&](const QString& copy) {
            html = copy;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
        return html;
    }
    bool destroy(const QString& moduleId, const BuilderModuleObjects::Context& context)
    {
        bool removed = false, done = false;
        BuilderModules::destroy(*m_bridge, moduleId, context, [&](bool ok) {
            removed = ok;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
        return removed;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_campaign = std::make_unique<CampaignRepository>(QStringLiteral("camp-1"), kAccount);
        m_sendFolder = FileSystem::pathForKind(DataKind::Campaigns, kAccount) + QStringLiteral("/camp-1/") + kSend;
        for (const QString& folder : kImageFolders)
            writeFile(wizard() + folder + u'/' + kImage, "png");
        CampaignContentEntity content;
        content.setKind(1);
        content.setSend_ID(kSend);
        QVERIFY(m_campaign->insertContent(content));
        m_contentID = content.ID().toString();
        CampaignObjectEntity object;
        object.setID(kObjectId);
        object.setSourceType(1);
        object.setURI(QStringLiteral("photo.png"));
        object.setSend_ID(kSend);
        QVERIFY(m_campaign->insertObject(object));
        CampaignLinkEntity link;
        link.setID(kLinkId);
        link.setURL(QStringLiteral("https://example.org/"));
        link.setKind(3);
        link.setContent_ID(m_contentID);
        QVERIFY(m_campaign->insertLink(link));
    }
    void cleanup()
    {
        m_bridge.reset();
        m_page.reset();
        m_campaign.reset();
        m_home.reset();
    }

    void duplicatingAndDestroyingInASend()
    {
        loadPage(wizard());
        const BuilderModuleObjects::Context context{nullptr, m_campaign.get(), kSend, m_sendFolder, m_contentID};
        const QString copy = duplicate(QStringLiteral("mod1"), context);
        QVERIFY(!copy.isEmpty());

        // Fresh 26-letter element identifiers everywhere, the source keeps its own.
        const QStringList ids = values(copy, QStringLiteral("\\bid=\"([^\"]*)\""));
        QCOMPARE(ids.size(), 6); // the copy, its table, two cells, two images
        for (const QString& id : ids)
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z]{26}$")).match(id).hasMatch(), qPrintable(id));
        QVERIFY(copy.contains(QStringLiteral("wizardid=\"Image and text\"")));

        // One image copied under a fresh object identifier, in three places, with its row.
        const QStringList guids = values(copy, QStringLiteral("guid=\"([^\"]*)\""));
        QCOMPARE(guids.size(), 1);
        const QString newName = QStringLiteral("obj-%1-photo.png").arg(guids[0]);
        QVERIFY(copy.contains(QStringLiteral("src=\"%1\"").arg(newName)));
        QVERIFY(copy.contains(QStringLiteral("src=\"\"")));
        for (const QString& folder : kImageFolders)
            QVERIFY(QFile::exists(wizard() + folder + u'/' + newName));
        const auto object = m_campaign->getFirstObject(QStringLiteral("ID = '%1'").arg(guids[0]));
        QVERIFY(object);
        QCOMPARE(object->SourceType(), 1);
        QCOMPARE(object->URI(), QStringLiteral("photo.png"));
        QCOMPARE(object->Send_ID(), kSend);

        // Both links get fresh identifiers and rows, the tagged one copied from its row.
        QList<std::shared_ptr<CampaignLinkEntity>> links;
        QVERIFY(m_campaign->getAllLink(links));
        QCOMPARE(links.size(), 3);
        int copiedFromSource = 0;
        for (const auto& link : links) {
            if (link->ID().toString() == kLinkId)
                continue;
            QVERIFY(copy.contains(link->ID().toString()));
            copiedFromSource += link->URL() == QStringLiteral("https://example.org/") ? 1 : 0;
        }
        QCOMPARE(copiedFromSource, 1);

        // The copy sits before its source; destroying it takes its files and rows only.
        const QString copyId = ids[0];
        QVERIFY(destroy(copyId, context));
        for (const QString& folder : kImageFolders) {
            QVERIFY(!QFile::exists(wizard() + folder + u'/' + newName));
            QVERIFY(QFile::exists(wizard() + folder + u'/' + kImage));
        }
        QVERIFY(!m_campaign->getFirstObject(QStringLiteral("ID = '%1'").arg(guids[0])));
        QVERIFY(m_campaign->getFirstObject(QStringLiteral("ID = '%1'").arg(kObjectId)));
        links.clear();
        QVERIFY(m_campaign->getAllLink(links));
        QCOMPARE(links.size(), 2); // the source's and the untagged copy's (its row has no content)
        QVERIFY(!destroy(copyId, context));
    }

    void duplicatingWhileModellingMakesImageRowsAndNoLinkRows()
    {
        auto entry = Template::create({kAccount, {}, {}});
        entry->templateId = QStringLiteral("tpl-1");
        ModelingData data(entry, false, false, {kAccount, QStringLiteral("user-1"), {}});
        const QString work = entry->workFolder();
        for (const QString& folder : kImageFolders)
            writeFile(work + folder + u'/' + kImage, "png");
        loadPage(work);
        BuilderModuleObjects::Context context;
        context.modeling = &data;
        const QString copy = duplicate(QStringLiteral("mod1"), context);
        const QStringList guids = values(copy, QStringLiteral("guid=\"([^\"]*)\""));
        QCOMPARE(guids.size(), 1);
        for (const QString& folder : kImageFolders)
            QVERIFY(QFile::exists(work + folder + QStringLiteral("/obj-%1-photo.png").arg(guids[0])));
        QVERIFY(entry->repo->getFirstImage(QStringLiteral("ID = '%1'").arg(guids[0])));
        QCOMPARE(m_campaign->countLink(QString()), 1);
        QVERIFY(!copy.contains(kLinkId));

        const QString copyId = values(copy, QStringLiteral("\\bid=\"([^\"]*)\""))[0];
        QVERIFY(destroy(copyId, context));
        for (const QString& folder : kImageFolders) {
            QVERIFY(!QFile::exists(work + folder + QStringLiteral("/obj-%1-photo.png").arg(guids[0])));
            QVERIFY(QFile::exists(work + folder + u'/' + kImage));
        }
        QVERIFY(!entry->repo->getFirstImage(QStringLiteral("ID = '%1'").arg(guids[0])));
    }

    void aDuplicateWhoseImageCannotBeCopiedLeavesNothing()
    {
        // The module's second image cannot be read in one of its folders.
        const QString broken = QStringLiteral("obj-BBBBBBBBBBBBBBBBBBBBBB-broken.png");
        writeFile(wizard() + u'/' + broken, "png");
        writeFile(wizard() + QStringLiteral("/OriginalImages/") + broken, "png");
        QVERIFY(QDir().mkpath(wizard() + QStringLiteral("/ModifiedImages/") + broken));
        const QString tag = LinkMergeTag::withID(kLinkId, true, QStringLiteral("https://example.org/"), 3)
                                .htmlTagString()
                                .toHtmlEscaped();
        loadPage(wizard(), QStringLiteral("<html><body><div id=\"mod1\" class=\"module\"><img src=\"%1\">"
                                          "<img src=\"%2\"><a qvtag=\"%3\">go</a></div></body></html>")
                               .arg(kImage, broken, tag));
        const auto files = [this] {
            QStringList names;
            for (const QString& folder : kImageFolders)
                names += QDir(wizard() + folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
            return names;
        };
        const QStringList before = files();
        const BuilderModuleObjects::Context context{nullptr, m_campaign.get(), kSend, m_sendFolder, m_contentID};
        QVERIFY(duplicate(QStringLiteral("mod1"), context).isEmpty());
        QCOMPARE(files(), before);
        QCOMPARE(m_campaign->countObject(QString()), 1);
        QCOMPARE(m_campaign->countLink(QString()), 1);
        bool done = false;
        QJsonValue ids;
        m_bridge->call(QStringLiteral("builderModuleIds"), {}, [&](const QJsonValue& value, const QString&) {
            ids = value;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QCOMPARE(ids.toArray(), QJsonArray{QStringLiteral("mod1")});

        // Identifiers read from a document are bound, never written into the lookup.
        BuilderModuleObjects::destroyLink(
            context, LinkMergeTag::withID(QStringLiteral("x' OR '1'='1"), true, QString(), 3).htmlTagString());
        BuilderModuleObjects::destroyImage(context, QStringLiteral("obj-x' OR ID != 'y-photo.png"));
        QCOMPARE(m_campaign->countLink(QString()), 1);
        QCOMPARE(m_campaign->countObject(QString()), 1);
    }

    void pageCallErrorsAndNavigationAreContained()
    {
        loadPage(wizard());
        QString error;
        bool done = false;
        m_bridge->call(QStringLiteral("noSuchFunction"), {}, [&](const QJsonValue&, const QString& message) {
            error = message;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        QVERIFY(error.contains(QStringLiteral("noSuchFunction")));

        // The page's delegate reaches the application with its JSON detail.
        QSignalSpy changed(m_bridge.get(), &WebBridge::pageChanged);
        m_page->runJavaScript(QStringLiteral("delegate.change({\"module\": \"mod1\"})"));
        QVERIFY(changed.wait(30000));
        QCOMPARE(changed.at(0).at(0).toJsonValue().toObject().value(QStringLiteral("module")).toString(),
                 QStringLiteral("mod1"));

        QVERIFY(m_page->isAllowed(QUrl::fromLocalFile(wizard() + QStringLiteral("/Content.html"))));
        QVERIFY(!m_page->isAllowed(QUrl::fromLocalFile(wizard() + QStringLiteral("/../../other/Content.html"))));
        QVERIFY(!m_page->isAllowed(QUrl(QStringLiteral("https://example.org/"))));
        QVERIFY(m_page->isAllowed(QUrl(QStringLiteral("qrc:/web/bridge.js"))));
    }

    void tableSharesAreTheFixedPercentages()
    {
        QCOMPARE(BuilderModuleObjects::percentForClassname(QStringLiteral("table_x2_75")), 0.66f);
        QCOMPARE(BuilderModuleObjects::percentForClassname(QStringLiteral("table_x2_25")), 0.33f);
        QCOMPARE(BuilderModuleObjects::percentForClassname(QStringLiteral("TABLE_X1")), 0.0f);
        QCOMPARE(BuilderModuleObjects::percentForClassname(QStringLiteral("img_table_x4")), 0.25f);
        QCOMPARE(BuilderModuleObjects::allModuleTableClasses().size(), 10);
    }
};

QTEST_MAIN(BuilderModulesTest)
#include "tst_BuilderModules.moc"
