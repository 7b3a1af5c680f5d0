// The question after an address typed over another: its twins for list contacts and
// campaign recipients, their layout with and without the include box, and the answers.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/import/ManualCorrectionPopinController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QTest>

namespace {

// One confirmed answer with all that the popin passes. Both grids below store the same type, so
// one loop can check them together.
struct Answer
{
    bool save;
    bool include;
    bool doNotAsk;
    QString destination;
    QVariant object;
};

// Stands for the list contacts grid. Its popin reports a cancel through
// didCancelManualEmailCorrection(), whereas the recipients' one uses another method.
class ListGrid : public ManualCorrectionEmailContactPopinControllerDelegate
{
public:
    void didOkManualEmailCorrection(bool save, bool include, bool doNotAsk, const QString& destination,
                                    const QVariant& object) override
    {
        answers.append({save, include, doNotAsk, destination, object});
    }
    void didCancelManualEmailCorrection() override { ++cancels; }
    QList<Answer> answers;
    int cancels = 0;
};

// Stands for the campaign recipients grid. Besides the answer it can be told to include the
// selection, and it counts those calls apart from the include flag in the answer.
class RecipientsGrid : public ManualCorrectionExcludeRecipientsPopinControllerDelegate
{
public:
    void didOkManualEmailCorrection(bool save, bool include, bool doNotAsk, const QString& destination,
                                    const QVariant& object) override
    {
        answers.append({save, include, doNotAsk, destination, object});
    }
    void cancelManualCorrection() override { ++cancels; }
    // Declares that includeSelection() may be called on this delegate; the count in includes
    // depends on it.
    bool respondsToIncludeSelection() const override { return true; }
    void includeSelection() override { ++includes; }
    QList<Answer> answers;
    int cancels = 0;
    int includes = 0;
};

} // namespace

// The same popin exists in two classes, one per grid, so most tests run both through their common
// base and compare them with the same expectations. What the popin decides is read back from
// m_list and m_recipients.
class tst_ManualCorrectionPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theIncludeBoxShowsOnlyInAnExclusionGrid();
    void aLongMessageMakesThePopinTaller();
    void theChoicesReachTheGrid();
    void cancelAndCloseEachTellOnce();
    void everyTextShowsWholeInFrench();

private:
    // The popin and delegate types are separate parameters because each popin takes its own
    // delegate interface. The default addresses differ only in the domain, a mistyped one and its
    // correction.
    template <typename Popin, typename Delegate>
    std::shared_ptr<Popin> show(bool includeMode, const std::shared_ptr<Delegate>& delegate,
                                const QString& from = QStringLiteral("jean@gmial.com"),
                                const QString& to = QStringLiteral("jean@gmail.com"))
    {
        auto popin = PopinContentController::create<Popin>(includeMode, from, to);
        popin->setDelegate(delegate);
        // An object of the caller's own, which the popin only has to carry:
        // theChoicesReachTheGrid() expects it back unchanged in the answer.
        popin->setObj(QStringLiteral("row 7"));
        PopinManager::instance().display(popin);
        return popin;
    }

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<ListGrid> m_list;
    std::shared_ptr<RecipientsGrid> m_recipients;
};

