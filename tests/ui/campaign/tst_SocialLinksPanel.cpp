// The social links panel over a real builder document: a new social module's default
// links with their icon files and rows (a campaign's Object and Link rows, a template's
// Image rows), unticking a network, addresses, icon size, style and alignment, and how a
// module loads into the panel. The rows and icons are written on the campaign's queue:
// the window goes on while its database is busy, a network shows once its rows are
// written, a removal asked for meanwhile follows them, and a failure shows nothing and is
// told.
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "LinksPageFixture.h"
#include "ScreenGrab.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "campaigns/templates/TemplateEntities.h"
#include "campaigns/templates/TemplateRepository.h"
#include "campaigns/templates/WizardSettings.h"
#include "html/LinkMergeTag.h"
#include "storage/QVDatabaseQueue.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/builder/ModuleSocialEditionViewController.h"
#include "ui/campaign/builder/SocialLinksModel.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace linksfixture;

namespace {

// Wraps a module in the smallest page the tests need: one table cell with the id content_global
// around it. open() writes the result to Content.html, so what is passed here is the builder's
// whole document.
QString document(const QString& module)
{
    return QStringLiteral("<html><head></head><body><table><tr><td id=\"content_global\">%1</td></tr></table>"
                          "</body></html>")
        .arg(module);
}

// A social module as the palette drops it: the zone holds the template's own table.
const QString kNewModule = QStringLiteral(
    "<div class=\"module\" id=\"m1\" wizardid=\"1col-S\"><table class=\"table_x1\"><tr><td class=\"colone\" "
    "id=\"col1\" align=\"center\"><div class=\"editContenu\" id=\"z1\" name=\"SocialNetworks\"><table "
    "class=\"social_mod\"><tr><td><a class=\"editSocial\" href=\"\"><img src=\"data:x\"></a></td></tr></table>"
    "</div></td></tr></table></div>");

// One link of a zone as the page reports it. zone() fills it by position (src, width, qvtag,
// href), so reordering these fields would mix up the values without a compile error, as all four
// are strings.
struct Child
{
    QString src;
    QString width;
    QString qvtag;
    QString href;
};

} // namespace

