// The text version page of a send: filled from the HTML version, the refresh question,
// the debounced saves, the unsubscribe check on leaving, and a campaign that is no
// longer a draft.
#include "LinksPageFixture.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignRecipientFieldEntity.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignWizardRules.h"
#include "ui/campaign/links/NoUnsubscribeAlert.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/text/MessTextViewController.h"
#include "ui/campaign/text/TextEditorTextView.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/widgets/QVMenu.h"

#include <QFile>
#include <QLabel>
#include <QTest>

using linksfixture::LinksCampaign;

namespace {

const QString kHtml = QStringLiteral("<html><body><p>Spring sale for ((Email))</p>"
                                     "<p><a href=\"https://shop.example/sale\">See the sale</a></p></body></html>");

} // namespace

class TextPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }

    std::unique_ptr<MessTextViewController> showPage()
    {
        auto page = std::make_unique<MessTextViewController>(f().store, f().campaign, nullptr, true);
        page->view()->resize(900, 640);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        // The text, and a copy from the HTML version, come from the campaign's queue.
        if (!f().writesSettled() || page->model()->isOpening())
            qWarning("the text page's text did not come");
        return page;
    }

    void writeHtml(const QString& html)
    {
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        // As the code editor stores it: the file and its links' rows.
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), html,
                                                           *f().campaign->sendAhtmlContent()));
    }
    void writeText(const QString& text)
    {
        QVERIFY(f().campaign->saveContent(text, f().campaign->sendA()->ID().toString(), 0, 0));
    }
    // What is stored once the writes asked for have ended.
    QString storedText() const
    {
        f().writesSettled();
        return f()
            .campaign->textContentForSendId(f().campaign->sendA()->ID().toString())
            .value_or(QStringLiteral("<none>"));
    }
    QByteArray storedBytes() const
    {
        f().writesSettled();
        QFile file(f().campaign->textFileForSend(*f().campaign->sendA()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    static std::shared_ptr<ChoicePopinController> question(MessTextViewController& page)
    {
        return std::dynamic_pointer_cast<ChoicePopinController>(page.openPopin());
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
        f().campaign->metadata()->setTextualContentKind(2);
    }
    void cleanup() { m_fixture.reset(); }

    void anEmptyTextIsFilledFromTheHtmlWithoutAQuestion()
    {
        writeHtml(kHtml);
        auto page = showPage();
        QVERIFY(!question(*page));
        const QString shown = page->textView()->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("Spring sale for ((Email))")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("https://shop.example/sale")), qPrintable(shown));
        // Written at once, its link among the text's links.
        QVERIFY(storedText().contains(QStringLiteral("Spring sale")));
        QCOMPARE(f().campaign->repository()->linksWhereContentID(f().contentID(false)).size(), 1);
        QVERIFY(page->header()->isVisible());
        QVERIFY(page->copyButton()->isVisible());
        QVERIFY(!page->requiredLabel()->isVisible());

        // A field from the menu, then an unsubscribe token: the picture of the tokens.
        page->textView()->moveCursor(QTextCursor::End);
        page->textView()->insertTag(std::make_shared<FieldMergeTag>(page->textView()->persoFields().first()));
        page->textView()->insertPlainText(QStringLiteral("\nUnsubscribe: "));
        auto unsubscribe = std::make_shared<LinkMergeTag>(
            LinkMergeTag::withID(QStringLiteral("UnsubTokenIdentifier00"), true, QString(), 19));
        page->textView()->insertTag(unsubscribe);
        QTRY_VERIFY_WITH_TIMEOUT(storedText().contains(QStringLiteral("UnsubTokenIdentifier00")), 20000);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("text_page_tokens")).isEmpty());
    }

    void aChangedHtmlRaisesTheRefreshQuestion()
    {
        writeHtml(kHtml);
        writeText(QStringLiteral("An older text"));
        auto page = showPage();
        const auto asked = question(*page);
        QVERIFY(asked);
        QCOMPARE(asked->caption(), Strings::text(QStringLiteral("UcCampTextMsg_UpdateFromHTMLMessage")));
        QCOMPARE(page->textView()->toPlainText(), QStringLiteral("An older text"));
        QVERIFY(!grabScreen(page->view()->window(), QStringLiteral("text_page_refresh_question")).isEmpty());
        asked->okButt()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page->textView()->toPlainText().contains(QStringLiteral("Spring sale")), 20000);
        QVERIFY(storedText().contains(QStringLiteral("Spring sale")));
    }

    void aTextMatchingTheHtmlRaisesNoQuestion()
    {
        writeHtml(kHtml);
        {
            auto first = showPage();
            first->viewWillDisappear();
        }
        auto page = showPage();
        QVERIFY(!question(*page));
    }

    void aMissingOrEmptyHtmlKeepsTheText()
    {
        for (const QString& html : {QString(), QStringLiteral("   ")}) {
            if (!html.isNull())
                writeHtml(html);
            writeText(QStringLiteral("Keep me"));
            auto page = showPage();
            QVERIFY(!question(*page));
            page->importFromHTML();
            const auto asked = question(*page);
            QVERIFY(asked);
            asked->okButt()->click();
            QVERIFY(f().writesSettled());
            QCOMPARE(page->textView()->toPlainText(), QStringLiteral("Keep me"));
            page->viewWillDisappear();
            QCOMPARE(storedText(), QStringLiteral("Keep me"));
        }
    }

    // Deleting an empty text would change nothing: the button waits for a text.
    void deletingWaitsForAText()
    {
        auto page = showPage();
        QVERIFY(page->textView()->toPlainText().isEmpty());
        QVERIFY(!page->deleteButton()->isEnabled());
        QTest::keyClick(page->textView(), 'H');
        QVERIFY(page->deleteButton()->isEnabled());
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QVERIFY(page->textView()->toPlainText().isEmpty());
        QVERIFY(!page->deleteButton()->isEnabled());
    }

    void typingIsSavedAfterAShortDelayAndOnLeaving()
    {
        writeText(QStringLiteral("Hello"));
        auto page = showPage();
        const int before = page->model()->saveCount();
        page->textView()->moveCursor(QTextCursor::End);
        for (const char c : QByteArray(" there"))
            QTest::keyClick(page->textView(), c);
        // Six keys, not one write each: the write comes once the delay is over.
        QCOMPARE(page->model()->saveCount(), before);
        QTRY_COMPARE_WITH_TIMEOUT(storedText(), QStringLiteral("Hello there"), 20000);
        QVERIFY(page->model()->saveCount() <= before + 2);
        QTest::keyClick(page->textView(), '!');
        page->viewWillDisappear();
        QCOMPARE(storedText(), QStringLiteral("Hello there!"));
    }

    // Saves asked for while one is written, and the page closed meanwhile: the last text
    // typed is the one stored.
    void textTypedWhileASaveIsWrittenReachesTheDisk()
    {
        writeText(QStringLiteral("Hello"));
        auto page = showPage();
        page->textView()->moveCursor(QTextCursor::End);
        // Typed, then left alone past the save delay: its save starts from the page's timer.
        QTest::keyClicks(page->textView(), QStringLiteral(" one"));
        QTest::qWait(int(MessTextModel::kSaveDelay.count()) * 2);
        page->textView()->insertPlainText(QStringLiteral(" two"));
        page->model()->save();
        page->textView()->insertPlainText(QStringLiteral(" three"));
        page->viewWillDisappear();
        page.reset();
        QCOMPARE(storedText(), QStringLiteral("Hello one two three"));
    }

    // A text whose links the campaign's file refuses is told on the page, which keeps
    // what was typed; the stored text stays the last one written.
    void aRefusedSaveIsToldAndKeepsTheStoredText()
    {
        writeText(QStringLiteral("Hello"));
        auto page = showPage();
        QVERIFY(!page->messageLabel()->isVisible());
        {
            RefusedWrites refused(f().campaign->repository()->databasePath(), QStringLiteral("Link"), "INSERT");
            QVERIFY(refused.armed());
            page->textView()->moveCursor(QTextCursor::End);
            page->textView()->insertTag(std::make_shared<LinkMergeTag>(
                LinkMergeTag::withID(QStringLiteral("UnsubTokenIdentifier02"), true, QString(), 19)));
            QTRY_VERIFY_WITH_TIMEOUT(page->messageLabel()->isVisible(), 30000);
            QCOMPARE(page->messageLabel()->text(), Strings::text(QStringLiteral("UcCampTextMsg_SaveError")));
            QCOMPARE(storedText(), QStringLiteral("Hello"));
            QVERIFY(page->textView()->content().contains(QStringLiteral("UnsubTokenIdentifier02")));
            QVERIFY(!grabScreen(page->view(), QStringLiteral("text_page_refused_save")).isEmpty());
        }
        // Once the disk takes it again, the next save stores the text as shown.
        page->textView()->insertPlainText(QStringLiteral("."));
        page->viewWillDisappear();
        QVERIFY(storedText().contains(QStringLiteral("UnsubTokenIdentifier02")));
    }

    void leavingChecksForAnUnsubscribeLink()
    {
        writeText(QStringLiteral("No way out"));
        auto page = showPage();
        CampaignWizardMenuItem links({}, ShownPages::MESSAGEALINKS, QString());
        CampaignWizardMenuItem html({}, ShownPages::MESSAGEAHTML, QString());
        int accepted = 0;
        const auto accept = [&accepted] { ++accepted; };

        // The message's own pages need no check.
        page->exitForItem(&html, accept);
        QCOMPARE(accepted, 1);

        // Confirmed without one: never asked again.
        page->exitForItem(&links, accept);
        auto alert = std::dynamic_pointer_cast<NoUnsubscribeAlert>(page->openPopin());
        QVERIFY(alert);
        QCOMPARE(accepted, 1);
        alert->choice()->setChecked(true);
        alert->okButt();
        QCOMPARE(accepted, 2);
        QVERIFY(!f().campaign->metadata()->UnsubscribeLinkNeeded());
        page->exitForItem(&links, accept);
        QCOMPARE(accepted, 3);

        // With an unsubscribe link the move goes on at once.
        f().campaign->metadata()->setUnsubscribeLinkNeeded(true);
        page->textView()->insertTag(std::make_shared<LinkMergeTag>(
            LinkMergeTag::withID(QStringLiteral("UnsubTokenIdentifier01"), true, QString(), 19)));
        page->exitForItem(&links, accept);
        QCOMPARE(accepted, 4);
    }

    // The alert's "add a link", unticked as its main button or ticked beside the
    // confirmation, keeps the person on the page and puts the unsubscribe link at the end
    // of the text, which is stored with it: the next move goes on without a question.
    void theAlertsAddALinkPutsTheUnsubscribeLinkInTheText_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("main button, unticked") << false;
        QTest::newRow("beside the confirmation, ticked") << true;
    }
    void theAlertsAddALinkPutsTheUnsubscribeLinkInTheText()
    {
        QFETCH(bool, ticked);
        writeText(QStringLiteral("No way out"));
        auto page = showPage();
        CampaignWizardMenuItem send({}, ShownPages::TESTANDSEND, QString());
        int accepted = 0;
        const auto accept = [&accepted] { ++accepted; };
        page->exitForItem(&send, accept);
        auto alert = std::dynamic_pointer_cast<NoUnsubscribeAlert>(page->openPopin());
        QVERIFY(alert);
        alert->view();
        alert->choice()->setChecked(ticked);
        PointingHandCursorButton* add = ticked ? alert->cancelButton() : alert->closeButton();
        QCOMPARE(add->attributedTitle().string(),
                 Strings::text(ticked ? QStringLiteral("UcCampModalNoUnsubscribeLink_BtnCancel")
                                      : QStringLiteral("UcCampModalNoUnsubscribeLink_BtnClose")));
        if (ticked)
            alert->cancelButt();
        else
            alert->okButt();
        QCOMPARE(accepted, 0);
        QVERIFY(f().campaign->metadata()->UnsubscribeLinkNeeded());
        QVERIFY(page->model()->hasUnsubscribeLink());
        const QString shown = page->textView()->toPlainText();
        QVERIFY2(shown.startsWith(QStringLiteral("No way out\n")), qPrintable(shown));
        QVERIFY(MessTextModel::textHoldsUnsubscribeLink(page->textView()->content()));
        page->viewWillDisappear();
        QVERIFY2(MessTextModel::textHoldsUnsubscribeLink(storedText()), qPrintable(storedText()));
        QVERIFY(storedText().startsWith(QStringLiteral("No way out")));
        QVERIFY(!grabScreen(page->view(), QStringLiteral("text_page_unsubscribe_added")).isEmpty());
        // The settings the new link may ask for are another popin; the move now goes on.
        if (auto settings = page->openPopin(); settings && settings->isDisplayed())
            settings->close();
        page->exitForItem(&send, accept);
        QCOMPARE(accepted, 1);
    }

    void aCampaignThatIsNotADraftWritesNothing()
    {
        f().campaign->metadata()->setState(1);
        writeHtml(kHtml);
        const QList<QVariantMap> rowsBefore = f().allRows();
        auto page = showPage();
        // Shown from the HTML version, but nothing is written.
        QVERIFY(page->textView()->toPlainText().contains(QStringLiteral("Spring sale")));
        QCOMPARE(storedText(), QStringLiteral("<none>"));
        QVERIFY(page->textView()->isReadOnly());
        QVERIFY(page->disabledView()->isVisible());
        QVERIFY(!page->linksButton()->isEnabled());
        page->textView()->insertPlainText(QStringLiteral("more"));
        page->viewWillDisappear();
        QCOMPARE(storedText(), QStringLiteral("<none>"));
        QCOMPARE(f().allRows(), rowsBefore);
    }

    void aTextThatIsNotUtf8IsReadAsLatin1AndKept()
    {
        QFile file(f().campaign->textFileForSend(*f().campaign->sendA()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Caf\xe9 cr\xe8me");
        file.close();
        writeHtml(kHtml);
        auto page = showPage();
        QCOMPARE(page->textView()->toPlainText(), QStringLiteral("Café crème"));
        QVERIFY(page->messageLabel()->isVisible());
        page->viewWillDisappear();
        QCOMPARE(storedBytes(), QByteArray("Caf\xe9 cr\xe8me"));
        // Once edited, it is stored as UTF-8.
        if (const auto asked = question(*page))
            asked->cancelButt()->click();
        page->textView()->moveCursor(QTextCursor::End);
        page->textView()->insertPlainText(QStringLiteral("!"));
        page->viewWillDisappear();
        QCOMPARE(storedText(), QStringLiteral("Café crème!"));
    }

    void theToolbarMenusInsertFieldsAndLinks()
    {
        writeText(QStringLiteral("Hi "));
        auto page = showPage();
        page->textView()->moveCursor(QTextCursor::End);
        const auto choose = [&page](ScrollButton* button, const QVariant& key) {
            button->selectItemWithKey(key);
            page->selectedItem(button);
        };
        choose(page->personalizationButton(), 0);
        QCOMPARE(page->textView()->toPlainText(), QStringLiteral("Hi ((Email))"));
        QVERIFY(!page->linksButton()->keys().contains(18));

        // A click link: its kind's address, as a link carrying its tag.
        choose(page->linksButton(), 3);
        QVERIFY(page->textView()->content().contains(QStringLiteral("\"Type\":\"CLICK\"")));
        QVERIFY(!page->openPopin());

        // An unsubscribe link with the account's own page kept: no question.
        f().user->setDoNotAskAgainUnsubscribeLink(true);
        f().main->setUnsubscriptionLinkURL(QStringLiteral("https://shop.example/leave"));
        f().campaign->metadata()->setUnsubscriptionKind(3);
        choose(page->linksButton(), 19);
        QVERIFY(!page->openPopin());
        QVERIFY(page->textView()->content().contains(QStringLiteral("https://shop.example/leave")));

        // Without it, the unsubscribe settings are asked for.
        f().user->setDoNotAskAgainUnsubscribeLink(false);
        choose(page->linksButton(), 19);
        // Once the text's own links are stored.
        QTRY_VERIFY_WITH_TIMEOUT(std::dynamic_pointer_cast<UnsubscribeLinkPopin>(page->openPopin()), 30000);
    }

    // A public template laid out in tables, some without tbody: its text reads line by
    // line as the message does, and each link, the unsubscribe one included, follows
    // its text with its address.
    void aTemplateLaidOutInTablesReadsAsItsMessage()
    {
        QFile file(QStringLiteral(TARVONEL_HTML_TEST_DATA "/templates/call_to_action.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        writeHtml(QString::fromUtf8(file.readAll()));
        auto page = showPage();
        QStringList lines = page->textView()->toPlainText().split(u'\n');
        for (QString& line : lines)
            line = line.trimmed();
        const QString shown = lines.join(u'\n');
        for (const char* expected : {"Hi there,", "Call To Action (http://htmlemail.io)", "Good luck! Hope it works.",
                                     "Company Inc, 3 Abbey Road, San Francisco CA 94102",
                                     "Don't like these emails? Unsubscribe (http://i.imgur.com/CScmqnj.gif) .",
                                     "Powered by HTMLemail (http://htmlemail.io) ."})
            QVERIFY2(lines.contains(QString::fromUtf8(expected)), qPrintable(expected + QStringLiteral("\n") + shown));
        QVERIFY(!grabScreen(page->view(), QStringLiteral("text_page_template_in_tables")).isEmpty());
    }

    void anUnparsableTagIsShownAndKept()
    {
        const QString stored = QStringLiteral("Before [[{\"link\":{\"URL\":]] after");
        writeText(stored);
        auto page = showPage();
        QCOMPARE(page->textView()->toPlainText(), stored);
        page->textView()->moveCursor(QTextCursor::End);
        page->textView()->insertPlainText(QStringLiteral("."));
        page->viewWillDisappear();
        QCOMPARE(storedText(), stored + QStringLiteral("."));
    }

    void thePersonalisationMenuStartsWithEmail()
    {
        // Stored out of order: the menu follows their index.
        for (const auto& [caption, index] : {std::pair{QStringLiteral("City"), 2}, {QStringLiteral("Name"), 1}}) {
            CampaignRecipientFieldEntity field;
            field.setCaption(caption);
            field.setIndex(index);
            QVERIFY(f().campaign->repository()->insertRecipientField(field));
        }
        auto page = showPage();
        QStringList captions;
        for (const FieldMergeTag& field : page->textView()->persoFields())
            captions << field.caption().value_or(QString());
        QCOMPARE(captions, QStringList({QStringLiteral("Email"), QStringLiteral("Name"), QStringLiteral("City")}));
        page->textView()->openMenuAt(QPoint(40, 20));
        QVMenu* menu = page->textView()->menu();
        QVERIFY(menu && menu->isOpen());
        // The fields' submenu, opened as the pointer enters its entry.
        QVMenuItemButton* fieldsEntry = menu->items().at(2)->button();
        QVERIFY(fieldsEntry && fieldsEntry->isSubMenu());
        fieldsEntry->mouseEntered();
        QTRY_VERIFY_WITH_TIMEOUT(fieldsEntry->subMenu()->isOpen(), 20000);
        QVERIFY(!grabScreen(page->view()->window(), QStringLiteral("text_page_merge_menu")).isEmpty());
        menu->close();
    }
};

QTEST_MAIN(TextPageTest)
#include "tst_TextPage.moc"
