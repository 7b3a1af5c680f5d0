// The migration page: its fixed location line and its one action, which opens the
// page of the link key in the browser.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/general/GeneralMigrationViewController.h"

#include <QTest>

class tst_MigrationPage : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    FakeNavigator m_navigator;

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void cleanup() { LinkOpening::setOpener({}); }

    void showsTheFixedLocationAndOpensThePage()
    {
        QList<QUrl> opened;
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        GeneralMigrationViewController page(m_navigator);
        page.view()->show();
        const auto* location = page.view()->findChild<StyledLabel*>(QStringLiteral("migrationDataLocation"));
        QVERIFY(location);
        QCOMPARE(location->attributedStringValue().string(), QStringLiteral("/FileLocation"));
        // The import button stands after the location, as wide as the other button.
        QCOMPARE(page.importButton()->width(), page.subscriptionButton()->width());
        QVERIFY(page.importButton()->x() >= location->geometry().right() + 20);
        grabScreen(page.view(), QStringLiteral("settings_migration"));

        QTest::mouseClick(page.subscriptionButton(), Qt::LeftButton);
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl(Strings::text(QStringLiteral("UcSettingsGeneral_Tarvonel3SubcriptionLink")))}));
        // The import does nothing: the previous version's data is not read.
        QTest::mouseClick(page.importButton(), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
    }

    void anAddressTheBrowserRefusesIsOnlyLogged()
    {
        LinkOpening::setOpener([](const QUrl&) { return false; });
        GeneralMigrationViewController page(m_navigator);
        page.view();
        QVERIFY(!page.tarvonel3MigrationButtonOnClick());
    }
};

QTEST_MAIN(tst_MigrationPage)
#include "tst_MigrationPage.moc"
