// What the builder records and saves, over a real campaign and a real builder page:
// leaving records the document, its captures, its Link rows and its images (a read-only
// campaign nothing); leaving for a page that wants an unsubscribe link asks first; the
// message is saved as a template, twice as two templates, over an existing one with its
// backup, which comes back when the write fails.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "GuiThreadStatementsAllowed.h"
#include "ScreenGrab.h"
#include "TemplateGalleryTestSupport.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/BuilderTemplateSaving.h"
#include "ui/campaign/builder/LiveThemeColourDocument.h"
#include "ui/campaign/builder/ModuleColorView.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/campaign/templates/TemplateSendLoader.h"
#include "ui/kit/DrawnViews.h"
#include "ui/web/BuilderWebView.h"
#include "ui/widgets/colour/ModuleThemeCell.h"
#include "ui/widgets/colour/ThemeListView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kWait = 60000;
const QString kLinkId = QStringLiteral("LinkOfTheSaleAbcdefghi");
const QString kUnsubscribeId = QStringLiteral("LinkToUnsubscribeAbcde");

// One module: a title, a picture of the campaign's folder, a tracked link, and (when
// asked) an unsubscribe link.
QByteArray documentWith(const QString& picture, bool unsubscribe)
{
    QString html = QString::fromUtf8(builderfixture::document(1));
    const QString sale = LinkMergeTag::withID(kLinkId, QJsonValue(true), QStringLiteral("https://shop.example/sale"), 3)
                             .htmlTagString()
                             .toHtmlEscaped();
    QString extra = QStringLiteral("<p><img src=\"%1\" width=\"200\"><a href=\"https://shop.example/sale\" "
                                   "qvtag=\"%2\">Sale</a></p>")
                        .arg(QUrl::fromLocalFile(picture).toString(), sale);
    if (unsubscribe) {
        const QString out =
            LinkMergeTag::withID(kUnsubscribeId, QJsonValue(false), QString(), 19).htmlTagString().toHtmlEscaped();
        extra += QStringLiteral("<p><a href=\"#\" qvtag=\"%1\">Unsubscribe</a></p>").arg(out);
    }
    html.replace(QStringLiteral("Spring arrivals, hand-picked for you.</p>"),
                 QStringLiteral("Spring arrivals, hand-picked for you.</p>") + extra);
    return html.toUtf8();
}

} // namespace

class tst_BuilderSaving : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<BlocksmithViewController> m_screen;
    QString m_picture;

    QString sendFolder() const { return m_campaign->sendPath(*m_campaign->sendA()); }
    QString capture() const
    {
        return CampaignManager::capturePathForCampaign(m_campaign->indexKey(), m_campaign->accountID(), true);
    }
    QString thumbnail() const
    {
        return CampaignManager::thumbnailPathForCampaign(m_campaign->indexKey(), m_campaign->accountID(), true);
    }

    void open(bool unsubscribe = true)
    {
        QVERIFY(m_fixture->writeWizardFile(documentWith(m_picture, unsubscribe)));
        m_screen = std::make_shared<BlocksmithViewController>(nullptr, m_campaign, nullptr, true);
        QSignalSpy ready(m_screen.get(), &BlocksmithViewController::documentReady);
        m_screen->view()->resize(1280, 860);
        m_screen->viewWillAppear();
        m_screen->view()->show();
        m_screen->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(kWait));
    }
    // Leaves the builder and waits until it says the message is recorded.
    bool leave()
    {
        bool done = false;
        m_screen->disappearThen([&done] { done = true; });
        return waitUntil([&] { return done; }, kWait);
    }
    // Asks to leave for the page of the flag; answers whether the user may go and whether
    // the question was asked (then answered `confirm`).
    std::pair<bool, bool> exitFor(qint64 flag, bool confirm)
    {
        bool asked = false;
        m_screen->setUnsubscribeQuestion([&](std::function<void()> yes, std::function<void()> no) {
            asked = true;
            confirm ? yes() : no();
        });
        bool accepted = false;
        const CampaignWizardMenuItem target({}, flag, QString());
        m_screen->exitForItem(&target, [&accepted] { accepted = true; });
        // The page answers the check of its links in the background.
        waitUntil([&] { return accepted || asked; }, 20000);
        return {accepted, asked};
    }
