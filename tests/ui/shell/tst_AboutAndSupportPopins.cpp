// The about popin and the campaign support popin.
#include "ui/shell/popins/AboutPopinController.h"
#include "ui/shell/popins/SupportPopinController.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"

#include "ScreenGrab.h"

#include <minizip/unzip.h>

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString CampaignId = QStringLiteral("AbCdEfGhIjKlMnOpQrStUv");

QStringList entriesOf(const QString& archive)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return names;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        names.append(QString::fromUtf8(name));
    }
    unzClose(zip);
    names.sort();
    return names;
}

} // namespace

class tst_AboutAndSupportPopins : public QObject
{
    Q_OBJECT

private slots:
    void aboutShowsTheYearRangeAndVersion()
    {
        auto about = PopinContentController::create<AboutPopinController>();
        QWidget* view = about->view();
        view->show();
        QVERIFY(about->copyright()->text().contains(QStringLiteral("-%1").arg(QDate::currentDate().year())));
        QVERIFY(about->copyright()->text().contains(QString::number(AboutPopinController::FirstYear)));
        const QString plain =
            AboutPopinController::versionText(QStringLiteral("https://x/feed"), QStringLiteral("3.2"));
        QCOMPARE(plain,
                 Strings::text(QStringLiteral("UcAbout_Version")).replace(QStringLiteral("%@"), QStringLiteral("3.2")));
        QCOMPARE(AboutPopinController::versionText(QStringLiteral("https://x/MacBeta"), QStringLiteral("3.2")),
                 plain + QStringLiteral(" (Beta)"));
        grabScreen(view, QStringLiteral("popin_about"));
    }

    void supportCopiesTheIdentifierAndZipsTheFolder()
    {
        QTemporaryDir campaigns;
        QVERIFY(QDir(campaigns.path()).mkpath(CampaignId + QStringLiteral("/Messages")));
        QFile html(campaigns.filePath(CampaignId + QStringLiteral("/Messages/A.html")));
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<p>Spring</p>");
        html.close();

        QString error;
        const QString archive = SupportPopinController::zipCampaignWithID(campaigns.path(), CampaignId, &error);
        QCOMPARE(archive, campaigns.filePath(CampaignId + QStringLiteral(".zip")));
        QCOMPARE(entriesOf(archive), QStringList{CampaignId + QStringLiteral("/Messages/A.html")});
        // Again: the archive is replaced, not appended to.
        QCOMPARE(SupportPopinController::zipCampaignWithID(campaigns.path(), CampaignId, &error), archive);
        QCOMPARE(entriesOf(archive).size(), 1);

        QStringList rebuilt;
        auto popin = PopinContentController::create<SupportPopinController>(
            QStringLiteral("Spring sale"), CampaignId,
            SupportPopinController::Account{campaigns.path(), [&rebuilt](const QString& id) { rebuilt << id; }});
        QWidget* view = popin->view();
        view->show();
        QCOMPARE(popin->campaignIDTextField()->text(), CampaignId);
        QCOMPARE(popin->copyButton()->x() + popin->copyButton()->width(), view->width() - 20);
        popin->ActionCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), CampaignId);
        grabScreen(view, QStringLiteral("popin_campaign_support"));
        // Rebuilding asks the account's statistics again, each time it is pressed.
        popin->ActionRebuildStat();
        popin->ActionRebuildStat();
        QCOMPARE(rebuilt, QStringList({CampaignId, CampaignId}));

        auto empty = PopinContentController::create<SupportPopinController>(QString(), QString(),
                                                                            SupportPopinController::Account{});
        empty->view();
        QCOMPARE(empty->campaignNameTextField()->text(), QString());
        empty->ActionCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void identifiersOfAnotherShapeNeverReachAPath_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("parent folder") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("AbCdEfGhIjKlMnOpQrSt/v");
        QTest::newRow("too short") << QStringLiteral("AbCd");
        QTest::newRow("empty") << QString();
    }
    void identifiersOfAnotherShapeNeverReachAPath()
    {
        QFETCH(QString, identifier);
        QTemporaryDir campaigns;
        QString error;
        QCOMPARE(SupportPopinController::zipCampaignWithID(campaigns.path(), identifier, &error), QString());
        QVERIFY(!error.isEmpty());
        QCOMPARE(QDir(campaigns.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        QDir parent(campaigns.path());
        parent.cdUp();
        QVERIFY(!QFile::exists(parent.filePath(QStringLiteral("..zip"))));
    }
};

QTEST_MAIN(tst_AboutAndSupportPopins)
#include "tst_AboutAndSupportPopins.moc"