// Each test goes the same way: open() writes the module to disk and loads it, an action is made on
// the panel or its model, settle() waits for the model to be idle, and then zone() reads the page
// while the row helpers and the file checks look at what was stored.
class tst_SocialLinksPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LinksCampaign> m_campaign;
    std::unique_ptr<QWidget> m_window;
    // The document and the panel are created with m_window as their parent and go with it. These
    // plain pointers are set by open() and are valid only until cleanup() resets the window.
    BuilderWebView* m_document = nullptr;
    ModuleSocialEditionViewController* m_panel = nullptr;
    std::shared_ptr<Template> m_template;
    // The panel's model is given a plain pointer to this object, so it has to outlive the panel.
    std::unique_ptr<ModelingData> m_modeling;

    // The folder of the campaign's first send that holds Content.html and, once a module is
    // initialised, the icon files the links name.
    QString wizard() const
    {
        return m_campaign->campaign->sendPath(*m_campaign->campaign->sendA()) + QStringLiteral("/Wizard");
    }

    // The document in the send's folder (or, with modelling data, the template's work
    // folder) and the panel on it.
    bool open(const QString& module, bool modeling = false)
    {
        // A campaign document lives in the send's Wizard folder; with modelling data the
        // template's work folder takes its place below.
        QString folder = wizard();
        if (modeling) {
            // Kept in a member, as the modelling data is built on it and the tests later query its
            // repository.
            m_template = Template::create({AccountID, {}, {}});
            m_template->templateId = QStringLiteral("tpl-social");
            m_modeling = std::make_unique<ModelingData>(
                m_template, false, false, TemplateFileManager::Author{AccountID, QStringLiteral("u1"), {}});
            folder = m_template->workFolder();
        }
        // QFile::open() creates a file but no missing folder, so the path has to be there first.
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/Content.html"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(document(module).toUtf8());
        // Closing flushes the text to disk before the view is asked to load it.
        file.close();

        m_window = std::make_unique<QWidget>();
        m_window->resize(1100, 760);
        m_document = new BuilderWebView(m_window.get());
        m_document->setGeometry(0, 0, 660, 760);
        m_document->setSettings(std::make_shared<WizardSettings>(WizardSettings::forBlocksmith()));
        // The view works either on a template folder or on a campaign with its send, never on
        // both; the panel's context below follows the same choice.
        if (modeling)
            m_document->setModelingFolder(folder);
        else
            m_document->setCampaign(m_campaign->campaign, m_campaign->campaign->sendA());
        // The spy is connected before the load is asked for, so the signal cannot slip by. A load
        // that takes over 30 seconds makes open() return false, which ends the test at its
        // QVERIFY.
        QSignalSpy loaded(m_document, &BuilderWebView::documentLoaded);
        m_document->refreshContent();
        if (!loaded.wait(30000))
            return false;
        BuilderPanelContext context;
        context.webView = m_document;
        // For a template the context keeps no campaign and no send; the model gets the modelling
        // data instead, before any module is initialised or loaded.
        if (!modeling) {
            context.campaign = m_campaign->campaign;
            context.send = m_campaign->campaign->sendA();
        }
        m_panel = new ModuleSocialEditionViewController(context, m_window.get());
        if (modeling)
            m_panel->model()->setModelingData(m_modeling.get());
        m_panel->setGeometry(670, 0, 402, 740);
        m_window->show();
        return true;
    }
    // Runs the event loop until the model is idle, so answers from the page and from the database
    // queue can arrive meanwhile. It returns true at once if the model is idle already, and false
    // after 30 seconds, hence the QVERIFY around its calls.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !m_panel->model()->isBusy(); }, 30000);
    }
    // Reads the links of a zone from the live page, not from the model, so a test sees what was
    // really put into the document. The bridge answers later through a callback; the function
    // waits for it and so looks synchronous to its callers.
    QList<Child> zone(const QString& id = QStringLiteral("z1"))
    {
        QJsonValue answer;
        bool done = false;
        m_document->bridge().call(QStringLiteral("builderSocialRead"), {id, QStringLiteral("false")},
                                  [&](const QJsonValue& value, const QString&) {
                                      answer = value;
                                      done = true;
                                  });
        // QTRY_VERIFY returns without a value when it fails, which does not compile in a function
        // that returns a list. Inside the lambda it leaves only the lambda: the test is marked as
        // failed and the list comes back empty.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
        QList<Child> children;
        for (const QJsonValue& link : answer.toObject().value(QStringLiteral("links")).toArray()) {
            // A field missing from the answer reads as an empty string. The width is taken as a
            // string as well, which is why the tests compare it with "40" or "30" and not with
            // numbers.
            const QJsonObject object = link.toObject();
            children.append(
                {object.value(QStringLiteral("src")).toString(), object.value(QStringLiteral("width")).toString(),
                 object.value(QStringLiteral("qvtag")).toString(), object.value(QStringLiteral("href")).toString()});
        }
        return children;
    }
    // Uses the same page call as zone() and takes the alignment from the answer. The tests expect
    // one of the page's words, such as "right".
    QString zoneAlign()
    {
        QJsonValue answer;
        bool done = false;
        m_document->bridge().call(QStringLiteral("builderSocialRead"), {QStringLiteral("z1"), QStringLiteral("false")},
                                  [&](const QJsonValue& value, const QString&) {
                                      answer = value;
                                      done = true;
                                  });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
        return answer.toObject().value(QStringLiteral("align")).toString();
    }
    // The row helpers ask the repository directly from the test's thread, so the tests call them
    // only outside the blocks guarded by GuiThreadStatementsFail.
    QList<QVariantMap> linkRows()
    {
        return m_campaign->campaign->repository()->linksWhereContentID(m_campaign->contentID(true));
    }
    qint64 objectRows() { return m_campaign->campaign->repository()->countObject(QString()); }

    // The module as the panel loads it, with the default links, outside of the check.
    bool openWithDefaults()
    {
        // Both steps are needed: initializeNewModule() puts the default links into the zone, and
        // editElement() then loads the zone into the panel, so that a later click starts from the
        // right ticks. Anything other than four links in the zone counts as a failed start.
        if (!open(kNewModule))
            return false;
        m_panel->initializeNewModule(QStringLiteral("m1"));
        if (!settle())
            return false;
        m_panel->editElement(QStringLiteral("z1"), false, false);
        return settle() && zone().size() == 4;
    }
    QString sendID() const { return m_campaign->campaign->sendA()->ID().toString(); }
    // QDir sorts by name unless told otherwise, so two calls give equal lists exactly when the
    // folder holds the same icon names. The tests compare a list from before an action with one
    // from after it.
    QStringList wizardIcons() const { return QDir(wizard()).entryList({QStringLiteral("obj-*")}, QDir::Files); }

