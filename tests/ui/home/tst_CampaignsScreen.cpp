/*
 * Runs the campaigns screen on a test account and checks its two tables, the campaigns and the
 * send history, with their search, period, help bubble and popins. Tests first fill the account,
 * then build the screen, then click or type in its widgets. Results are read from the table models
 * and from what the fake navigator recorded as opened, stacked or shown as popin. Language and
 * default locale are global to the process, so a test that changes them sets them back for the
 * next one.
 */
#include "CampaignsTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"

#include "core/Functions.h"
#include "core/Strings.h"
#include "ui/home/CampViewController.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/home/CampaignsListing.h"
#include "ui/home/CampaignsScreenModel.h"
#include "ui/home/CampaignsTableModels.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/shell/popins/SupportPopinController.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace campaignstest;
using CampaignCells::Action;

class tst_CampaignsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CampaignsAccount> m_account;
    std::unique_ptr<FakeNavigator> m_navigator;
    // Built by each test rather than by init(), because the account has to be filled first.
    std::shared_ptr<CampViewController> m_screen;

    // Replaces m_screen with a new one at the usual test size. The child() and shown() helpers
    // work on that screen, so they can only be used after it exists.
    QWidget* show()
    {
        m_screen = std::make_shared<CampViewController>(*m_navigator, m_account->context);
        QWidget* view = m_screen->view();
        view->resize(1180, 560);
        view->show();
        // No real navigator presents the screen here, so the test announces the appearance itself.
        m_screen->viewDidAppear();
        return view;
    }
    // Looks a widget up by object name and type, and gives null when none matches.
    template <typename T> T* child(const char* name) { return m_screen->view()->findChild<T*>(QLatin1String(name)); }
    // isVisible() is also false when a parent is hidden, so this tells what a person could see. A
    // widget that is not found counts as not shown.
    bool shown(const char* name)
    {
        QWidget* widget = child<QWidget>(name);
        return widget && widget->isVisible();
    }
    // The click of a person on a cell of the visible table.
    void clickCell(const char* table, int row, int column, int x = -1, Qt::KeyboardModifiers modifiers = {})
    {
        auto* view = child<QTableView>(table);
        const QRect rect = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          x < 0 ? rect.center() : QPoint(rect.left() + x, rect.center().y()));
    }
    // The newest popin, or null when there is none or when it is of another type.
    std::shared_ptr<ChoicePopinController> lastChoicePopin()
    {
        return m_navigator->popins.isEmpty()
                   ? nullptr
                   : std::dynamic_pointer_cast<ChoicePopinController>(m_navigator->popins.last());
    }

