/*
 * Checks the grid of campaign cards from which a person starts a copy or a preview, and how its
 * thumbnails are loaded. Mouse events go to the list's viewport, and the delegate tells which card
 * is hovered and where its buttons lie. Thumbnails arrive later than the cards, so the tests poll
 * the items' data and compare a decode counter before and after.
 */
#include "ChoiceTestSupport.h"
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"

#include "ui/home/CampaignChoicePreviewViewController.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/home/CampaignDuplicatePopinController.h"
#include "ui/home/CampaignPicker.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

using namespace campaignstest;

class tst_CampaignPicker : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CampaignsAccount> m_account;
    std::unique_ptr<FakeNavigator> m_navigator;

    QListWidget* grid(const std::shared_ptr<CampaignChoiceViewController>& screen)
    {
        return screen->view()->findChild<QListWidget*>(QStringLiteral("collectionView"));
    }
    // The pointer over a card, then a click on one of its buttons.
    void hover(QListWidget* cards, int row)
    {
        QTest::mouseMove(cards->viewport(), cards->visualItemRect(cards->item(row)).center());
        // An explicit move event with no button held, delivered in addition to the simulated
        // pointer move.
        QMouseEvent move(QEvent::MouseMove, cards->visualItemRect(cards->item(row)).center(),
                         cards->viewport()->mapToGlobal(cards->visualItemRect(cards->item(row)).center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent() returns once the event is handled, so the caller can read hoveredRow()
        // straight away.
        QCoreApplication::sendEvent(cards->viewport(), &move);
    }
    void press(QListWidget* cards, int row, bool select)
    {
        const QRect card = cards->visualItemRect(cards->item(row));
        // The buttons are areas inside the card, worked out by the delegate from the card's
        // rectangle, so the click goes to the viewport at the middle of that area.
        const QRect button =
            select ? CampaignPickerDelegate::selectButtonRect(card) : CampaignPickerDelegate::previewButtonRect(card);
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, button.center());
    }

private slots:
    void init()
    {
        m_account = std::make_unique<CampaignsAccount>();
        m_navigator = std::make_unique<FakeNavigator>();
        // Gives the destination an opener that does nothing, so no campaign screen is needed here.
        m_navigator->setOpener(Navigator::Destination::OpenCampaign, [](const std::any&) {});
    }
    void cleanup()
    {
        m_navigator.reset();
        m_account.reset();
    }

    // Cards newest first, thumbnails where the message has one; the pointer shows a
    // card's buttons, a press hides them and opens the copy popin or the preview.
    void cardsOfferTheCopyAndThePreview()
    {
        // Dates one, two and three days back fix the rows: spring 0, no message 1, autumn 2.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto spring = m_account->addCampaign(QStringLiteral("Spring collection"), now.addDays(-1));
        m_account->addCampaign(QStringLiteral("No message yet"), now.addDays(-2));
        const auto autumn = m_account->addCampaign(QStringLiteral("Autumn letter"), now.addDays(-3));
        QVERIFY(addPictures(spring->uid(), QColor(240, 150, 60), QStringLiteral("Spring is here")));
        QVERIFY(addPictures(autumn->uid(), QColor(120, 90, 60), QStringLiteral("Autumn news")));

        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_account->index());
        QVERIFY(screen);
        QWidget* view = screen->view();
        view->resize(900, 600);
        view->show();
        QListWidget* cards = grid(screen);
        QCOMPARE(cards->count(), 3);
        QCOMPARE(cards->item(0)->text(), QStringLiteral("Spring collection"));
        // Decoded off the GUI thread, each joins its card.
        QTRY_VERIFY(!cards->item(0)->data(CampaignPickerDelegate::ThumbnailRole).value<QPixmap>().isNull());
        QTRY_VERIFY(!cards->item(2)->data(CampaignPickerDelegate::ThumbnailRole).value<QPixmap>().isNull());
        // Checked after both other thumbnails have arrived, so an empty one here is not merely
        // late.
        QVERIFY(cards->item(1)->data(CampaignPickerDelegate::ThumbnailRole).value<QPixmap>().isNull());

        auto* delegate = static_cast<CampaignPickerDelegate*>(cards->itemDelegate());
        // -1 stands for no hovered card.
        QCOMPARE(delegate->hoveredRow(), -1);
        hover(cards, 0);
        QCOMPARE(delegate->hoveredRow(), 0);
        QVERIFY(!grabScreen(view, QStringLiteral("campaign_choice_cards")).isEmpty());

        press(cards, 0, true);
        QCOMPARE(delegate->hoveredRow(), -1);
        QCOMPARE(m_navigator->popins.size(), 1);
        const auto popin = std::dynamic_pointer_cast<CampaignDuplicatePopinController>(m_navigator->popins.first());
        QVERIFY(popin);
        QCOMPARE(popin->campaignID(), spring->uid());

        // The press on card 0 reset the hovered row, so the pointer has to move over a card again
        // before the next press.
        hover(cards, 2);
        press(cards, 2, false);
        QCOMPARE(m_navigator->stack.size(), 1);
        const auto preview = std::dynamic_pointer_cast<CampaignChoicePreviewViewController>(m_navigator->stack.first());
        QVERIFY(preview);
        // The preview has to start on the card pressed, not on the first campaign.
        QCOMPARE(preview->currentCamp()->uid(), autumn->uid());
        QVERIFY(!preview->displayBreabcrumItem());
    }

    // Only the cards in sight decode their thumbnails, each once: a card scrolled to
    // decodes its own, a card scrolled back to reads nothing again.
    void thumbnailsDecodeForTheCardsInSightOnce()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        constexpr int Cards = 24;
        for (int i = 0; i < Cards; ++i) {
            // Each campaign is a day older than the one before, so row i holds "Letter i".
            const auto campaign = m_account->addCampaign(QStringLiteral("Letter %1").arg(i), now.addDays(-i));
            // The red value grows by 8 a card and ends at 40 + 8 * 23 = 224, inside the 0 to 255
            // range QColor accepts.
            QVERIFY(addPictures(campaign->uid(), QColor(40 + 8 * i, 120, 160), QStringLiteral("No. %1").arg(i)));
        }
        const auto screen = CampaignChoiceViewController::choiceFor(*m_navigator, m_account->index());
        QVERIFY(screen);
        QWidget* view = screen->view();
        // The counter is static and goes on counting from one screen to the next, so only
        // differences from this value mean anything. It is read before the view is shown, when no
        // card has been in sight yet.
        const int before = CampaignChoiceViewController::thumbnailsDecoded();
        view->resize(900, 600);
        view->show();
        QListWidget* cards = grid(screen);
        // A card that only partly overlaps the viewport counts as in sight.
        const auto inSight = [cards] {
            QList<int> rows;
            for (int row = 0; row < cards->count(); ++row)
                if (cards->visualItemRect(cards->item(row)).intersects(cards->viewport()->rect()))
                    rows.append(row);
            return rows;
        };
        // Rows whose thumbnail has arrived, in ascending order like inSight(), so that the two
        // lists can be compared directly.
        const auto shown = [cards] {
            QList<int> rows;
            for (int row = 0; row < cards->count(); ++row)
                if (!cards->item(row)->data(CampaignPickerDelegate::ThumbnailRole).value<QPixmap>().isNull())
                    rows.append(row);
            return rows;
        };
        QTRY_VERIFY(!shown().isEmpty());
        QTRY_COMPARE(shown(), inSight());
        // With all 24 cards in sight, the test could not tell loading on demand from loading
        // everything.
        QVERIFY2(inSight().size() < Cards, "every card in sight: the grid is too large for the test");
        QCOMPARE(CampaignChoiceViewController::thumbnailsDecoded() - before, inSight().size());

        // The last cards come in sight and decode theirs.
        const QList<int> first = inSight();
        // Jumps straight to the end, so cards passed over in between need no thumbnail; hence
        // fewer than 24 decodes in all.
        cards->verticalScrollBar()->setValue(cards->verticalScrollBar()->maximum());
        QTRY_VERIFY(shown().contains(Cards - 1));
        const int afterScroll = CampaignChoiceViewController::thumbnailsDecoded();
        QVERIFY(afterScroll - before < Cards);

        // Back at the top, the first cards keep theirs and nothing is read again.
        cards->verticalScrollBar()->setValue(0);
        // That nothing happens cannot be polled for, so the event loop gets 50 ms in which an
        // unwanted decode would show in the counter.
        QTest::qWait(50);
        QCOMPARE(CampaignChoiceViewController::thumbnailsDecoded(), afterScroll);
        for (const int row : first)
            QVERIFY(shown().contains(row));
        QVERIFY(!grabScreen(view, QStringLiteral("campaign_choice_cards_scrolled")).isEmpty());
    }
};

QTEST_MAIN(tst_CampaignPicker)
#include "tst_CampaignPicker.moc"
