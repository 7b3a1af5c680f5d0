// The builder's message saved as a template, over a real campaign and a real builder
// page: twice as two templates, over an existing one with its backup, which comes back
// when the write fails; an overwrite whose backup cannot be made leaves the stored one
// alone; a new template whose write fails leaves no folder. The storage button records
// the message before its popin lists the images.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "FakeNavigator.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/TemplateManager.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "graphics/ImageData.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/BuilderTemplateSaving.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/campaign/storage/StoragePopinController.h"
#include "ui/screen/Notification.h"
#include "ui/web/BuilderWebView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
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

class tst_BuilderTemplateSaving : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<BlocksmithViewController> m_screen;
    QString m_picture;

    QString sendFolder() const { return m_campaign->sendPath(*m_campaign->sendA()); }
    FakeNavigator m_navigator;
    // The campaign screen holding the builder: its navigator is the page's.
    std::unique_ptr<Screen> m_campaignScreen;

    void open(bool unsubscribe = true)
    {
        QVERIFY(m_fixture->writeWizardFile(documentWith(m_picture, unsubscribe)));
        m_campaignScreen = std::make_unique<Screen>(m_navigator);
        m_screen = std::make_shared<BlocksmithViewController>(nullptr, m_campaign, m_campaignScreen.get(), true);
        QSignalSpy ready(m_screen.get(), &BlocksmithViewController::documentReady);
        m_screen->view()->resize(1280, 860);
        m_screen->viewWillAppear();
        m_screen->view()->show();
        m_screen->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(kWait));
    }
    QStringList templateFolders() const
    {
        QStringList folders;
        for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(m_campaign->accountID()))
            folders << metadata->path();
        folders.sort();
        return folders;
    }
    // Pictures of the previews' sizes without rendering the message (the renderer has
    // its own tests): for the saves whose pictures do not matter.
    void quickPreviews()
    {
        m_screen->templateSaving()->setPreviews(
            [](const QString&, const QString&, std::function<void(const QByteArray&, const QByteArray&)> done) {
                QImage full(600, 800, QImage::Format_RGB32);
                full.fill(Qt::white);
                QImage thumbnail(200, 260, QImage::Format_RGB32);
                thumbnail.fill(Qt::white);
                done(ImageData::PNGdata(full), ImageData::PNGdata(thumbnail));
            });
    }
    bool saveAsTemplate(const QString& name)
    {
        QSignalSpy saved(m_screen->templateSaving(), &BuilderTemplateSaving::saved);
        m_screen->saveAsTemplateNamed(name);
        return (!saved.isEmpty() || saved.wait(kWait)) && saved.first().first().toBool();
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        registerMessageHtmlPage();
        registerWebViewScreens();
        // A save's notice of its end stays a moment before it leaves: a short one, so that
        // each test waits for its own notices to leave.
        Notification::setEndDelayMilliseconds(50);
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("BuilderTemplateSavingTest"));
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
        const std::vector<std::weak_ptr<Notification>> notices(m_navigator.tasks.cbegin(), m_navigator.tasks.cend());
        m_navigator.popins.clear();
        m_navigator.tasks.clear();
        m_screen.reset();
        m_campaignScreen.reset();
        m_campaign.reset();
        m_fixture.reset();
        // No task area takes the notices' panels in here: an ended notice's panel goes once
        // the notice has left, which must be before the application ends.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(notices.cbegin(), notices.cend(), [](const auto& notice) { return notice.expired(); }), kWait);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void savingAsTemplateTwiceMakesTwoTemplates()
    {
        open();
        QVERIFY(saveAsTemplate(QStringLiteral("Spring")));
        quickPreviews();
        QVERIFY(saveAsTemplate(QStringLiteral("Summer")));
        const QStringList folders = templateFolders();
        QCOMPARE(folders.size(), 2);
        QVERIFY(m_screen->templateSaving()->existingTemplateNames().contains(QStringLiteral("Spring")));
        QVERIFY(m_screen->templateSaving()->existingTemplateNames().contains(QStringLiteral("Summer")));
        for (const QString& folder : folders) {
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Content.html")));
            QCOMPARE(QImage(folder + QStringLiteral("/Full.png")).width(), 600);
            QCOMPARE(QImage(folder + QStringLiteral("/Thumbnail.png")).size(), QSize(200, 260));
        }
    }

    void anOverwriteReplacesTheTemplateOfTheTypedNameAndKeepsIt()
    {
        open();
        quickPreviews();
        QVERIFY(saveAsTemplate(QStringLiteral("Spring")));
        const QStringList before = templateFolders();
        QString asked;
        m_screen->setOverwriteConfirmation([&asked](const QString& name, std::function<void(bool)> answer) {
            asked = name;
            answer(true);
        });
        QVERIFY(saveAsTemplate(QStringLiteral("SPRING")));
        QCOMPARE(asked, QStringLiteral("SPRING"));
        // The same template, written again under the name typed; no backup left.
        QCOMPARE(templateFolders(), before);
        QCOMPARE(m_screen->templateSaving()->existingTemplateNames(), QStringList{QStringLiteral("SPRING")});
        QVERIFY(!QFileInfo::exists(m_screen->templateSaving()->backupFolderOf(before.first())));
    }

    void aFailedOverwriteBringsTheReplacedTemplateBack()
    {
        open();
        quickPreviews();
        QVERIFY(saveAsTemplate(QStringLiteral("Spring")));
        const QString folder = templateFolders().first();
        const QByteArray content = [&] {
            QFile file(folder + QStringLiteral("/Content.html"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        m_screen->setOverwriteConfirmation([](const QString&, std::function<void(bool)> answer) { answer(true); });
        // The write stops half-way, as on a full disk.
        m_screen->templateSaving()->setWriter(
            [](ModelingData&, const QString&, const TemplateFileManager::Author&) { return false; });
        QVERIFY(!saveAsTemplate(QStringLiteral("Spring")));
        QCOMPARE(templateFolders(), QStringList{folder});
        QFile restored(folder + QStringLiteral("/Content.html"));
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), content);
        QCOMPARE(m_screen->templateSaving()->existingTemplateNames(), QStringList{QStringLiteral("Spring")});
        QVERIFY(!QFileInfo::exists(m_screen->templateSaving()->backupFolderOf(folder)));
    }

    void anOverwriteWithoutItsBackupLeavesTheStoredTemplate()
    {
        open();
        quickPreviews();
        QVERIFY(saveAsTemplate(QStringLiteral("Spring")));
        const QString folder = templateFolders().first();
        const QByteArray content = [&] {
            QFile file(folder + QStringLiteral("/Content.html"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // The backup's place is taken by a file: the stored template cannot be set aside.
        const QString temporary = FileSystem::tempTemplatesDirectory(m_campaign->accountID());
        QVERIFY(QDir(temporary).removeRecursively());
        QFile blocker(temporary);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_screen->setOverwriteConfirmation([](const QString&, std::function<void(bool)> answer) { answer(true); });
        bool written = false;
        m_screen->templateSaving()->setWriter(
            [&written](ModelingData&, const QString&, const TemplateFileManager::Author&) {
                written = true;
                return false;
            });
        QVERIFY(!saveAsTemplate(QStringLiteral("Spring")));
        QVERIFY(!written);
        QCOMPARE(templateFolders(), QStringList{folder});
        QFile kept(folder + QStringLiteral("/Content.html"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        QVERIFY(QFile::remove(temporary));
    }

    void theStorageButtonRecordsTheMessageBeforeItsPopin()
    {
        open();
        const QString sendId = m_campaign->sendA()->ID().toString();
        QVERIFY(m_campaign->repository()->objectsWhereSendID(sendId).isEmpty());
        QVERIFY(m_screen->storageButton()->isVisible());
        QTest::mouseClick(m_screen->storageButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.popins.size(), 1, kWait);
        QVERIFY(dynamic_cast<StoragePopinController*>(m_navigator.popins.first().get()));
        // The picture the message shows has its Object row and its file in the builder's
        // folder, as the popin lists them.
        QCOMPARE(m_campaign->repository()->objectsWhereSendID(sendId).size(), 1);
    }

    void aFailedNewTemplateLeavesNoFolder()
    {
        open();
        quickPreviews();
        m_screen->templateSaving()->setWriter(
            [](ModelingData& data, const QString& from, const TemplateFileManager::Author& author) {
                data.flushFrom(from, author);
                return false;
            });
        QVERIFY(!saveAsTemplate(QStringLiteral("Spring")));
        QVERIFY(templateFolders().isEmpty());
        QVERIFY(QDir(FileSystem::pathForKind(DataKind::Templates, m_campaign->accountID()))
                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                    .isEmpty());
    }
};

QTEST_MAIN(tst_BuilderTemplateSaving)
#include "tst_BuilderTemplateSaving.moc"
