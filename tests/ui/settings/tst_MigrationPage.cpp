// The migration page: its one action, which opens the page of the link key in the
// browser, and no offer to import the previous version's data, which it cannot read.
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

    void opensThePageAndOffersNoImport()
    {
        QList<QUrl> opened;
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        GeneralMigrationViewController page(m_navigator);
        page.view()->show();
        // Neither a placeholder location nor a dead import button.
        for (const StyledLabel* label : page.view()->findChildren<StyledLabel*>())
            QVERIFY2(!label->attributedStringValue().string().startsWith(u'/'),
                     qPrintable(label->attributedStringValue().string()));
        QVERIFY(!page.view()->findChild<ActivatedButton*>(QStringLiteral("migrationImport")));
        grabScreen(page.view(), QStringLiteral("settings_migration"));

        QTest::mouseClick(page.subscriptionButton(), Qt::LeftButton);
        QCOMPARE(opened,
                 (QList<QUrl>{QUrl(Strings::text(QStringLiteral("UcSettingsGeneral_Tarvonel3SubcriptionLink")))}));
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
