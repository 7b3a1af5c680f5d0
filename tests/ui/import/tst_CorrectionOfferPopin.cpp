// The question whether to correct excluded addresses: on a list's contacts screen and
// as the offer over a campaign's excluded recipients.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/import/CorrectionQuestionPopinController.h"
#include "ui/kit/Button.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Records each answer as a word in call order, so a test compares one list and catches a wrong
// answer, an extra one or a wrong sequence alike: {"dontAsk", "ok"} is not equal to {"ok",
// "dontAsk"}.
class Screen : public CorrectionQuestionPopinDelegate
{
public:
    void didOkCorrection() override { calls.append(QStringLiteral("ok")); }
    void didCancelCorrection() override { calls.append(QStringLiteral("cancel")); }
    void dontAskAgainForCorrection() override { calls.append(QStringLiteral("dontAsk")); }
    QStringList calls;
};

} // namespace

// Every test starts from the window and recorder that init() builds. show() puts up a popin of
// either kind, the test answers it or measures it, and the result is read from the widgets or from
// m_screen.
class tst_CorrectionOfferPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theBoxShowsOnlyWhenOffered();
    void answersReachTheScreenInOrder();

private:
    // The box flag and the delegate are set before display(), so the popin is fully configured
    // when it appears. The returned pointer keeps it alive after it closes, which the later
    // isDisplayed() check relies on.
    template <typename Popin> std::shared_ptr<Popin> show(bool offered)
    {
        auto popin = PopinContentController::create<Popin>();
        popin->setShowDoNotAskAgain(offered);
        popin->setDelegate(m_screen);
        PopinManager::instance().display(popin);
        return popin;
    }

    std::unique_ptr<QWidget> m_window;
    // The fixture keeps its own reference, so the recorder lasts for the whole test whatever the
    // popin keeps of it.
    std::shared_ptr<Screen> m_screen;
};

void tst_CorrectionOfferPopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_screen = std::make_shared<Screen>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 600);
    m_window->show();
    // The first hook hands out a raw pointer to the content widget, which the window owns; it is
    // valid only until m_window is reset.
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_CorrectionOfferPopin::cleanup()
{
    // The hooks go first: the one set in init() still points at the content widget, which is
    // destroyed with the window on the next line.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_CorrectionOfferPopin::theBoxShowsOnlyWhenOffered()
{
    const struct
    {
        bool recipients;
        bool offered;
        const char* cancel;
        // Null means that no picture is taken for the row.
        const char* picture;
    } cases[] = {
        {false, false, "UcListContactsCorrection_BtnCancel", "correction_question"},
        {false, true, "UcCorrection_BtnLater", nullptr},
        {true, false, "UcCampRecipientsCorrection_BtnCancel", nullptr},
        {true, true, "UcCorrection_BtnLater", "correction_offer_excluded"},
    };
    for (const auto& entry : cases) {
        // The two popins are different classes, so the checks below go through the base they
        // share.
        std::shared_ptr<CorrectionQuestionPopinController> popin;
        if (entry.recipients)
            popin = show<CorrectExcludeRecipientsPopinController>(entry.offered);
        else
            popin = show<CorrectListPopinController>(entry.offered);
        QCOMPARE(popin->title(), Strings::text(entry.recipients ? QStringLiteral("UcCampRecipientsCorrection_Title")
                                                                : QStringLiteral("UcListContactsCorrection_Title")));
        // isVisible() is true only when the widget and all its parents are shown, so this needs
        // the window that init() has already shown.
        QCOMPARE(popin->dontAskAgain()->isVisible(), entry.offered);
        QCOMPARE(popin->cancelButton()->title(), Strings::text(QString::fromLatin1(entry.cancel)));
        // Cancel: as wide as its title plus 20, ending 10 points left of OK.
        QCOMPARE(popin->cancelButton()->width(), int(popin->cancelButton()->attributedTitle().size().width() + 20));
        // QRect::right() is x + width - 1, hence the + 1. A cancel button at x 100 and 80 wide has
        // right() 179, its edge is at 180, and OK must start at 190.
        QCOMPARE(popin->cancelButton()->geometry().right() + 1 + 10, popin->okButton()->x());
        if (entry.picture)
            QVERIFY(!grabScreen(m_window.get(), QString::fromLatin1(entry.picture)).isEmpty());
        popin->close();
    }
}

void tst_CorrectionOfferPopin::answersReachTheScreenInOrder()
{
    const struct
    {
        const char* what;
        bool offered;
        bool ticked;
        int action; // 0 OK, 1 cancel, 2 the head's close button
        QStringList calls;
    } cases[] = {
        {"offered, ticked, OK", true, true, 0, {"dontAsk", "ok"}},
        {"offered, unticked, OK", true, false, 0, {"ok"}},
        {"asked, ticked while hidden, OK", false, true, 0, {"ok"}},
        {"offered, ticked, cancel", true, true, 1, {"cancel"}},
        {"offered, ticked, closed", true, true, 2, {"cancel"}},
    };
    for (const auto& entry : cases) {
        // One recorder serves all the rows, so the answers of the previous row must go first.
        m_screen->calls.clear();
        auto popin = show<CorrectExcludeRecipientsPopinController>(entry.offered);
        // The box is ticked from code even in the row where it is hidden. That row expects only
        // "ok": a tick counts only when the box was offered.
        popin->dontAskAgain()->setChecked(entry.ticked);
        if (entry.action == 0)
            QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        else if (entry.action == 1)
            QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
        else
            popin->frame()->close(popin->frame()->closeButton());
        // The whole list is compared. The cancel and close rows expect just "cancel", so a tick is
        // dropped unless the person says OK.
        QVERIFY2(m_screen->calls == entry.calls,
                 qPrintable(QString::fromLatin1(entry.what) + QStringLiteral(": ") + m_screen->calls.join(u',')));
        QVERIFY2(!popin->isDisplayed(), entry.what);
    }
}

QTEST_MAIN(tst_CorrectionOfferPopin)
#include "tst_CorrectionOfferPopin.moc"