private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        registerMessageHtmlPage();
        registerWebViewScreens();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("BuilderSavingTest"));
        m_campaign = m_fixture->campaign();
        QVERIFY(m_campaign);
        m_campaign->metadata()->setState(0);
        // A picture of the campaign's own folder, which the message may take in.
        m_picture = m_campaign->campaignPath() + QStringLiteral("/spring.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0x2C, 0x7B, 0xE5));
        QVERIFY(picture.save(m_picture));
    }
    void cleanup()
    {
        m_screen.reset();
        m_campaign.reset();
        m_fixture.reset();
    }

    // A theme chosen in the colours panel paints the message in the builder; leaving
    // stores it in the message and the design settings; undo takes it back in both.
    void aColourThemeIsSavedIntoTheMessageAndUndone()
    {
        open();
        m_screen->openClosePanel(2, true);
        QVERIFY(waitUntil([&] { return !m_screen->isAnimating(); }, kWait));
        auto* colours = m_screen->panel(2)->findChild<ModuleColorView*>(QStringLiteral("ModuleColorView"));
        QVERIFY(colours && colours->isVisible());
        LiveThemeColourDocument* live = colours->liveDocument();
        QVERIFY(live);
        QVERIFY(waitUntil([&] { return !live->isBusy(); }, kWait));
        const auto& settings = m_campaign->sendAWizardProperties();
        QVERIFY(settings);
        const QVariant firstTheme = settings->value(QStringLiteral("Theme_ID"));
        const auto choose = [&](int row) {
            ModuleThemeCell* cell = colours->themeList()->cellAt(row);
            QVERIFY(cell);
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(60, 12));
            QVERIFY(waitUntil([&] { return !live->isBusy(); }, kWait));
        };
        // The module's cell in the stored message.
        const auto moduleCell = [](const QByteArray& html) {
            static const QRegularExpression cell(QStringLiteral("<td class=\"contenuModule\"[^>]*>"));
            return cell.match(QString::fromUtf8(html)).captured(0);
        };
        const auto painted = [](const QString& cell, const QString& colour) {
            return cell.contains(QStringLiteral("background-color:") + colour, Qt::CaseInsensitive);
        };

        choose(0);
        QVERIFY(leave());
        const QByteArray first = m_fixture->readWizardFile();
        const QString firstModules = settings->value(QStringLiteral("ModulesBackground")).toString();
        QCOMPARE(settings->value(QStringLiteral("Theme_ID")).toInt(), 1);

        choose(1);
        QCOMPARE(colours->themeList()->selectedIndex(), 1);
        QVERIFY(colours->undoButton()->isEnabled());
        // The picture once two grabs a moment apart agree (the page paints on its own time).
        QImage previous;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QTest::qWait(100);
            const QImage shot = m_screen->view()->grab().toImage();
            if (!shot.isNull() && shot == previous)
                break;
            previous = shot;
        }
        QVERIFY(!grabScreen(m_screen->view(), QStringLiteral("builder_colour_theme_applied")).isEmpty());
        QVERIFY(leave());
        const QByteArray second = m_fixture->readWizardFile();
        QCOMPARE(settings->value(QStringLiteral("Theme_ID")).toInt(), 2);
        const QString secondModules = settings->value(QStringLiteral("ModulesBackground")).toString();
        QVERIFY2(secondModules != firstModules, qPrintable(secondModules));
        QVERIFY2(painted(moduleCell(second), secondModules), qPrintable(moduleCell(second)));
        QVERIFY(painted(moduleCell(first), firstModules));
        QVERIFY(second.contains("Spring arrivals"));

        // Undo, by the button and by the key: the first theme, then the settings as opened.
        QTest::mouseClick(colours->undoButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !live->isBusy(); }, kWait));
        QVERIFY(leave());
        QCOMPARE(m_fixture->readWizardFile(), first);
        QCOMPARE(settings->value(QStringLiteral("ModulesBackground")).toString(), firstModules);
        QCOMPARE(settings->value(QStringLiteral("Theme_ID")).toInt(), 1);
        QCOMPARE(colours->themeList()->selectedIndex(), 0);
        colours->themeList()->setFocus();
        QTest::keySequence(colours->themeList(), QKeySequence::Undo);
        QVERIFY(waitUntil([&] { return !live->isBusy(); }, kWait));
        QCOMPARE(settings->value(QStringLiteral("Theme_ID")), firstTheme);
        QVERIFY(!colours->undoButton()->isEnabled());
    }

    // A template chosen the moment the builder is left: the builder's recording goes on
    // in the background, and none of it (document, rows, captures) may land after the
    // template has become the message.
    void aTemplateChosenRightAfterLeavingStaysTheMessage()
    {
        open();
        const auto saved = gallerytest::saveTemplate(QStringLiteral("chosen-at-once"), QStringLiteral("At once"), false,
                                                     Qt::darkCyan, m_campaign->accountID());
        const auto bytesOf = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        };
        const QByteArray templateDocument = bytesOf(saved->path() + QStringLiteral("/Content.html"));
        const QByteArray templateCapture = bytesOf(saved->path() + QStringLiteral("/Full.png"));
        const QByteArray templateThumbnail = bytesOf(saved->path() + QStringLiteral("/Thumbnail.png"));

        QSignalSpy recorded(m_screen.get(), &BlocksmithViewController::messageRecorded);
        m_screen->viewWillDisappear();
        bool answered = false;
        bool loaded = false;
        TemplateSendLoader::load(m_campaign, true, Template::withMetadata(saved), [&](bool ok) {
            answered = true;
            loaded = ok;
        });
        QVERIFY(waitUntil([&] { return answered && !recorded.isEmpty(); }, kWait));
        QVERIFY(loaded);
        // Whatever the builder still had to write is written by now.
        QTest::qWait(300);
        QCOMPARE(m_fixture->readWizardFile(), templateDocument);
        QCOMPARE(bytesOf(capture()), templateCapture);
        QCOMPARE(bytesOf(thumbnail()), templateThumbnail);
        // The builder's picture has no row: the template has no image.
        QVERIFY(m_campaign->repository()->objectsWhereSendID(m_campaign->sendA()->ID().toString()).isEmpty());
    }

    void leavingRecordsTheDocumentItsCapturesLinksAndImages()
    {
        open();
        QFile::remove(m_fixture->wizardFile());
        QVERIFY(leave());

        const QByteArray stored = m_fixture->readWizardFile();
        QVERIFY(stored.contains("Spring arrivals"));
        QVERIFY(stored.contains("shop.example/sale"));
        QImageReader full(capture());
        QVERIFY2(full.canRead(), qPrintable(capture()));
        QCOMPARE(full.size().width(), 600);
        QCOMPARE(QImage(thumbnail()).size(), QSize(200, 260));

        const auto& repository = m_campaign->repository();
        const QString contentID = m_campaign->sendAhtmlContent()->ID().toString();
        QList<std::shared_ptr<CampaignLinkEntity>> links;
        QVERIFY(repository->linkEntitiesWhereContentID(contentID, links));
        QVERIFY(std::any_of(links.cbegin(), links.cend(), [](const auto& link) {
            return link->URL().contains(QStringLiteral("shop.example/sale"));
        }));
        const auto objects = repository->objectsWhereSendID(m_campaign->sendA()->ID().toString());
        QCOMPARE(objects.size(), 1);
        const QString name = QStringLiteral("obj-%1-spring.png").arg(objects.first()->ID().toString());
        for (const QString& space : {QString(), QStringLiteral("/ModifiedImages"), QStringLiteral("/OriginalImages")})
            QVERIFY2(QFileInfo::exists(sendFolder() + QStringLiteral("/Wizard") + space + u'/' + name),
                     qPrintable(space + u'/' + name));
    }

    // The next page reads the message as it is stored (its text version is made from the
    // document and its Link rows): the user goes once both are written.
    void anotherPageIsShownOnceTheDocumentAndItsLinksAreRecorded()
    {
        open();
        QFile::remove(m_fixture->wizardFile());
        const auto& repository = m_campaign->repository();
        const QString contentID = m_campaign->sendAhtmlContent()->ID().toString();
        QByteArray storedWhenGone;
        QList<std::shared_ptr<CampaignLinkEntity>> linksWhenGone;
        bool accepted = false;
        const CampaignWizardMenuItem textPage({}, 0x100, QString());
        m_screen->exitForItem(&textPage, [&] {
            accepted = true;
            storedWhenGone = m_fixture->readWizardFile();
            // The test's own read, at the moment the user goes.
            const GuiThreadStatementsAllowed reading;
            repository->linkEntitiesWhereContentID(contentID, linksWhenGone);
        });
        QVERIFY(waitUntil([&] { return accepted; }, kWait));
        QVERIFY(storedWhenGone.contains("Spring arrivals"));
        QVERIFY(std::any_of(linksWhenGone.cbegin(), linksWhenGone.cend(), [](const auto& link) {
            return link->URL().contains(QStringLiteral("shop.example/sale"));
        }));
        // The page then disappears: it joins the recording under way, and the captures end it.
        QVERIFY(leave());
        QVERIFY(QFileInfo::exists(capture()));
    }

    void aReadOnlyCampaignIsLeftWithoutWritingAnything()
    {
        m_campaign->metadata()->setState(1);
        open();
        const QByteArray before = m_fixture->readWizardFile();
        QVERIFY(leave());
        QCOMPARE(m_fixture->readWizardFile(), before);
        QVERIFY(!QFileInfo::exists(capture()));
        QVERIFY(!QFileInfo::exists(thumbnail()));
    }

    void leavingTheMessageChecksItsUnsubscribeLink_data()
    {
        QTest::addColumn<bool>("unsubscribe");
        QTest::newRow("without unsubscribe link") << false;
        QTest::newRow("with an unsubscribe link") << true;
    }
    void leavingTheMessageChecksItsUnsubscribeLink()
    {
        QFETCH(bool, unsubscribe);
        open(unsubscribe);
        struct Case
        {
            qint64 flag;
            bool confirm;
            bool asked;
            bool accepted;
            int needed; // -1 unset, 0 NO, 1 YES
        };
        // The settings page never asks; the links page asks a message without one, and a
        // confirmation lets the user go; the send page's question cancelled keeps them.
        const QList<Case> cases = unsubscribe
                                      ? QList<Case>{{0x200, false, false, true, -1}, {0x400000, false, false, true, -1}}
                                      : QList<Case>{{0x1, false, false, true, -1},
                                                    {0x200, true, true, true, 0},
                                                    {0x400000, false, true, false, 1}};
        for (const Case& expected : cases) {
            m_campaign->metadata()->setValue(QStringLiteral("UnsubscribeLinkNeeded"), QVariant());
            const auto [went, question] = exitFor(expected.flag, expected.confirm);
            const QString flag = QString::number(expected.flag, 16);
            QVERIFY2(question == expected.asked, qPrintable(flag));
            QVERIFY2(went == expected.accepted, qPrintable(flag));
            const QVariant stored = m_campaign->metadata()->value(QStringLiteral("UnsubscribeLinkNeeded"));
            QVERIFY2((stored.isValid() ? int(stored.toBool()) : -1) == expected.needed, qPrintable(flag));
        }
    }

    // The question's "add a link" keeps the person on the page and shows the footer (its
    // place is empty in the document), whose unsubscribe link the message then holds: the
    // next move asks nothing.
    void addingALinkShowsTheUnsubscribeFooter()
    {
        open(false);
        m_campaign->metadata()->setValue(QStringLiteral("UnsubscribeLinkNeeded"), QVariant());
        const auto [went, asked] = exitFor(0x400000, false);
        QVERIFY(asked);
        QVERIFY(!went);
        QVERIFY(m_campaign->metadata()->UnsubscribeLinkNeeded());
        // The footer's link row is written first, then the footer shows: until then the
        // question would still come (and is left unanswered here).
        const auto goesWithoutAQuestion = [&] {
            bool question = false;
            bool accepted = false;
            m_screen->setUnsubscribeQuestion([&](std::function<void()>, std::function<void()>) { question = true; });
            const CampaignWizardMenuItem target({}, 0x400000, QString());
            m_screen->exitForItem(&target, [&accepted] { accepted = true; });
            waitUntil([&] { return accepted || question; }, 20000);
            return accepted && !question;
        };
        QVERIFY(waitUntil(goesWithoutAQuestion, kWait));
        QVERIFY(m_screen->headerFooterButton()->selectedKeys().contains(1));
        QVERIFY(!grabScreen(m_screen->view(), QStringLiteral("builder_unsubscribe_footer_added")).isEmpty());
    }

    void theCheckFollowsTheMessageEditedAndItsModules_data()
    {
        QTest::addColumn<qint64>("flag");
        QTest::addColumn<bool>("sendA");
        QTest::addColumn<bool>("modeling");
        QTest::addColumn<int>("modules");
        QTest::addColumn<bool>("checked");
        QTest::newRow("recipients") << qint64(0x4) << true << false << 3 << false;
        QTest::newRow("B's HTML from A") << qint64(0x8000) << true << false << 3 << true;
        QTest::newRow("B's HTML from B") << qint64(0x8000) << false << false << 3 << false;
        QTest::newRow("preview") << qint64(0x200000) << false << false << 3 << true;
        QTest::newRow("no module") << qint64(0x200000) << true << false << 0 << false;
        QTest::newRow("modelling") << qint64(0x200000) << true << true << 3 << false;
    }
    void theCheckFollowsTheMessageEditedAndItsModules()
    {
        QFETCH(qint64, flag);
        QFETCH(bool, sendA);
        QFETCH(bool, modeling);
        QFETCH(int, modules);
        QFETCH(bool, checked);
        QCOMPARE(BuilderScreenModel::leavingChecksUnsubscribeLink(flag, sendA, modeling, modules), checked);
    }
};

QTEST_MAIN(tst_BuilderSaving)
#include "tst_BuilderSaving.moc"