void tst_ManualCorrectionPopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_list = std::make_shared<ListGrid>();
    m_recipients = std::make_shared<RecipientsGrid>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 600);
    m_window->show();
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_ManualCorrectionPopin::cleanup()
{
    // Removed before the window, because the hook set in init() refers to a widget inside it.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_ManualCorrectionPopin::theIncludeBoxShowsOnlyInAnExclusionGrid()
{
    using Base = ManualCorrectionPopinController;
    // All four combinations are run: the title depends only on the grid, and the box and the
    // height only on the mode.
    for (const bool includeMode : {false, true}) {
        for (const bool recipients : {false, true}) {
            std::shared_ptr<Base> popin;
            if (recipients)
                popin = show<ManualCorrectionExcludeRecipientsPopinController>(includeMode, m_recipients);
            else
                popin = show<ManualCorrectionEmailContactPopinController>(includeMode, m_list);
            QCOMPARE(popin->title(),
                     Strings::text(recipients ? QStringLiteral("UcCampRecipientsSaveChangedEmail_Title")
                                              : QStringLiteral("UcListContactsSaveChangedEmail_Title")));
            QCOMPARE(popin->includeButton()->isVisible(), includeMode);
            // Without the box the popin is not left with a gap: it is shorter by
            // ShortenedWithoutInclude.
            QCOMPARE(popin->view()->height(),
                     includeMode ? Base::IncludeModeHeight : Base::IncludeModeHeight - Base::ShortenedWithoutInclude);
            const QString message = popin->content()->attributedString().string();
            // The spaces around the address are part of the check, so it cannot run into the words
            // of the sentence.
            QVERIFY(message.contains(QStringLiteral(" jean@gmial.com ")));
            // The old address has to come before the new one; swapped, the message would ask about
            // the opposite change.
            QVERIFY(message.indexOf(QStringLiteral("jean@gmial.com")) <
                    message.indexOf(QStringLiteral("jean@gmail.com")));
            // Confirm fits its title and ends 14 points from the edge; cancel 10 to its left.
            QCOMPARE(popin->confirmButton()->geometry().right() + 1, Base::ViewWidth - 14);
            QCOMPARE(popin->cancelButton()->geometry().right() + 1 + 10, popin->confirmButton()->x());
            if (!includeMode)
                QVERIFY(!grabScreen(m_window.get(), recipients ? QStringLiteral("manual_correction_recipient")
                                                               : QStringLiteral("manual_correction_contact"))
                             .isEmpty());
            popin->close();
        }
    }
}

void tst_ManualCorrectionPopin::aLongMessageMakesThePopinTaller()
{
    using Base = ManualCorrectionPopinController;
    // Long enough that two of them cannot fit the normal message height, which the check on needed
    // below confirms.
    const QString longAddress = QStringLiteral("a.very.long.local.part.that.keeps.going.and.going@") +
                                QStringLiteral("a-domain-whose-name-is-far-too-long-to-fit.example.com");
    // The added letter makes the second address different from the first, so there is still a
    // correction to ask about.
    auto popin = show<ManualCorrectionEmailContactPopinController>(true, m_list, longAddress, longAddress + u'x');
    AttributedTextView* content = popin->content();
    // The expected height is worked out as for the view itself: the text is measured at the view's
    // width less 5, and 10 is added to the result.
    const int needed = int(content->textHeight(content->width() - 5)) + 10;
    // Guards the test: if the text fitted, the checks below would no longer say anything about
    // growing.
    QVERIFY(needed > Base::MessageHeight);
    QCOMPARE(content->height(), needed);
    // The popin grows by exactly what the message needs beyond MessageHeight. If that is 30 more,
    // the popin is 30 taller.
    QCOMPARE(popin->view()->height(), Base::IncludeModeHeight + needed - Base::MessageHeight);
    // The boxes stay below the message.
    QVERIFY(popin->saveCorrectionButton()->y() > content->geometry().bottom());
    popin->close();
}

void tst_ManualCorrectionPopin::theChoicesReachTheGrid()
{
    const struct
    {
        bool save;
        bool include;
        bool doNotAsk;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
    for (const auto& entry : cases) {
        // Answers and the include count are reset for each row, since the checks below expect
        // exactly one answer; the cancel counts are left to add up until the end.
        m_list->answers.clear();
        m_recipients->answers.clear();
        m_recipients->includes = 0;
        auto contactPopin = show<ManualCorrectionEmailContactPopinController>(true, m_list);
        // Both popins are up at the same time, so each click also checks that an answer reaches
        // its own grid and not the other.
        auto recipientPopin = show<ManualCorrectionExcludeRecipientsPopinController>(true, m_recipients);
        // The casts give both entries the type of the base, as the elements of a braced list in a
        // for loop must all have one type.
        for (ManualCorrectionPopinController* popin :
             {static_cast<ManualCorrectionPopinController*>(contactPopin.get()),
              static_cast<ManualCorrectionPopinController*>(recipientPopin.get())}) {
            popin->saveCorrectionButton()->setChecked(entry.save);
            popin->includeButton()->setChecked(entry.include);
            popin->dontAskAgain()->setChecked(entry.doNotAsk);
        }
        // They are answered in the reverse order of display, the later one first.
        QTest::mouseClick(recipientPopin->confirmButton(), Qt::LeftButton);
        QTest::mouseClick(contactPopin->confirmButton(), Qt::LeftButton);
        QVERIFY(!contactPopin->isDisplayed() && !recipientPopin->isDisplayed());
        for (const QList<Answer>& answers : {m_list->answers, m_recipients->answers}) {
            QCOMPARE(answers.size(), 1);
            QCOMPARE(answers.first().save, entry.save);
            QCOMPARE(answers.first().include, entry.include);
            QCOMPARE(answers.first().doNotAsk, entry.doNotAsk);
            // The address handed over is the corrected one, not the one it replaces.
            QCOMPARE(answers.first().destination, QStringLiteral("jean@gmail.com"));
            QCOMPARE(answers.first().object.toString(), QStringLiteral("row 7"));
        }
        // A ticked include box tells the recipients grid twice over: as a flag in the answer and
        // by one call to includeSelection(). Unticked, that call must not come.
        QCOMPARE(m_recipients->includes, entry.include ? 1 : 0);
    }
    // Without the include box, its state is still reported.
    auto hidden = show<ManualCorrectionExcludeRecipientsPopinController>(false, m_recipients);
    // The box is not shown in this mode, but its state can still be set from code.
    hidden->includeButton()->setChecked(true);
    hidden->actionConfirm();
    // Unlike a hidden "do not ask again" tick, which other popins may drop, this one is passed on
    // as it stands. last() is used because the answer of the final row is still in the list.
    QVERIFY(m_recipients->answers.last().include);
    // Both counts have run since the start of the test, so no confirmation in any row was also
    // reported as a cancel.
    QCOMPARE(m_list->cancels + m_recipients->cancels, 0);
}

void tst_ManualCorrectionPopin::cancelAndCloseEachTellOnce()
{
    auto cancelled = show<ManualCorrectionEmailContactPopinController>(false, m_list);
    QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_list->cancels, 1);
    auto closed = show<ManualCorrectionEmailContactPopinController>(false, m_list);
    // Closing from the head takes another way than the cancel button but has to end in the same
    // call; the count of 2 shows that each told once.
    closed->frame()->close(closed->frame()->closeButton());
    QCOMPARE(m_list->cancels, 2);
    auto recipient = show<ManualCorrectionExcludeRecipientsPopinController>(true, m_recipients);
    recipient->frame()->close(recipient->frame()->closeButton());
    // The recipients grid is told through cancelManualCorrection(), so it is checked with a popin
    // of its own.
    QCOMPARE(m_recipients->cancels, 1);
    QVERIFY(m_list->answers.isEmpty() && m_recipients->answers.isEmpty());
}

// The test defined further down still runs: the slots are taken from the class declaration, not
// from where their bodies stand.
QTEST_MAIN(tst_ManualCorrectionPopin)
#include "tst_ManualCorrectionPopin.moc"

// The boxes' captions are longer in French: each shows whole, on as many lines as it needs.
void tst_ManualCorrectionPopin::everyTextShowsWholeInFrench()
{
    // Set before the popins are created so that they take their texts in French; init() puts
    // English back for any test that follows.
    Strings::setLanguage(QStringLiteral("fr"));
    for (const bool recipients : {false, true}) {
        std::shared_ptr<ManualCorrectionPopinController> popin;
        if (recipients)
            popin = show<ManualCorrectionExcludeRecipientsPopinController>(true, m_recipients);
        else
            popin = show<ManualCorrectionEmailContactPopinController>(true, m_list);
        // The texts are examined as shown, so the view has to be visible first.
        QTRY_VERIFY(popin->view()->isVisible());
        QStringList faults;
        // Gathers every fault before checking, so a failure names all the cut texts of the popin
        // at once.
        for (const ShownTextFault& fault : shownTextFaults(m_window.get()))
            faults.append(fault.text);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
        // The boxes stay one under the other, above the buttons.
        QVERIFY(popin->includeButton()->y() >= popin->saveCorrectionButton()->geometry().bottom());
        QVERIFY(!grabScreen(m_window.get(), recipients ? QStringLiteral("manual_correction_recipient_fr")
                                                       : QStringLiteral("manual_correction_contact_fr"))
                     .isEmpty());
        // Closed before the next turn, so the search through the window finds the texts of one
        // popin only.
        popin->close();
    }
}
