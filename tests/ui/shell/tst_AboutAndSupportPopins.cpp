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
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the about popin's texts and the support popin's copy, rebuild and archive actions. The
// campaign folders are made in a temporary directory, and archives written there are read back
// through minizip rather than judged by their name. The support popin gets its surroundings as an
// Account: the campaigns folder, a callback to rebuild statistics and one to show a folder. The
// tests pass lambdas that record their calls, so nothing outside the test is started. This
// identifier has the accepted shape, 22 letters, and names both the campaign's folder and its
// archive.
const QString CampaignId = QStringLiteral("AbCdEfGhIjKlMnOpQrStUv");

// Lists the archive's entries in sorted order, so comparisons do not depend on the order they were
// written in. An archive that cannot be opened gives an empty list, which fails the caller's
// comparison. The loop stops at the first status other than UNZ_OK, which includes the normal end
// of the list.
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
        // The dash before the year checks that the current year closes the range; FirstYear is
        // looked for separately.
        QVERIFY(about->copyright()->text().contains(QStringLiteral("-%1").arg(QDate::currentDate().year())));
        QVERIFY(about->copyright()->text().contains(QString::number(AboutPopinController::FirstYear)));
        const QString plain =
            AboutPopinController::versionText(QStringLiteral("https://x/feed"), QStringLiteral("3.2"));
        // The translated text holds a "%@" placeholder, which QString::arg does not fill, so the
        // expected text is built with replace.
        QCOMPARE(plain,
                 Strings::text(QStringLiteral("UcAbout_Version")).replace(QStringLiteral("%@"), QStringLiteral("3.2")));
        // The feed's address decides the suffix: the same version 3.2 gets " (Beta)" when the
        // address ends in MacBeta and nothing when it ends in feed.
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
        // Paths in the archive start at the campaign's own folder, and the Messages folder gets no
        // entry of its own.
        QCOMPARE(entriesOf(archive), QStringList{CampaignId + QStringLiteral("/Messages/A.html")});
        // Again: the archive is replaced, not appended to.
        QCOMPARE(SupportPopinController::zipCampaignWithID(campaigns.path(), CampaignId, &error), archive);
        QCOMPARE(entriesOf(archive).size(), 1);

        QStringList rebuilt;
        // The third member, which shows a folder, is left empty because this test never archives
        // through the popin.
        auto popin = PopinContentController::create<SupportPopinController>(
            QStringLiteral("Spring sale"), CampaignId,
            SupportPopinController::Account{campaigns.path(), [&rebuilt](const QString& id) { rebuilt << id; }, {}});
        QWidget* view = popin->view();
        view->show();
        QCOMPARE(popin->campaignIDTextField()->text(), CampaignId);
        // The copy button's right edge stays 20 pixels from the edge of the view.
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
        // The clipboard still held CampaignId from the copy above, so this shows that copying an
        // empty identifier replaces it instead of doing nothing.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // The archive's action says where the archive went and offers to show its folder, or
    // says why there is none and offers nothing; nothing is opened before the person asks.
    void archivingSaysWhereAndOffersToShowIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("campaignFolder");
        QTest::addColumn<QString>("said");
        // The expected text is only the first line of the message; the folder on the second line
        // changes with each temporary directory and is checked apart.
        QTest::newRow("made") << QStringLiteral("en") << true << QStringLiteral("Archived as %1.zip").arg(CampaignId);
        QTest::newRow("made, in French") << QStringLiteral("fr") << true
                                         << QStringLiteral("Archiv\u00e9e sous %1.zip").arg(CampaignId);
        QTest::newRow("no folder of the campaign")
            << QStringLiteral("en") << false
            << QStringLiteral("The campaign could not be archived: the campaign has no folder on this computer");
        // The French text has a no-break space before the colon, written as an escape, and the
        // comparison is exact.
        QTest::newRow("no folder of the campaign, in French")
            << QStringLiteral("fr") << false
            << QStringLiteral("La campagne n'a pas pu \u00eatre archiv\u00e9e\u00a0: la campagne n'a pas de dossier "
                              "sur cet ordinateur");
    }
    void archivingSaysWhereAndOffersToShowIt()
    {
        QFETCH(QString, language);
        QFETCH(bool, campaignFolder);
        QFETCH(QString, said);
        // Set before the popin is created, so that its texts come out in the row's language.
        Strings::setLanguage(language);
        QTemporaryDir campaigns;
        // Without this folder the campaign exists by name only, which is the failing case of the
        // table.
        if (campaignFolder)
            QVERIFY(QDir(campaigns.path()).mkpath(CampaignId + QStringLiteral("/Messages")));
        QStringList shown;
        SupportPopinController::Account account{
            campaigns.path(), {}, [&shown](const QString& folder) { shown << folder; }};
        auto popin = PopinContentController::create<SupportPopinController>(QStringLiteral("Spring sale"), CampaignId,
                                                                            std::move(account));
        QWidget* view = popin->view();
        view->show();
        // The button is hidden until an archive has been made, and stays so when archiving fails.
        QVERIFY(popin->showArchiveButton()->isHidden());
        popin->ActionZipCampaign();
        QCOMPARE(popin->archiveTextField()->text().section(QLatin1Char('\n'), 0, 0), said);
        // The one flag drives the three outcomes: the message, the file on disk and the button
        // must agree.
        QCOMPARE(QFile::exists(campaigns.filePath(CampaignId + QStringLiteral(".zip"))), campaignFolder);
        QCOMPARE(popin->showArchiveButton()->isVisible(), campaignFolder);
        // Making the archive must not open its folder by itself; the callback runs only after the
        // click below.
        QVERIFY(shown.isEmpty());
        if (campaignFolder) {
            // The folder on the second line, and shown in the file browser when asked.
            QCOMPARE(popin->archiveTextField()->text().section(QLatin1Char('\n'), 1),
                     QDir::toNativeSeparators(QFileInfo(campaigns.path()).absoluteFilePath()));
            popin->showArchiveButton()->click();
            QCOMPARE(shown, QStringList{QFileInfo(campaigns.path()).absoluteFilePath()});
        }
        grabScreen(view, QStringLiteral("popin_campaign_support_archive_%1%2")
                             .arg(campaignFolder ? QStringLiteral("made") : QStringLiteral("failed"), language));
        // The language is shared by the whole program, so English is put back for the tests that
        // follow.
        Strings::setLanguage(QStringLiteral("en"));
    }

    void identifiersOfAnotherShapeNeverReachAPath_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("parent folder") << QStringLiteral("..");
        // As long as a valid identifier, 22 characters, so it is the slash that gets it refused
        // and not its length.
        QTest::newRow("slash") << QStringLiteral("AbCdEfGhIjKlMnOpQrSt/v");
        QTest::newRow("too short") << QStringLiteral("AbCd");
        QTest::newRow("empty") << QString();
    }
    void identifiersOfAnotherShapeNeverReachAPath()
    {
        QFETCH(QString, identifier);
        QTemporaryDir campaigns;
        QString error;
        // A refused identifier gives an empty path and a filled error text, and nothing is thrown.
        QCOMPARE(SupportPopinController::zipCampaignWithID(campaigns.path(), identifier, &error), QString());
        QVERIFY(!error.isEmpty());
        // The campaigns folder must still be empty, so the refusal comes before anything is
        // written there.
        QCOMPARE(QDir(campaigns.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        QDir parent(campaigns.path());
        parent.cdUp();
        QVERIFY(!QFile::exists(parent.filePath(QStringLiteral("..zip"))));
    }
};

QTEST_MAIN(tst_AboutAndSupportPopins)
#include "tst_AboutAndSupportPopins.moc"