private slots:
    // Runs before each test and each data row, so every one starts with a campaign of its own and
    // row counts that begin at zero. If the check fails, the test itself is skipped.
    void init()
    {
        m_campaign = std::make_unique<LinksCampaign>();
        QVERIFY(m_campaign->valid());
    }
    // The order matters: the window takes the view and the panel with it while the modelling data,
    // the template and the campaign they use still exist. The modelling data then goes before the
    // template it was built on.
    void cleanup()
    {
        m_window.reset();
        m_modeling.reset();
        m_template.reset();
        m_campaign.reset();
    }

    void aNewModuleGetsFourLinksWithTheirFilesAndRowsThenEachChoiceApplies()
    {
        QVERIFY(open(kNewModule));
        m_panel->initializeNewModule(QStringLiteral("m1"));
        QVERIFY(settle());
        QList<Child> links = zone();
        QCOMPARE(links.size(), 4);
        const QStringList stems{QStringLiteral("facebook"), QStringLiteral("twitter"), QStringLiteral("google"),
                                QStringLiteral("mailto")};
        // The link kinds in the order of the stems above: 6 for facebook, 7 for twitter, 8 for
        // google and 12 for mailto. Both the tag in the page and the stored Link row must carry
        // the same number.
        const QList<int> kinds{6, 7, 8, 12};
        const QList<QVariantMap> rows = linkRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(objectRows(), qint64(4));
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(links[i].src.startsWith(QStringLiteral("obj-")), qPrintable(links[i].src));
            QVERIFY(links[i].src.endsWith(QStringLiteral("-%1Color.png").arg(stems[i])));
            QCOMPARE(links[i].width, QStringLiteral("40"));
            QVERIFY(QFile::exists(wizard() + u'/' + links[i].src));
            // The tag in the page is the way to the row: its ID finds the Link row, and its
            // address must equal both the href and the row's URL.
            const LinkMergeTag tag = LinkMergeTag::withQVtagString(links[i].qvtag);
            QCOMPARE(tag.kind(), std::optional(kinds[i]));
            QCOMPARE(tag.URLString(), links[i].href);
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const QVariantMap& stored) {
                return stored.value(QStringLiteral("ID")).toString() == tag.ID();
            });
            QVERIFY(row != rows.end());
            QCOMPARE(row->value(QStringLiteral("Kind")).toInt(), kinds[i]);
            QCOMPARE(row->value(QStringLiteral("URL")).toString(), links[i].href);
            // An icon is named "obj-", then an identifier of 22 characters, then "-" and its own
            // name. In "obj-AAAAAAAAAAAAAAAAAAAAAA-facebookColor.png" the identifier is at
            // positions 4 to 25, and it is also the ID of the Object row.
            const QString guid = links[i].src.mid(4, 22);
            const auto object = m_campaign->campaign->repository()->getFirstObject(QStringLiteral("ID = ?"), {guid});
            QVERIFY(object);
            // The row keeps the name without prefix and identifier, for example
            // "facebookColor.png".
            QCOMPARE(object->URI(), stems[i] + QStringLiteral("Color.png"));
        }

        // The module loads into the panel.
        m_panel->editElement(QStringLiteral("z1"), false, false);
        QVERIFY(settle());
        // The rows fit the order of SocialNetwork::allNetworks(): 0 is Facebook, 1 Twitter, 3
        // Google and 11 MailTo.
        const QList<int> checkedRows{0, 1, 3, 11};
        for (int row = 0; row < 12; ++row)
            QCOMPARE(m_panel->cell(row)->snTrigger()->isChecked(), checkedRows.contains(row));
        QVERIFY(m_panel->choice(QStringLiteral("Color"))->isChecked());
        QVERIFY(m_panel->choice(QStringLiteral("BigSize"))->isChecked());
        // The new module's cell has align="center", and the panel reads its alignment choice from
        // there.
        QVERIFY(m_panel->choice(QStringLiteral("AlignCenter"))->isChecked());
        QVERIFY(grabScreen(m_window.get(), QStringLiteral("social_links_panel")).size() > 0);

        // Unticking Twitter removes its link, its file and its rows.
        const QString twitter = links[1].src;
        // Without a point mouseClick() aims at the widget's centre; the point puts the click near
        // its top left corner.
        QTest::mouseClick(m_panel->cell(1)->snTrigger(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(settle());
        links = zone();
        QCOMPARE(links.size(), 3);
        QVERIFY(!QFile::exists(wizard() + u'/' + twitter));
        QCOMPARE(objectRows(), qint64(3));
        QCOMPARE(linkRows().size(), 3);
        QVERIFY(!m_panel->cell(1)->urlField()->isEnabled());

        // An address that is not one turns the field red and writes nothing.
        QLineEdit* facebook = m_panel->cell(0)->urlField();
        // With all the text selected, the first key replaces the old address. The keys arrive one
        // by one, so the field is judged on each partial text too, and its verdict is read right
        // after the last key without waiting.
        facebook->selectAll();
        QTest::keyClicks(facebook, QStringLiteral("not an address"));
        QVERIFY(m_panel->cell(0)->isAddressRejected());
        QVERIFY(settle());
        // links still holds the zone as read before the typing, so this shows that the page kept
        // the old address.
        QCOMPARE(zone()[0].href, links[0].href);
        facebook->selectAll();
        QTest::keyClicks(facebook, QStringLiteral("https://facebook.example/shop"));
        QVERIFY(!m_panel->cell(0)->isAddressRejected());
        QVERIFY(settle());
        links = zone();
        QCOMPARE(links[0].href, QStringLiteral("https://facebook.example/shop"));
        const LinkMergeTag facebookTag = LinkMergeTag::withQVtagString(links[0].qvtag);
        QCOMPARE(facebookTag.URLString(), QStringLiteral("https://facebook.example/shop"));
        // The changed address goes into the row the tag already names. The count of three rows
        // below shows that none was added for it.
        const QVariantMap facebookRow = m_campaign->row(facebookTag.ID().value_or(QString()));
        QCOMPARE(facebookRow.value(QStringLiteral("URL")).toString(), QStringLiteral("https://facebook.example/shop"));
        QCOMPARE(linkRows().size(), 3);

        // Black and white: new names with the same identifiers, new Object rows, same links.
        const QList<Child> coloured = links;
        m_panel->choice(QStringLiteral("BlackWhite"))->click();
        QVERIFY(settle());
        links = zone();
        for (int i = 0; i < links.size(); ++i) {
            // The name is copied first because replace() changes the string in place and coloured
            // is const. For example "obj-(identifier)-facebookColor.png" becomes
            // "obj-(identifier)-facebook.png".
            QCOMPARE(links[i].src,
                     QString(coloured[i].src).replace(QStringLiteral("Color.png"), QStringLiteral(".png")));
            QVERIFY(QFile::exists(wizard() + u'/' + links[i].src));
            QVERIFY(!QFile::exists(wizard() + u'/' + coloured[i].src));
            QCOMPARE(links[i].qvtag, coloured[i].qvtag);
        }
        QCOMPARE(objectRows(), qint64(3));
        QCOMPARE(linkRows().size(), 3);
        m_panel->choice(QStringLiteral("Color"))->click();
        QVERIFY(settle());
        // Going back to colour gives the very same name as before, as the identifier is kept
        // through both changes.
        QCOMPARE(zone()[0].src, coloured[0].src);

        // Small icons change only the size; the alignment goes on the zone's parent.
        m_panel->choice(QStringLiteral("SmallSize"))->click();
        // The alignment is asked for without waiting for the size change; one settle() covers
        // both, and neither may be lost.
        m_panel->choice(QStringLiteral("AlignRight"))->click();
        QVERIFY(settle());
        links = zone();
        for (const Child& child : std::as_const(links))
            QCOMPARE(child.width, QStringLiteral("30"));
        QCOMPARE(links[0].src, coloured[0].src);
        QCOMPARE(zoneAlign(), QStringLiteral("right"));

        // Ticked again, Twitter comes back with a new identifier, file and rows, small and in colour.
        QTest::mouseClick(m_panel->cell(1)->snIcon(), Qt::LeftButton);
        QVERIFY(settle());
        links = zone();
        QCOMPARE(links.size(), 4);
        // A network ticked again is added at the end of the zone, not at its old place, so Twitter
        // is now at index 3 and no longer at index 1.
        QVERIFY(links[3].src.endsWith(QStringLiteral("-twitterColor.png")));
        QVERIFY(links[3].src != twitter);
        QCOMPARE(links[3].width, QStringLiteral("30"));
        QCOMPARE(objectRows(), qint64(4));
        QCOMPARE(linkRows().size(), 4);
    }

    void aNetworkTickedWhileTheDatabaseIsBusyShowsOnceItsRowsAreWritten()
    {
        QVERIFY(openWithDefaults());
        // Row 2 (LinkedIn) is not among the defaults.
        QVERIFY(!m_panel->cell(2)->snTrigger()->isChecked());
        {
            // Active for the whole block, so the click, the wait and the page update are all
            // covered. The stored rows are read only after the block.
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(m_campaign->campaign->repository()->databaseQueue());
            QTest::mouseClick(m_panel->cell(2)->snTrigger(), Qt::LeftButton, {}, QPoint(5, 5));
            // The write waits for the database; the window goes on, and the link is not
            // shown before its rows are there.
            QTRY_VERIFY_WITH_TIMEOUT(m_campaign->campaign->messageWrites().isPending(sendID()), 10000);
            QVERIFY(m_panel->model()->isBusy());
            // The page answers this call while the database is still held, which shows that the
            // event loop is running; the fifth link must not be there yet.
            QCOMPARE(zone().size(), 4);
            // The checks above prove something only if the queue was still held while they ran.
            QVERIFY(!held.outwaited());
            held.release();
            QVERIFY(settle());
            QVERIFY(!m_campaign->campaign->messageWrites().isPending(sendID()));
        }
        const QList<Child> links = zone();
        QCOMPARE(links.size(), 5);
        // The new link is the last of five. Its tag leads to its Link row, whose URL must be the
        // address shown in the page.
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(links[4].qvtag);
        const QVariantMap row = m_campaign->row(tag.ID().value_or(QString()));
        QCOMPARE(row.value(QStringLiteral("URL")).toString(), links[4].href);
        QCOMPARE(linkRows().size(), 5);
        QCOMPARE(objectRows(), qint64(5));
        QVERIFY(QFile::exists(wizard() + u'/' + links[4].src));
    }

    void aNetworkUntickedBeforeItsRowsAreWrittenLeavesNoRowNorFile()
    {
        // With the default links in place, "nothing left behind" means the same four links, four
        // rows of each kind and the same icon files as before the two clicks.
        QVERIFY(openWithDefaults());
        const QStringList iconsBefore = wizardIcons();
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(m_campaign->campaign->repository()->databaseQueue());
            QTest::mouseClick(m_panel->cell(2)->snTrigger(), Qt::LeftButton, {}, QPoint(5, 5));
            QTRY_VERIFY_WITH_TIMEOUT(m_campaign->campaign->messageWrites().isPending(sendID()), 10000);
            // Unticked at once: the removal waits for the rows it removes.
            QTest::mouseClick(m_panel->cell(2)->snTrigger(), Qt::LeftButton, {}, QPoint(5, 5));
            // Released only after both clicks, so the tick and its removal are both waiting when
            // the database becomes free. Releasing earlier could let the rows be written before
            // the second click and the case would not be tested.
            held.release();
            QVERIFY(settle());
        }
        QCOMPARE(zone().size(), 4);
        QCOMPARE(linkRows().size(), 4);
        QCOMPARE(objectRows(), qint64(4));
        QCOMPARE(wizardIcons(), iconsBefore);
    }

    void aNetworkWhoseRowsCannotBeWrittenIsNotShownAndTheScreenIsTold()
    {
        QVERIFY(openWithDefaults());
        const QStringList iconsBefore = wizardIcons();
        QSignalSpy told(m_document, &BuilderWebView::rowsNotWritten);
        // A closed queue makes the writes of the next tick fail. From here on the test looks only
        // at the page, the folder and the signal, since the rows can no longer be read.
        m_campaign->campaign->repository()->databaseQueue()->close();
        {
            const GuiThreadStatementsFail check;
            QTest::mouseClick(m_panel->cell(2)->snTrigger(), Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(settle());
        }
        // One tick gives one message, although a network needs both an Object row and a Link row.
        QCOMPARE(told.count(), 1);
        QCOMPARE(zone().size(), 4);
        QCOMPARE(wizardIcons(), iconsBefore);
    }

    void aTemplateModuleWritesImageRowsAndNoLinkRows()
    {
        QVERIFY(open(kNewModule, true));
        {
            const GuiThreadStatementsFail check;
            // For a template the rows go to the template's own repository, so it is that queue
            // which has to be held.
            HeldDatabaseQueue held(m_template->repo->databaseQueue());
            m_panel->initializeNewModule(QStringLiteral("m1"));
            // The icons and their rows wait for the working copy's database: none shows before.
            QTest::qWait(200);
            QVERIFY(m_panel->model()->isBusy());
            // The zone reports no link at this point, although the dropped module came with one in
            // its own table.
            QCOMPARE(zone().size(), 0);
            QVERIFY(!held.outwaited());
            held.release();
            QVERIFY(settle());
        }
        const QList<Child> links = zone();
        QCOMPARE(links.size(), 4);
        QList<std::shared_ptr<TemplateImageEntity>> images;
        QVERIFY(m_template->repo->getAllImage(images));
        QCOMPARE(images.size(), 4);
        for (const Child& child : links) {
            QVERIFY(QFile::exists(m_template->workFolder() + u'/' + child.src));
            const auto image = m_template->repo->getFirstImage(QStringLiteral("ID = ?"), {child.src.mid(4, 22)});
            QVERIFY(image);
            // An Image row stores the full file name with prefix and identifier, whereas a
            // campaign's Object row stores only the part after them. Its ID is again the 22
            // characters from position 4.
            QCOMPARE(image->Filename(), child.src);
            // Ties each image to the settings of the template content being edited.
            QCOMPARE(image->TemplateContent_ID(), m_modeling->wizardProperties.settings->ID().toString());
        }
        // init() makes a campaign for this test too; its tables must stay empty, as a template's
        // icons do not belong to it.
        QCOMPARE(objectRows(), qint64(0));
        QCOMPARE(m_campaign->allRows().size(), 0);
        // Unticking removes the file and the Image row; plain icons replace the coloured
        // ones with their rows.
        {
            const GuiThreadStatementsFail check;
            // The new module has to be loaded into the panel before the model can untick a network
            // of it. The changes are made on the model directly, each followed by settle(), so
            // that the style change starts from three links.
            m_panel->editElement(QStringLiteral("z1"), false, false);
            QVERIFY(settle());
            m_panel->model()->setChecked(0, false);
            QVERIFY(settle());
            m_panel->model()->setColored(false);
            QVERIFY(settle());
        }
        QVERIFY(!QFile::exists(m_template->workFolder() + u'/' + links[0].src));
        // Emptied so that the count below covers this read alone.
        images.clear();
        QVERIFY(m_template->repo->getAllImage(images));
        QCOMPARE(images.size(), 3);
        const QList<Child> plain = zone();
        QCOMPARE(plain.size(), 3);
        for (const Child& child : plain) {
            QVERIFY2(!child.src.contains(QStringLiteral("Color")), qPrintable(child.src));
            QVERIFY(QFile::exists(m_template->workFolder() + u'/' + child.src));
            // Searched by the new file name this time. Together with the count of three, it shows
            // that the coloured rows were replaced and not kept beside the plain ones.
            const auto image = m_template->repo->getFirstImage(QStringLiteral("Filename = ?"), {child.src});
            QVERIFY2(image, qPrintable(child.src));
        }
    }

    void aModuleLoadsItsChoicesFromItsLastLink_data()
    {
        QTest::addColumn<QString>("links");
        QTest::addColumn<bool>("big");
        QTest::addColumn<bool>("colored");
        QTest::addColumn<QList<int>>("checked");
        // The places are the address, the icon name and the width attribute, which may be left
        // empty.
        const QString link = QStringLiteral("<a href=\"%1\"><img src=\"%2\" %3></a>");
        // The networks are recognised by the stem in the icon name, not by the address: facebook
        // ticks row 0 and youtube row 7. A width of 30 reads as small, and a name without "Color"
        // as black and white.
        QTest::newRow("small black and white")
            << link.arg(QStringLiteral("http://f.example/"), QStringLiteral("obj-AAAAAAAAAAAAAAAAAAAAAA-facebook.png"),
                        QStringLiteral("width=\"30\"")) +
                   link.arg(QStringLiteral("http://y.example/"),
                            QStringLiteral("obj-BBBBBBBBBBBBBBBBBBBBBB-youtube.png"), QStringLiteral("width=\"30\""))
            << false << false << QList<int>{0, 7};
        // Only 30 is shown to read as small; 35, 40 and a missing width all give the big size.
        QTest::newRow("35 wide reads as big")
            << link.arg(QStringLiteral("http://r.example/"), QStringLiteral("obj-CCCCCCCCCCCCCCCCCCCCCC-rssColor.png"),
                        QStringLiteral("width=\"35\""))
            << true << true << QList<int>{10};
        QTest::newRow("no width reads as big")
            << link.arg(QStringLiteral("mailto:a@b.example"),
                        QStringLiteral("obj-DDDDDDDDDDDDDDDDDDDDDD-mailtoColor.png"), QString())
            << true << true << QList<int>{11};
        // An added image's random identifier may spell a network's stem: only its own name counts.
        QTest::newRow("identifier spelling rss")
            << link.arg(QStringLiteral("http://f.example/"),
                        QStringLiteral("obj-xRsSxxxxxxxxxxxxxxxxxx-facebookColor.png"), QStringLiteral("width=\"40\""))
            << true << true << QList<int>{0};
        QTest::newRow("no link: nothing checked, big, black and white") << QString() << true << false << QList<int>{};
    }
    void aModuleLoadsItsChoicesFromItsLastLink()
    {
        QFETCH(QString, links);
        QFETCH(bool, big);
        QFETCH(bool, colored);
        QFETCH(QList<int>, checked);
        // The zone's name is in lower case here and in mixed case in kNewModule, and both load.
        // The cell has no align attribute, which must read as left.
        QVERIFY(open(QStringLiteral("<div class=\"module\" id=\"m1\"><table><tr><td class=\"colone\" id=\"col1\">"
                                    "<div class=\"editContenu\" id=\"z1\" name=\"socialnetworks\">%1</div></td></tr>"
                                    "</table></div>")
                         .arg(links)));
        // The module itself: its first editContenu is the zone.
        m_panel->editElement(QStringLiteral("m1"), false, false);
        QVERIFY(settle());
        SocialLinksModel* model = m_panel->model();
        QCOMPARE(model->isBig(), big);
        QCOMPARE(model->isColored(), colored);
        QCOMPARE(model->align(), SocialLinksModel::AlignLeft);
        // All twelve rows are compared, so a network ticked by mistake fails the test as much as
        // one that is missing.
        for (int row = 0; row < 12; ++row)
            QCOMPARE(model->socialNetworks()[row].checked, checked.contains(row));
    }

    void theNetworkTableAndFileStems()
    {
        const QList<SocialNetwork> networks = SocialNetwork::allNetworks();
        QCOMPARE(networks.size(), 12);
        QStringList names;
        for (const SocialNetwork& network : networks) {
            names.append(network.name);
            QVERIFY(!network.checked);
            // An untouched network starts with its placeholder as its address.
            QCOMPARE(network.urlValue, network.placeholder);
            QCOMPARE(network.officialKind(), network.code);
            QCOMPARE(network.klvrlinktype(), QString::number(network.code));
        }
        QCOMPARE(names.join(u','), QStringLiteral("Facebook,Twitter,Flickr,Google,Myspace,NetVibes,Pinterest,Youtube,"
                                                  "Viadeo,LinkedIn,RSS,MailTo"));
        // Code 12 gives the stem "mailto", and the flag adds "Color" to it. Code 5 belongs to no
        // network and gives an empty stem.
        QCOMPARE(SocialNetwork::socialNetworkFilename(12, true), QStringLiteral("mailtoColor"));
        QCOMPARE(SocialNetwork::socialNetworkFilename(5), QString());
        SocialNetwork outside;
        // A code outside the table is not passed on: 18 gives kind 0 and an empty link type, where
        // a listed network gives its own code for both.
        outside.code = 18;
        QCOMPARE(outside.officialKind(), 0);
        QCOMPARE(outside.klvrlinktype(), QString());
    }
};

// The test class is declared in a .cpp, so the moc output has to be included after it; without it
// the class's meta-object would be undefined at link time.
QTEST_MAIN(tst_SocialLinksPanel)
#include "tst_SocialLinksPanel.moc"