private slots:
    // Expected texts are compared in English unless a test picks another language.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_account = std::make_unique<CampaignsAccount>();
        m_navigator = std::make_unique<FakeNavigator>();
        // The screen hides the buttons of destinations that have no opener, so even openers that
        // do nothing matter here.
        for (const auto destination : {Navigator::Destination::OpenCampaign, Navigator::Destination::CampaignReport,
                                       Navigator::Destination::SplitDecision})
            m_navigator->setOpener(destination, [](const std::any&) {});
        m_navigator->setOpener(Navigator::Destination::NewCampaign, [this](const std::any&) {
            // The navigator and the account are read through the members when the opener runs, not
            // when it is set.
            CampaignChoiceViewController::newCampaign(*m_navigator, m_account->context);
        });
    }
    void cleanup()
    {
        // The screen was built on the navigator and the account's context, so it goes first.
        m_screen.reset();
        m_navigator.reset();
        m_account.reset();
    }

    // Each state with its picture and actions; a click on a name opens the draft or the
    // finished campaign's report.
    void theTableShowsEachStateAndOpensRows()
    {
        // Ages of one to five days fix the row numbers used below: 0 draft, 1 queued, 2 routing, 3
        // finished, 4 split.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto draft = m_account->addCampaign(QStringLiteral("Spring draft"), now.addDays(-1), 0,
                                                  QStringLiteral("New arrivals ((Firstname))"), 120);
        const auto queued = m_account->addCampaign(QStringLiteral("Queued letter"), now.addDays(-2), 1,
                                                   QStringLiteral("Our March letter"), 250);
        const auto routing = m_account->addCampaign(QStringLiteral("Routing news"), now.addDays(-3), 1,
                                                    QStringLiteral("Fresh news"), 980);
        const auto finished = m_account->addCampaign(QStringLiteral("Winter sale"), now.addDays(-4), 2,
                                                     QStringLiteral("Last days"), 1500, true);
        auto split = m_account->addCampaign(QStringLiteral("A/B subject"), now.addDays(-5), 3,
                                            QStringLiteral("Which one?"), 400, true);
        // Default settings are enough for the split action to be offered on this row.
        split->setSplit(SplitIndexObject{});
        // Only the queued and the routing campaign get a send; the other rows show the state of
        // the campaign itself.
        m_account->addSend(QStringLiteral("send-queued"), queued->uid(), QStringLiteral("Queued letter"),
                           QStringLiteral("QUEUE"), 1, now.addDays(-2));
        m_account->addSend(QStringLiteral("send-routing"), routing->uid(), QStringLiteral("Routing news"),
                           QStringLiteral("ROUTING"), 1, now.addDays(-3));
        QWidget* view = show();

        auto* table = child<QTableView>("campaignsTable");
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 5);
        QVERIFY(!shown("noCampaignView"));
        QVERIFY(!shown("notFoundCampaignView"));
        // Newest first; the queued campaign offers the cancellation.
        const auto actionsOf = [table](int row) {
            return table->model()->index(row, 7).data(CampaignsTableModel::ActionsRole).value<QList<int>>();
        };
        // Rows 1 and 2 are both campaigns being sent; what sets them apart is the state of their
        // last send, QUEUE against ROUTING.
        QVERIFY(actionsOf(1).contains(int(Action::Cancel)));
        QVERIFY(!actionsOf(2).contains(int(Action::Cancel)));
        QVERIFY(actionsOf(4).contains(int(Action::Split)));
        QCOMPARE(table->model()->index(1, 6).data().toString(), m_model()->lastSendOf(queued->uid())->description);
        // Without a send the state reads as on home; counts are grouped by thousands.
        QCOMPARE(table->model()->index(0, 6).data().toString(), Strings::text(QStringLiteral("UcHome_StateDraft")));
        QCOMPARE(table->model()->index(3, 6).data().toString(), Strings::text(QStringLiteral("UcHome_StateSent")));
        QCOMPARE(table->model()->index(3, 2).data().toString(), QStringLiteral("1,500"));
        QVERIFY(!grabScreen(view, QStringLiteral("campaigns_table")).isEmpty());

        // A click on the draft's name opens the campaign, and one on the finished campaign's name
        // its report.
        clickCell("campaignsTable", 0, 0);
        QCOMPARE(m_navigator->opened.size(), 1);
        QCOMPARE(m_navigator->opened.last().first, Navigator::Destination::OpenCampaign);
        clickCell("campaignsTable", 3, 0);
        QCOMPARE(m_navigator->opened.size(), 2);
        QCOMPARE(m_navigator->opened.last().first, Navigator::Destination::CampaignReport);
        // The report is opened with the campaign's identifier as a QString, not with the campaign
        // object.
        QCOMPARE(std::any_cast<QString>(m_navigator->opened.last().second), finished->uid());
        // Being sent without a sent send: nothing opens.
        clickCell("campaignsTable", 2, 0);
        QCOMPARE(m_navigator->opened.size(), 2);

        // Without the report and split screens their buttons are hidden.
        FakeNavigator bare;
        bare.setOpener(Navigator::Destination::OpenCampaign, [](const std::any&) {});
        CampViewController plain(bare, m_account->context);
        plain.view()->resize(1180, 560);
        const auto* plainTable = plain.view()->findChild<QTableView*>(QStringLiteral("campaignsTable"));
        // Row 4 is the split campaign, which offered the split action on the first screen.
        const QList<int> offered =
            plainTable->model()->index(4, 7).data(CampaignsTableModel::ActionsRole).value<QList<int>>();
        QVERIFY(!offered.contains(int(Action::Split)));
        QVERIFY(!offered.contains(int(Action::Stats)));
        // The duplicate action does not depend on the two absent destinations, so it stays.
        QVERIFY(offered.contains(int(Action::Duplicate)));
    }

    // The search filters both tables; a send's identifier finds it in the history.
    void theSearchFiltersBothTables()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto spring = m_account->addCampaign(QStringLiteral("Spring"), now.addDays(-1), 2, {}, 10, true);
        const auto autumn = m_account->addCampaign(QStringLiteral("Autumn"), now.addDays(-2), 2, {}, 10, true);
        // Four sends. By date snd-7f3a comes first, snd-test-01 is an hour older, and the two of
        // the autumn campaign a day older. The UNKNOWN one must never be listed.
        m_account->addSend(QStringLiteral("snd-7f3a"), spring->uid(), QStringLiteral("Spring"),
                           QStringLiteral("FINISH"), 1, now.addDays(-1), 312);
        m_account->addSend(QStringLiteral("snd-test-01"), spring->uid(), QStringLiteral("Spring"),
                           QStringLiteral("FINISH"), 0, now.addDays(-1).addSecs(-3600), 1);
        m_account->addSend(QStringLiteral("snd-90bc"), autumn->uid(), QStringLiteral("Autumn"),
                           QStringLiteral("RECEIVED"), 2, now.addDays(-2));
        m_account->addSend(QStringLiteral("snd-lost"), autumn->uid(), QStringLiteral("Autumn"),
                           QStringLiteral("UNKNOWN"), 1, now.addDays(-2));
        QWidget* view = show();
        // Typed key by key, to check that a part of a name in lower case finds "Autumn".
        QTest::keyClicks(child<QLineEdit>("campaignsSearch"), QStringLiteral("aut"));
        QCOMPARE(child<QTableView>("campaignsTable")->model()->rowCount(), 1);

        child<QAbstractButton>("histoButt")->click();
        QVERIFY(shown("sendHistoryTable"));
        QVERIFY(!shown("campaignsTable"));
        auto* history = child<QTableView>("sendHistoryTable");
        // The search typed over the campaigns still applies after the switch. Autumn has two
        // sends, but the one in the UNKNOWN state is left out, so one row remains.
        QCOMPARE(history->model()->rowCount(), 1);
        // Upper case finds the lower-case identifier snd-7f3a, so the case does not matter here
        // either.
        child<QLineEdit>("campaignsSearch")->setText(QStringLiteral("7F3A"));
        QCOMPARE(history->model()->rowCount(), 1);
        QCOMPARE(m_screen->model()->sends().first().uid, QStringLiteral("snd-7f3a"));
        // Every send of a known state, newest first.
        child<QLineEdit>("campaignsSearch")->clear();
        // Four sends less the UNKNOWN one.
        QCOMPARE(history->model()->rowCount(), 3);
        QCOMPARE(m_screen->model()->sends().last().uid, QStringLiteral("snd-90bc"));
        QVERIFY(!grabScreen(view, QStringLiteral("send_history")).isEmpty());

        // A finished send's report; the preview's row has no action.
        clickCell("sendHistoryTable", 0, 6, 8 + 4);
        QCOMPARE(m_navigator->opened.last().first, Navigator::Destination::CampaignReport);
        QCOMPARE(std::any_cast<QString>(m_navigator->opened.last().second), spring->uid());
        // The click on the preview's row must add neither an opened destination nor a popin, so
        // both counts are kept to compare.
        const int opened = int(m_navigator->opened.size());
        const int popins = int(m_navigator->popins.size());
        clickCell("sendHistoryTable", 2, 6, 8 + 4);
        QCOMPARE(int(m_navigator->opened.size()), opened);
        QCOMPARE(int(m_navigator->popins.size()), popins);
    }

    // At the window's narrowest, 1,024 points, in either language: each date and count
    // is whole in its column, a row offering every action shows them all, and no column
    // runs past the table's edge.
    void atTheNarrowestWindowNothingIsCut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        // The text expected for 1,234 credits, which changes with the separator of the locale.
        QTest::addColumn<QString>("credits");
        QTest::newRow("English") << "en"
                                 << "en_US"
                                 << "1,234";
        // French expects a no-break space, U+00A0, between the 1 and the 234; an ordinary space
        // would not compare equal.
        QTest::newRow("French") << "fr"
                                << "fr_FR"
                                << "1\u00a0234";
    }

    void atTheNarrowestWindowNothingIsCut()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, credits);
        // A QLocale built without arguments copies the current default, which is put back at the
        // end.
        const QLocale before;
        // Set before the screen is built, as the language is, so that its first texts already
        // follow both.
        QLocale::setDefault(QLocale(locale));
        Strings::setLanguage(language);
        // A fixed moment, so the widths measured do not change from one day to the next.
        const QDateTime day(QDate(2026, 12, 17), QTime(15, 54), Qt::UTC);
        // Being sent, with a send already out and the next one queued: every action.
        const auto busy = m_account->addCampaign(QStringLiteral("December letter"), day, 1,
                                                 QStringLiteral("Our December letter"), 0, true);
        // The credits of 1234 are large enough to need a thousands separator, which the check on
        // the history reads.
        m_account->addSend(QStringLiteral("send-busy"), busy->uid(), QStringLiteral("December letter"),
                           QStringLiteral("QUEUE"), 1, day, 1234.0);
        m_account->addCampaign(QStringLiteral("Spring draft"), day.addDays(-1));
        // Two long names alike: shortened, only their whole text tells them apart.
        m_account->addCampaign(QStringLiteral("Soldes d\u2019hiver : toute la collection à prix doux"),
                               day.addDays(-2));
        m_account->addCampaign(QStringLiteral("Soldes d\u2019hiver : toute la collection à petits prix"),
                               day.addDays(-3));
        // Not through show(), which would give the view its wider size of 1180 by 560.
        m_screen = std::make_shared<CampViewController>(*m_navigator, m_account->context);
        QWidget* view = m_screen->view();
        view->resize(1024, 640);
        view->show();
        m_screen->viewDidAppear();

        // The screen starts on the campaigns, so that table is measured first; the second round
        // switches to the history.
        for (const char* name : {"campaignsTable", "sendHistoryTable"}) {
            if (QLatin1String(name) == QLatin1String("sendHistoryTable"))
                child<QAbstractButton>("histoButt")->click();
            auto* table = child<QTableView>(name);
            QVERIFY2(table && table->isVisible(), name);
            QHeaderView* header = table->horizontalHeader();
            const int last = header->count() - 1;
            // The last section's left edge plus its width is the right edge of all columns, in the
            // viewport's coordinates.
            QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <= table->viewport()->width(),
                     name);
            // As drawn: a text shortened shows whole under the pointer.
            QStringList faults;
            // All faults are gathered before the check, so one failure names every text concerned.
            for (const ShownTextFault& fault : shownTextFaults(view))
                faults << QStringLiteral("%1 \u201c%2\u201d: %3").arg(fault.widget, fault.text, fault.why);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
            // Texts are measured in the table's font at 12 pixels, whatever size the widget's own
            // font has.
            QFont font = table->font();
            font.setPixelSize(12);
            const QFontMetrics metrics(font);
            QAbstractItemModel* model = table->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                for (int column = 0; column <= last; ++column) {
                    const QModelIndex index = model->index(row, column);
                    const int width = header->sectionSize(column);
                    const QVariant actions = index.data(CampaignsTableModel::ActionsRole);
                    // Only the cells with actions answer this role; they are measured by their
                    // glyphs and have no text to check.
                    if (actions.isValid()) {
                        const int needed =
                            16 + int(actions.value<QList<int>>().size()) * CampaignCellDelegate::GlyphStep;
                        QVERIFY2(needed <= width, qPrintable(QStringLiteral("%1 actions").arg(name)));
                        continue;
                    }
                    // Names, subjects and states elide on purpose, their whole text under the
                    // pointer ("Envoi en c…", two names alike); dates and counts never.
                    const QString text = index.data().toString();
                    // Dates and counts are told from names by their first character. "1,234"
                    // starts with a digit and must fit, while "Spring draft" only needs its whole
                    // text as tooltip. An empty cell is not checked at all.
                    const bool whole = !text.isEmpty() && text.front().isDigit();
                    if (whole)
                        QVERIFY2(metrics.horizontalAdvance(text) + 14 <= width, qPrintable(text));
                    else if (!text.isEmpty())
                        QCOMPARE(index.data(Qt::ToolTipRole).toString(), text);
                }
            }
            // The send's credits with the language's separator, as every count.
            if (QLatin1String(name) == QLatin1String("sendHistoryTable"))
                QCOMPARE(model->index(0, CampaignsListing::CreditsColumn - 1).data().toString(), credits);
            // Taken for the picture alone: an empty result does not fail the test.
            grabScreen(view, QStringLiteral("%1_1024_%2").arg(QLatin1String(name), language));
        }
        QLocale::setDefault(before);
        Strings::setLanguage(QStringLiteral("en"));
    }

    // The help icon sits inside the state column's header, follows its resizing, and
    // opens the one bubble that explains the states, in the interface's language.
    // A split test whose groups had their message while the rest waits for the winner is
    // being sent, as home says: the state column says when the winner leaves, or that it
    // waits for the person's choice; once the rest goes, its own send speaks.
    void aSplitWhoseRestWaitsReadsAsBeingSent_data()
    {
        QTest::addColumn<QString>("language");
        // 1 for a campaign still being sent, 2 for one that is finished.
        QTest::addColumn<qint64>("state");
        // 1 when the winner leaves by itself after the delay, 0 when a person has to choose it.
        QTest::addColumn<qint64>("trigger");
        // 3 for the send to the test groups, 4 for the send to the rest.
        QTest::addColumn<qint64>("lastKind");
        QTest::addColumn<QString>("lastState");
        // The key of the text the state column must show; the test fills in its argument where it
        // has one.
        QTest::addColumn<QString>("expected"); // a key; "date" when it takes the decision time
        QTest::newRow("automatic, one day") << "en" << qint64(1) << qint64(1) << qint64(3) << "FINISH"
                                            << "UcCampManage_SplitRestResumes";
        QTest::newRow("automatic, in French") << "fr" << qint64(1) << qint64(1) << qint64(3) << "FINISH"
                                              << "UcCampManage_SplitRestResumes";
        QTest::newRow("manual") << "en" << qint64(1) << qint64(0) << qint64(3) << "FINISH"
                                << "UcCampManage_SplitRestAwaitsWinner";
        // While the groups' own send is still routing, no winner is awaited yet, so the usual
        // progress text shows.
        QTest::newRow("groups still routing") << "en" << qint64(1) << qint64(1) << qint64(3) << "ROUTING"
                                              << "UcCampManage_Preview_InProgressMoreThanZero";
        QTest::newRow("the rest routing") << "en" << qint64(1) << qint64(1) << qint64(4) << "ROUTING"
                                          << "UcCampManage_Preview_InProgressMoreThanZero";
        // With the rest sent and the campaign in state 2, nothing about the split remains in the
        // column.
        QTest::newRow("all sent") << "en" << qint64(2) << qint64(1) << qint64(4) << "FINISH"
                                  << "UcCampManage_SendStateClosedHelpTitle";
    }
    void aSplitWhoseRestWaitsReadsAsBeingSent()
    {
        QFETCH(QString, language);
        QFETCH(qint64, state);
        QFETCH(qint64, trigger);
        QFETCH(qint64, lastKind);
        QFETCH(QString, lastState);
        QFETCH(QString, expected);
        Strings::setLanguage(language);
        // Runs on every way out, also when a failed check returns early, so the next test starts
        // in English.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        // Within the table's period; whole minutes, as the dates read.
        QDateTime created = QDateTime::currentDateTimeUtc().addDays(-5);
        // Drops the seconds, so the expected date and the one in the table cannot differ by a part
        // of a minute.
        created.setTime(QTime(9, 0));
        auto split = m_account->addCampaign(QStringLiteral("A/B subject"), created, state, QStringLiteral("Which one?"),
                                            400, true);
        // The settings are completed first and handed over in one call.
        SplitIndexObject settings;
        settings.trigger = trigger;
        settings.kind = 1;
        settings.delay = SplitDelayIndexObject{1, 1}; // one day
        split->setSplit(settings);
        // This send is the campaign's only one, so its kind and state decide what the column says.
        m_account->addSend(QStringLiteral("send-split"), split->uid(), QStringLiteral("A/B subject"), lastState,
                           lastKind, created.addDays(2));
        QWidget* view = show();
        auto* table = child<QTableView>("campaignsTable");
        QCOMPARE(table->model()->rowCount(), 1);
        QString text = Strings::text(expected);
        // The test groups left two days after the creation; the winner a day later.
        if (expected == QLatin1String("UcCampManage_SplitRestResumes"))
            text = text.arg(Functions::fancyDateWithDateWithTimeZone(created.addDays(3), m_model()->zone()));
        else if (expected == QLatin1String("UcCampManage_Preview_InProgressMoreThanZero"))
            text = text.arg(QStringLiteral("0"));
        QCOMPARE(table->model()->index(0, CampaignsListing::StateColumn).data().toString(), text);
        if (language == QLatin1String("fr"))
            QVERIFY(!grabScreen(view, QStringLiteral("campaigns_table_split_waiting_fr")).isEmpty());
    }

    void theStateColumnExplainsItselfInABubble_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("French") << "fr";
    }
    void theStateColumnExplainsItselfInABubble()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        // With an empty account the table would be hidden and its header with it.
        m_account->addCampaign(QStringLiteral("Spring draft"), QDateTime::currentDateTimeUtc());
        m_screen = std::make_shared<CampViewController>(*m_navigator, m_account->context);
        QWidget* view = m_screen->view();
        view->resize(1024, 640);
        view->show();
        m_screen->viewDidAppear();
        auto* table = child<QTableView>("campaignsTable");
        QHeaderView* header = table->horizontalHeader();
        HelpButtonView* help = m_screen->stateHelpButton();
        QVERIFY(help && help->isVisible());
        // The icon's position counts from its parent widget and the section's from the header's
        // viewport, so the comparison needs both to share one origin. The icon must lie strictly
        // inside: right of the section's left edge and short of its right one.
        const auto inStateHeader = [&] {
            const int left = header->sectionViewportPosition(CampaignsListing::StateColumn);
            return help->x() > left &&
                   help->geometry().right() < left + header->sectionSize(CampaignsListing::StateColumn);
        };
        QVERIFY(inStateHeader());
        // Widening another column by 30 pixels can move the state column, and the icon has to move
        // along at once.
        header->resizeSection(CampaignsListing::SentColumn, header->sectionSize(CampaignsListing::SentColumn) + 30);
        QVERIFY(inStateHeader());

        // The second click must neither close the bubble nor add another one.
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::mouseClick(help, Qt::LeftButton);
        HelpView* bubbles = m_screen->helpView();
        QVERIFY(bubbles->bubble() && bubbles->bubble()->isVisible());
        // One HelpView in the whole view, however often the icon is clicked.
        QCOMPARE(view->findChildren<HelpView*>().size(), 1);
        // The link is itself a translated text, so this also checks the bubble's language.
        QCOMPARE(bubbles->linkButton()->link(),
                 Strings::text(QStringLiteral("UcCampManage_SessionStateHeaderHelpLinkURL")));
        QVERIFY(!grabScreen(view, QStringLiteral("campaigns_state_help_") + language).isEmpty());
        bubbles->closeHelpView();
        // Polled, as the bubble may still be there when closeHelpView() returns.
        QTRY_VERIFY(!bubbles->bubble());
        Strings::setLanguage(QStringLiteral("en"));
    }

    // Shift and Control held over a name or a subject open the campaign's support
    // toolbox instead of the campaign; either key alone, or another column, does not.
    void shiftControlClickOpensTheSupportToolbox_data()
    {
        QTest::addColumn<int>("column");
        // Modifiers travel through the data table as plain integers and are turned back into flags
        // for the click.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("support");
        const int both = int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("name") << int(CampaignsListing::NameColumn) << both << true;
        QTest::newRow("subject") << int(CampaignsListing::SubjectColumn) << both << true;
        // A further key held with the two does not stop the toolbox.
        QTest::newRow("with Alt too") << int(CampaignsListing::NameColumn) << (both | int(Qt::AltModifier)) << true;
        QTest::newRow("shift alone") << int(CampaignsListing::NameColumn) << int(Qt::ShiftModifier) << false;
        QTest::newRow("control alone") << int(CampaignsListing::SubjectColumn) << int(Qt::ControlModifier) << false;
        // Shows that the keys alone are not enough: the click has to be on the name or the
        // subject.
        QTest::newRow("count column") << int(CampaignsListing::CountColumn) << both << false;
    }
    void shiftControlClickOpensTheSupportToolbox()
    {
        QFETCH(int, column);
        QFETCH(int, modifiers);
        QFETCH(bool, support);
        bool opened = false;
        // Takes the place of the opener from init(), to notice a campaign opened along with the
        // toolbox.
        m_navigator->setOpener(Navigator::Destination::OpenCampaign, [&opened](const std::any&) { opened = true; });
        const auto draft = m_account->addCampaign(QStringLiteral("Spring draft"), QDateTime::currentDateTimeUtc(), 0,
                                                  QStringLiteral("Hello ((Firstname))"), 12);
        QWidget* view = show();
        // One picture is enough, so only the first data row takes it.
        if (QTest::currentDataTag() == QLatin1String("name"))
            QVERIFY(!grabScreen(view, QStringLiteral("campaigns_subject_token")).isEmpty());
        // The -1 asks for the cell's centre, as a plain click does.
        clickCell("campaignsTable", 0, column, -1, Qt::KeyboardModifiers(modifiers));
        // Null both when no popin came and when another kind did, so the comparison below covers
        // the rows that must not open the toolbox.
        const auto popin = m_navigator->popins.isEmpty()
                               ? nullptr
                               : std::dynamic_pointer_cast<SupportPopinController>(m_navigator->popins.last());
        QCOMPARE(bool(popin), support);
        if (support) {
            // The view is asked for before its text fields are read.
            QVERIFY(popin->view());
            QCOMPARE(popin->campaignNameTextField()->text(), QStringLiteral("Spring draft"));
            QVERIFY(popin->campaignIDTextField()->text().contains(draft->uid()));
            QVERIFY(!opened);
        }
    }

    void withoutCampaignsTheEmptyViewShowsAndCreateOpensACampaign()
    {
        QWidget* view = show();
        QVERIFY(shown("noCampaignView"));
        QVERIFY(!shown("campaignsTable"));
        QVERIFY(!shown("notFoundCampaignView"));
        // With no campaign at all, the history keeps the same empty view in place of a table
        // without rows.
        child<QAbstractButton>("histoButt")->click();
        QVERIFY(shown("noCampaignView"));
        QVERIFY(!shown("sendHistoryTable"));
        child<QAbstractButton>("campaignsButt")->click();
        QVERIFY(!grabScreen(view, QStringLiteral("campaigns_empty")).isEmpty());

        // An empty index: "create" opens a new campaign at once, no choice.
        child<QAbstractButton>("createCampaignButton")->click();
        // The campaign is created after the click returns. Any recorded entry may match, not just
        // the last, because the NewCampaign request goes through the same navigator.
        QVERIFY(waitUntil(
            [this] {
                return std::any_of(m_navigator->opened.cbegin(), m_navigator->opened.cend(), [](const auto& opened) {
                    return opened.first == Navigator::Destination::OpenCampaign;
                });
            },
            20000));
        QCOMPARE(m_account->index()->count(), 1u);
        // The choice of a campaign to copy would have been put on this stack.
        QVERIFY(m_navigator->stack.isEmpty());
        // The new campaign is listed through the index's notice.
        QVERIFY(waitUntil([this] { return !shown("noCampaignView") && shown("campaignsTable"); }, 20000));
    }

    void aSearchWithoutMatchShowsTheNotFoundView()
    {
        m_account->addCampaign(QStringLiteral("Newsletter"), QDateTime::currentDateTimeUtc());
        QWidget* view = show();
        QVERIFY(!shown("notFoundCampaignView"));
        // setText() replaces the whole search at once, and the screen reacts before the next line.
        child<QLineEdit>("campaignsSearch")->setText(QStringLiteral("nothing like it"));
        QVERIFY(shown("notFoundCampaignView"));
        // The two empty views exclude each other: this one is for a search without match, the
        // other for an account without campaigns.
        QVERIFY(!shown("noCampaignView"));
        QVERIFY(!grabScreen(view, QStringLiteral("campaigns_not_found")).isEmpty());
        // Read anew at each call, since the same label carries a different text for each reason
        // the table is empty.
        const auto emptyText = [this] { return child<QLabel>("notFoundCampaignViewText")->text(); };
        QCOMPARE(emptyText(), Strings::text(QStringLiteral("UcHome_NoCampInFilter")));
        child<QLineEdit>("campaignsSearch")->clear();
        QVERIFY(!shown("notFoundCampaignView"));

        // An empty send history speaks of sends, and of a search only when one is typed.
        child<QAbstractButton>("histoButt")->click();
        QVERIFY(shown("notFoundCampaignView"));
        QCOMPARE(emptyText(), Strings::text(QStringLiteral("UcHome_NoSendInPeriod")));
        // The same empty history, but the text now blames the search instead of the period.
        child<QLineEdit>("campaignsSearch")->setText(QStringLiteral("nothing like it"));
        QCOMPARE(emptyText(), Strings::text(QStringLiteral("UcHome_NoSendInFilter")));
        QVERIFY(!grabScreen(view, QStringLiteral("campaigns_history_empty")).isEmpty());
        child<QLineEdit>("campaignsSearch")->clear();
        // Back to the campaigns with the search cleared, so "create" is pressed from the screen's
        // usual state.
        child<QAbstractButton>("campaignsButt")->click();

        // With campaigns, "create" offers the choice.
        child<QAbstractButton>("createCampaignButton")->click();
        // The counterpart of the empty account, where the stack stayed empty and a campaign opened
        // at once.
        QCOMPARE(m_navigator->stack.size(), 1);
        QVERIFY(std::dynamic_pointer_cast<CampaignChoiceViewController>(m_navigator->stack.first()));
    }

    // The first showing stores the default period, which the next start restores.
    void thePeriodIsRememberedAcrossStarts()
    {
        // A year old, so outside the default period, while the one of three days ago is inside:
        // one campaign of the two shows.
        m_account->addCampaign(QStringLiteral("Old"), QDateTime::currentDateTimeUtc().addYears(-1));
        m_account->addCampaign(QStringLiteral("Recent"), QDateTime::currentDateTimeUtc().addDays(-3));
        show();
        QCOMPARE(m_screen->model()->campaigns().size(), 1);
        // A period without a code would read as -1, so 18 here proves that showing the screen
        // stored one.
        QCOMPARE(CampaignsBoard::savedRange(*m_account->context).code.value_or(-1), 18);

        // The person picks "no filter"; a new session shows every campaign again.
        QVariantMap all{{QStringLiteral("FirstDate"), QDateTime::currentDateTimeUtc().addYears(-5)},
                        {QStringLiteral("SecondDate"), QDateTime::currentDateTimeUtc()},
                        {QStringLiteral("DateRangePredefinedEnum"), 99}};
        m_screen->selectedDates(all);
        QCOMPARE(m_screen->model()->campaigns().size(), 2);
        // The old screen has to go first, so that nothing of its state serves the new one.
        m_screen.reset();
        // New metadata for the same account stands in for a restart; the period can then only come
        // from what was stored.
        m_account->context->mainMetadata = MainMetadata::initCurrentMainWithAccountID(AccountID);
        show();
        // Showing the screen again must keep the stored choice of 99 and not put the default of 18
        // back.
        QCOMPARE(CampaignsBoard::savedRange(*m_account->context).code.value_or(-1), 99);
        QCOMPARE(m_screen->model()->campaigns().size(), 2);
    }

    // Failures show an error popin instead of closing silently.
    void aFailedCancellationShowsAnError()
    {
        // State 1 with a send in QUEUE is what makes the row offer the cancellation.
        const auto queued = m_account->addCampaign(QStringLiteral("Queued"), QDateTime::currentDateTimeUtc(), 1);
        m_account->addSend(QStringLiteral("send-q"), queued->uid(), QStringLiteral("Queued"), QStringLiteral("QUEUE"),
                           1, QDateTime::currentDateTimeUtc());
        show();
        // No sending engine: the request cannot be made.
        clickCell("campaignsTable", 0, 7, 8 + 4 * CampaignCellDelegate::GlyphStep + 4);
        auto question = lastChoicePopin();
        QVERIFY(question);
        // The question carries the identifier of the send, not of the campaign, as it is the send
        // that gets cancelled.
        QCOMPARE(question->object().toString(), QStringLiteral("send-q"));
        question->view();
        question->ok();
        // The failure comes back after ok() returns. The question stays in the list of popins, so
        // the error makes two.
        QVERIFY(waitUntil([&] { return m_navigator->popins.size() == 2; }, 20000));
        // Reads the last popin again, which is now the error and no longer the question.
        const auto error = lastChoicePopin();
        QCOMPARE(error->title(), Strings::text(QStringLiteral("UcCampManage_ErrorTitle")));
        QCOMPARE(error->caption(), Strings::text(QStringLiteral("UcCampManage_CancelFailed")));
    }

    void aRenameToAnEmptyNameIsRefused()
    {
        m_account->addCampaign(QStringLiteral("Spring"), QDateTime::currentDateTimeUtc(), 2, {}, 0, true);
        show();
        // Row 0 is the only campaign; the popin is asked for directly instead of through a click
        // on its action.
        m_screen->askRename(0);
        const auto popin = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        popin->view();
        // Three spaces, not an empty string: a name of blanks alone has to count as empty.
        popin->subEditionTextField()->setText(QStringLiteral("   "));
        // The text is set from code, so the test itself calls the handler that decides whether the
        // button is enabled.
        popin->controlTextDidChange();
        QVERIFY(!popin->orangeButton()->isEnabled());
        // A real name has to enable the button again, so the refusal is not final.
        popin->subEditionTextField()->setText(QStringLiteral("Summer"));
        popin->controlTextDidChange();
        QVERIFY(popin->orangeButton()->isEnabled());
    }

private:
    // A method in spite of its prefix, and valid only once a test has built m_screen. It stands
    // outside the private slots, which Qt Test would run as tests.
    CampaignsScreenModel* m_model() const { return m_screen->model(); }
};

QTEST_MAIN(tst_CampaignsScreen)
#include "tst_CampaignsScreen.moc"
