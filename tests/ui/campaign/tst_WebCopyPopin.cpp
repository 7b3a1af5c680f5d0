// The web-copy popin over a real campaign of a temporary account: the hosted copy and
// the user's own page, what validating writes to the send's links and the defaults.
#include "LinksPageFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"

#include "core/Strings.h"

#include "ui/campaign/links/WebCopyLinkPopin.h"
#include "ui/kit/Button.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/QVTokenField.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace linksfixture;

// Each test starts from the same four links made in init(), two that an own page must change and
// two that it must leave, so a write that goes too far shows as well as one that falls short. In
// these tests kind 0 is the hosted copy and kind 1 the user's own page.
class tst_WebCopyPopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LinksCampaign> m_fixture;
    // Raised by the popin's callback; a test waits for it to reach 1 before it reads the rows or
    // the defaults.
    int m_oks = 0;

    LinksCampaign& f() { return *m_fixture; }

    // The send is left to the context's own default. The tests count on that being the send of w1
    // and w2, and not the one of wB.
    std::shared_ptr<WebCopyLinkPopin> popin()
    {
        LinkPopinContext context;
        context.campaign = f().campaign;
        context.store = f().store;
        auto made = PopinContentController::create<WebCopyLinkPopin>(QStringLiteral("Web version"), context,
                                                                     [this] { ++m_oks; });
        made->view()->show();
        return made;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
        m_oks = 0;
        // w1 and w2 are of type 20 in the edited send. "u" differs by its type, 19, and wB only by
        // its send, so each covers one way of choosing the wrong row.
        QVERIFY(f().addLinks(true, {{QStringLiteral("w1"), 20, QString()},
                                    {QStringLiteral("u"), 19, QStringLiteral("https://bye.example/")}}));
        QVERIFY(f().addLinks(false, {{QStringLiteral("w2"), 20, QStringLiteral("http://")}}));
        QVERIFY(f().addLinks(false, {{QStringLiteral("wB"), 20, QStringLiteral("https://b.example/")}}, false));
    }
    // No test here replaces the link opener, so dropping the fixture is enough.
    void cleanup() { m_fixture.reset(); }

    // The hosted copy needs no address, so OK is enabled with an empty field, and the preview
    // button is hidden. Validating keeps kind 0 and leaves all four rows as they were.
    void theHostedCopyValidatesAsItIsAndLeavesTheLinks()
    {
        f().campaign->metadata()->setWebCopyKind(0);
        const QList<QVariantMap> before = f().allRows();
        auto shown = popin();
        QCOMPARE(shown->choice().mode, int(WebCopyLinkChoice::ServiceCopy));
        QVERIFY(shown->webLink()->stringValue().isEmpty());
        QVERIFY(shown->getOutButt()->isEnabled());
        QVERIFY(shown->previewButt()->isHidden());

        // The own page without an address cannot be validated.
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        QVERIFY(shown->webLink()->stringValue().isEmpty());
        QVERIFY(!shown->getOutButt()->isEnabled());
        // Going back to the hosted copy lifts the demand for an address, without which the OK
        // below would do nothing.
        QTest::mouseClick(shown->matrixTemplate(), Qt::LeftButton);

        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(f().campaign->metadata()->WebCopyKind(), std::optional<qint64>(0));
        QCOMPARE(f().allRows(), before);
    }

    void anOwnPageReachesEveryWebCopyLinkOfTheSend()
    {
        auto shown = popin();
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/online"));
        shown->textDidChange(shown->webLink());
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        for (const char* id : {"w1", "w2"})
            QCOMPARE(f().row(QString::fromLatin1(id)).value(QStringLiteral("URL")).toString(),
                     QStringLiteral("https://shop.example/online"));
        QCOMPARE(f().row(QStringLiteral("u")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://bye.example/"));
        QCOMPARE(f().row(QStringLiteral("wB")).value(QStringLiteral("URL")).toString(),
                 QStringLiteral("https://b.example/"));
        QCOMPARE(f().campaign->metadata()->WebCopyKind(), std::optional<qint64>(1));
        QCOMPARE(f().campaign->metadata()->WebCopyLinkURL(), QStringLiteral("https://shop.example/online"));
    }

    // The account starts with kind 1 and an address, and the campaign has no kind of its own.
    // Choosing the hosted copy turns the default kind into 0 but must not erase the address, which
    // is therefore there again if the user returns to an own page.
    void keepingTheHostedCopyAsDefaultKeepsTheFieldsTextToo()
    {
        // Set before the popin is created, since its first choice and text are checked as soon as
        // it exists.
        f().main->setWebCopyLinkURL(QStringLiteral("https://shop.example/default"));
        f().main->setWebCopyLinkKind(1);
        auto shown = popin();
        // The account's default page comes first.
        QCOMPARE(shown->choice().mode, int(WebCopyLinkChoice::OwnWebsite));
        QCOMPARE(shown->webLink()->stringValue(), QStringLiteral("https://shop.example/default"));
        QTest::mouseClick(shown->matrixTemplate(), Qt::LeftButton);
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        QCOMPARE(f().main->WebCopyLinkKind(), std::optional<qint64>(0));
        QCOMPARE(f().main->WebCopyLinkURL(), QStringLiteral("https://shop.example/default"));
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainWebCopyLink() == std::optional<bool>(true));
    }

    // Validated by a click the window delivers (the statement check watches it): the rows
    // and the defaults are written off the GUI thread and the popin closes once they are.
    void aValidationTheWindowDeliversWritesOffTheGuiThread()
    {
        auto shown = popin();
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/read"));
        shown->textDidChange(shown->webLink());
        // The clicks run from the event loop, as a user's would, and follow each other within one
        // callback. The second therefore comes while the first save has not yet been reported as
        // finished, and must be ignored.
        QTimer::singleShot(0, shown->getOutButt(), [shown] {
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        });
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        for (const char* id : {"w1", "w2"})
            QCOMPARE(f().row(QString::fromLatin1(id)).value(QStringLiteral("URL")).toString(),
                     QStringLiteral("https://shop.example/read"));
        // The default box was never clicked, so the popin opens with it ticked and an ordinary OK
        // also writes the account's defaults.
        QCOMPARE(f().main->WebCopyLinkURL(), QStringLiteral("https://shop.example/read"));
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainWebCopyLink() == std::optional<bool>(true));
        // A callback from the second click could come after the wait has already ended on 1; this
        // pause lets it be counted.
        QTest::qWait(50);
        QCOMPARE(m_oks, 1);
    }

    // The default that cannot be stored is said in the popin, which stays with the
    // choice made; once the settings take writes again, the same OK keeps it.
    void aDefaultThatCannotBeKeptIsSaidAndThePopinStays()
    {
        auto shown = popin();
        QTest::mouseClick(shown->matrixWeb(), Qt::LeftButton);
        shown->webLink()->setStringValue(QStringLiteral("https://shop.example/online"));
        shown->textDidChange(shown->webLink());
        {
            // The refusal lasts as long as this block, and the second OK is placed after it for
            // that reason.
            RefusedWrites refused(f().repository->databasePath(), QStringLiteral("UserSetting"), "UPDATE");
            QVERIFY(refused.armed());
            QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!shown->errorLabel()->isHidden(), 20000);
            QCOMPARE(m_oks, 0);
            QCOMPARE(shown->errorLabel()->text(), Strings::text(QStringLiteral("UcCampLink_DefaultError")));
            QCOMPARE(shown->webLink()->stringValue(), QStringLiteral("https://shop.example/online"));
            const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
            // There may be no settings row at all, or one without the flag; both mean that nothing
            // was kept. Only a stored true would be wrong here.
            QVERIFY(!stored || stored->DoNotAskAgainWebCopyLink() != std::optional<bool>(true));
        }
        // Nothing is entered again: the choice and address left in the popin are what this OK
        // saves.
        QTest::mouseClick(shown->getOutButt(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_oks, 1, 20000);
        const auto stored = f().repository->getUserSettingByPK(MainUserSettingEntity(AccountID));
        QVERIFY(stored && stored->DoNotAskAgainWebCopyLink() == std::optional<bool>(true));
    }
};

// The generated .moc file has to be included after the class, as its Q_OBJECT declaration is in
// this .cpp file.
QTEST_MAIN(tst_WebCopyPopin)
#include "tst_WebCopyPopin.moc"
