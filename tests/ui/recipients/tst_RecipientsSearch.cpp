// The search over a campaign's two recipients grids: typing gathered by the delay into
// one search, the field's colour, a text that grew from one found nowhere, the switch
// to the grid holding the match, and next and previous crossing between the grids.
#include "RecipientsFixture.h"
#include "ScreenGrab.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsResultView.h"

#include <QLineEdit>
#include <QTableView>

using namespace recipientsfixture;

class tst_RecipientsSearch : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::unique_ptr<RecipientsResultView> m_view;

    RecipientsResultView* result() const { return m_view.get(); }

    // Types the text and waits for its search to end.
    void search(const QString& text)
    {
        result()->setSearchText(text);
        QVERIFY(result()->isSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!result()->isSearching(), kWaitMs);
    }
    QString foundEmail() const
    {
        const int row = result()->currentFindRow();
        RecipientRowModel* model =
            result()->isShowingExcluded() ? result()->excludedModel() : result()->includedModel();
        return row < 0 ? QString() : model->recipientAt(row)->email();
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        m_campaign = m_fixture.openCampaign({.included = 30, .excluded = 5, .withCity = true});
        QVERIFY(m_campaign);
        m_view = m_fixture.resultView(m_campaign);
        QVERIFY(m_view);
    }
    void cleanup()
    {
        m_view.reset();
        m_campaign.reset();
        m_fixture.tearDown();
    }

    void aBurstOfTypingSearchesOnce()
    {
        for (const QString& text : {QStringLiteral("r"), QStringLiteral("r2"), QStringLiteral("r25")})
            result()->setSearchText(text);
        QTRY_VERIFY_WITH_TIMEOUT(!result()->isSearching(), kWaitMs);
        QCOMPARE(result()->searchesRun(), 1);
        QCOMPARE(foundEmail(), QStringLiteral("r25@example.com"));
        QVERIFY(!result()->isSearchNotFound());
        QVERIFY(result()->searchField()->styleSheet().contains(QStringLiteral("#464646")));
        // The match is marked, the selection left alone.
        QVERIFY(!result()->includedGrid()->selectionModel()->hasSelection());
        QVERIFY(result()
                    ->includedModel()
                    ->data(result()->includedModel()->index(25, RecipientRowModel::EmailColumn), Qt::BackgroundRole)
                    .isValid());
    }

    void aMatchOnlyInTheOtherGridShowsIt()
    {
        QVERIFY(!result()->isShowingExcluded());
        // Field values are searched too: "city3" is in both grids, "x3" only excluded.
        search(QStringLiteral("X3@"));
        QVERIFY(result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("x3@example.com"));
        grabScreen(result(), QStringLiteral("recipients_search_hit"));
        search(QStringLiteral("city29"));
        QVERIFY(!result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("r29@example.com"));
    }

    void theFieldTurnsRedAndALongerTextSearchesNothing()
    {
        search(QStringLiteral("zz"));
        QVERIFY(result()->isSearchNotFound());
        QVERIFY(result()->searchField()->styleSheet().contains(QStringLiteral("#d0021b")));
        const int searched = result()->searchesRun();
        // One more character: nothing searched, still red.
        search(QStringLiteral("zzq"));
        QCOMPARE(result()->searchesRun(), searched);
        QVERIFY(result()->isSearchNotFound());
        // Shorter again: searched from the top.
        search(QStringLiteral("z"));
        QCOMPARE(result()->searchesRun(), searched + 1);
        QVERIFY(result()->isSearchNotFound());
        search(QStringLiteral("r1"));
        QVERIFY(!result()->isSearchNotFound());
        QCOMPARE(foundEmail(), QStringLiteral("r1@example.com"));
        // Emptied: the marks go, the field is grey.
        search(QString());
        QVERIFY(!result()->isSearchNotFound());
        QVERIFY(result()->includedModel()->findText().isEmpty());
        QVERIFY(result()->searchField()->styleSheet().contains(QStringLiteral("#464646")));
    }

    void nextAndPreviousCrossBetweenTheGrids()
    {
        // "city2" matches r2, r20..r29 (included) and x2 (excluded).
        search(QStringLiteral("city2"));
        QCOMPARE(foundEmail(), QStringLiteral("r2@example.com"));
        result()->searchNext();
        QCOMPARE(foundEmail(), QStringLiteral("r20@example.com"));
        for (int i = 0; i < 9; ++i)
            result()->searchNext();
        QCOMPARE(foundEmail(), QStringLiteral("r29@example.com"));
        // Past the last match here: the other grid's first.
        result()->searchNext();
        QVERIFY(result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("x2@example.com"));
        // The other grid's only match: back to the included grid's first.
        result()->searchNext();
        QVERIFY(!result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("r2@example.com"));
        // Before the first: the other grid's last.
        result()->searchPrevious();
        QVERIFY(result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("x2@example.com"));
        result()->searchPrevious();
        QVERIFY(!result()->isShowingExcluded());
        QCOMPARE(foundEmail(), QStringLiteral("r29@example.com"));
    }
};

QTEST_MAIN(tst_RecipientsSearch)
#include "tst_RecipientsSearch.moc"
