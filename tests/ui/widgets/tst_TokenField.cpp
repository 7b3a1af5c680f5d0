// The merge-tag field: shown and stored tags, insertion at the cursor, cleaned pastes and
// values, formats and border, advice line and length bar, the right-click menu.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "html/FieldMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "ui/kit/DrawnViews.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

// Drives the tag field through its view, its controller and the inner text field, and compares the
// shown text, the stored text, the border, the advice line and the length bar after each step. A
// HeaderField builds the view in a window beside a plain line edit, so that focus can be moved
// away, and a Changes delegate records what the view reports. Stored tags are built from a
// caption, an id and a length, and the field is expected to show the caption alone. Checks that
// depend on focus first show the window and wait for it to become active. The last test builds its
// own window and grabs three fields in different states.
QString storedField(const QString& caption, const QString& id, int length)
{
    FieldMergeTag tag;
    tag.setCaption(caption);
    tag.setID(id);
    tag.setLength(length);
    return tag.tagString();
}

// Records the notifications of the view: a running count of text changes and the focus states in
// order of arrival. Tests compare the count with a value taken just before the step, since setting
// a text also counts.
class Changes : public QVTokenFieldViewDelegate
{
public:
    int changes = 0;
    QList<bool> focus;
    void textDidChange(QVTokenFieldView*) override { ++changes; }
    void textHasFocus(QVTokenFieldView*, bool has) override { focus << has; }
};

// A header field as a screen places it, started for a campaign with two recipient fields.
struct HeaderField
{
    // Declared first so that it outlives the window: closing the window takes the focus
    // from the field, which still tells its delegate.
    Changes changes;
    QWidget window;
    // Both widgets are children of the window, which deletes them; these pointers only refer to
    // them.
    QVTokenFieldView* view = nullptr;
    QWidget* other = nullptr;

    // Builds either an address field, with a message for an invalid address and no length bar, or
    // a plain field with the length bar and no messages.
    explicit HeaderField(bool emailFormat = false)
    {
        window.resize(520, 90);
        view = new QVTokenFieldView(&window);
        view->setGeometry(10, 10, 500, 34);
        other = new QLineEdit(&window);
        other->setGeometry(10, 55, 200, 24);
        QVTokenFieldViewController* controller = view->controller();
        controller->tokenField()->setEmailFormat(emailFormat);
        if (emailFormat)
            controller->setMessage(1, QStringLiteral("Invalid address"));
        controller->setProgressBar(!emailFormat);
        view->setListItemRightClickMenu(
            {Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertFieldHeader")),
             Strings::text(QStringLiteral("MergeTagsTextBox_ContextMenu_InsertSystemHeader"))});
        view->startWithCampaign({QStringLiteral("Prénom"), QStringLiteral("Ville")});
        // The delegate is set last, so nothing reported during the set-up reaches the counter.
        view->setDelegate(&changes);
    }
    QVTokenField* field() const { return view->controller()->tokenField(); }
};

} // namespace

// Qt Test runs the private slots in order; the one ending in _data only fills the table for the
// slot of the same name. No field is shared between tests, but the clipboard is, so a test that
// pastes sets or clears it first.
class TestTokenField : public QObject
{
    Q_OBJECT

private slots:
    void storedTagsShowInTheirShortForm();
    void storedValueSurvivesLoadAndSave();
    void pickedTagGoesAtTheCursor();
    void insertionReplacesTheSelectionAndNamesSystemTags();
    void pasteAndSetDropControlCharacters_data();
    void pasteAndSetDropControlCharacters();
    void pasteWithoutTextChangesNothing();
    void addressFieldTurnsRedAfterLeaving();
    void urlFormatCountsTagsAsText();
    void adviceAndLengthBarFollowTheLength();
    void rightClickMenuOffersTagsAndClipboard();
    void grabTokenFields();
};

void TestTokenField::storedTagsShowInTheirShortForm()
{
    HeaderField header;
    header.view->setStringValue(QStringLiteral("Bonjour ") +
                                storedField(QStringLiteral("Prénom"), QStringLiteral("7"), 40));
    QCOMPARE(header.view->stringValue(), QStringLiteral("Bonjour ((Prénom))"));
    // Only a lower bound: loading a value has to be reported, but the number of reports is left
    // open.
    QVERIFY(header.changes.changes >= 1);
    // A value without stored tags reads back unchanged.
    header.view->setStringValue(QStringLiteral("Les soldes d'été"));
    QCOMPARE(header.view->stringValue(), QStringLiteral("Les soldes d'été"));
}

void TestTokenField::storedValueSurvivesLoadAndSave()
{
    HeaderField header;
    // The two fields carry different ids and lengths (7 and 40, 12 and 60), so a mix-up between
    // them would show in the stored text.
    const QString stored = QStringLiteral("Bonjour ") + storedField(QStringLiteral("Prénom"), QStringLiteral("7"), 40) +
                           QStringLiteral(" de ") + storedField(QStringLiteral("Ville"), QStringLiteral("12"), 60) +
                           QStringLiteral(", découvrez ") +
                           TagBuilder::buildFromSimpleString(SystemMergeTag::campaignNameTag())->tagString();
    header.view->setStringValue(stored);
    QCOMPARE(header.view->stringValue(),
             QStringLiteral("Bonjour ((Prénom)) de ((Ville)), découvrez ") + SystemMergeTag::campaignNameTag());
    // The shown text has neither id nor length, so this passes only if the field keeps them beside
    // the text and puts them back in the right tags.
    QCOMPARE(header.view->storedStringValue(), stored);
    // Saved and loaded again: the same stored text.
    const QString saved = header.view->storedStringValue();
    header.view->setStringValue(saved);
    QCOMPARE(header.view->storedStringValue(), stored);
    // Text and tags alternate: "Bonjour ", Prénom, " de ", Ville, ", découvrez " and the campaign
    // name make six pieces.
    QCOMPARE(MergeTagText::pieces(header.view->stringValue()).size(), 6);
}

void TestTokenField::pickedTagGoesAtTheCursor()
{
    HeaderField header;
    header.view->setStringValue(QStringLiteral("Les soldes à !"));
    // Position 12 lies just after the "à" (index 11) and before the space, so the tag must land
    // between them.
    header.field()->setCursorPositionValue(12);
    // Taken after the text is set, because that is reported as a change too.
    const int before = header.changes.changes;
    ScrollButton* button = header.view->controller()->tokenScrollButton();
    // The button offers the e-mail tag and the recipient fields: Ville is the third.
    QCOMPARE(header.view->controller()->listTokens().at(2), QStringLiteral("((Ville))"));
    // Key 2 is the index of ((Ville)) in listTokens(). The choice is made on the button and then
    // handed to the controller directly, so no list has to be opened.
    button->selectItemWithKey(2);
    header.view->controller()->selectedItem(button);
    QCOMPARE(header.view->stringValue(), QStringLiteral("Les soldes à((Ville)) !"));
    // The cursor ends behind the inserted tag: ((Ville)) has 9 characters, so 12 becomes 21.
    QCOMPARE(header.field()->cursorPosition(), 12 + 9);
    // The removal of the (empty) selection and the insertion are each a change.
    QCOMPARE(header.changes.changes, before + 2);
}

void TestTokenField::insertionReplacesTheSelectionAndNamesSystemTags()
{
    HeaderField header;
    header.view->setStringValue(QStringLiteral("Offre XXX du jour"));
    // "Offre " takes positions 0 to 5, so this selects exactly the three X.
    header.field()->setSelection(6, 3);
    // The system tag is given by its caption between double parentheses, yet the value must hold
    // the tag itself. The recipient field beside it stays as written.
    header.view->addStringValue(QStringLiteral("((Ville)) ((") + SystemMergeTag::mailingDateCaption() +
                                QStringLiteral("))"));
    QCOMPARE(header.view->stringValue(),
             QStringLiteral("Offre ((Ville)) ") + SystemMergeTag::mailingDateTag() + QStringLiteral(" du jour"));
    // Something that is not a tag inserts nothing.
    const QString value = header.view->stringValue();
    // A null tag must be accepted and leave the text as it is.
    header.field()->addTag(nullptr);
    QCOMPARE(header.view->stringValue(), value);
}

void TestTokenField::pasteAndSetDropControlCharacters_data()
{
    // Each row gives the raw text and what must be left of it. Dropped characters leave no space
    // behind: a tab between a and b gives "ab".
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");
    QTest::newRow("tab, CR and LF") << QStringLiteral("a\tb\r\nc") << QStringLiteral("abc");
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("abc");
    QTest::newRow("DEL and C1") << QStringLiteral("a\u007Fb\u0085c\u009B") << QStringLiteral("abc");
    // The length is passed explicitly because the text holds a NUL, at which a search for the end
    // would stop. The five units are a, NUL, b, escape and c.
    QTest::newRow("NUL and escape") << QString::fromUtf16(u"a\u0000b\u001Bc", 5) << QStringLiteral("abc");
    QTest::newRow("accents and symbols stay") << QStringLiteral("Été ★ 50 %") << QStringLiteral("Été ★ 50 %");
}

void TestTokenField::pasteAndSetDropControlCharacters()
{
    QFETCH(QString, input);
    QFETCH(QString, kept);
    HeaderField header;
    // The paste goes through the keyboard shortcut, so the window is made active and the field
    // focused first.
    header.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&header.window));
    header.field()->setFocus();
    QApplication::clipboard()->setText(input);
    QTest::keyClick(header.field(), Qt::Key_V, Qt::ControlModifier);
    // The field started empty, so its whole value is the pasted text after cleaning.
    QCOMPARE(header.view->stringValue(), kept);
    // Set by code: the same cleaning.
    header.view->setStringValue(input);
    QCOMPARE(header.view->stringValue(), kept);
}

void TestTokenField::pasteWithoutTextChangesNothing()
{
    HeaderField header;
    header.view->setStringValue(QStringLiteral("abc"));
    // An empty clipboard offers no text. The count matters as much as the value here: an insertion
    // is reported as two changes even with an empty selection, so a paste that went ahead with
    // nothing could leave the text equal and still be noticed.
    QApplication::clipboard()->clear();
    const int before = header.changes.changes;
    header.field()->pasteSelection();
    QCOMPARE(header.view->stringValue(), QStringLiteral("abc"));
    QCOMPARE(header.changes.changes, before);
}

void TestTokenField::addressFieldTurnsRedAfterLeaving()
{
    // True selects the address format, whose only message is number 1, "Invalid address".
    HeaderField header(true);
    header.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&header.window));
    QVTokenFieldViewController* controller = header.view->controller();
    // A page just opened, then entered: no advice before anything is typed.
    header.view->setStringValue(QString());
    QCOMPARE(controller->messageTextField()->text(), QString());
    header.field()->setFocus();
    // Focus may arrive only after some events have been handled, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(header.field()->hasFocus());
    QCOMPARE(controller->messageTextField()->text(), QString());
    QTest::keyClicks(header.field(), QStringLiteral("abc"));
    // Not yet left: the focus colour, but the advice already shows.
    QCOMPARE(controller->borderedView()->borderColor(), ColorSystem::borderSelectedGreyColor());
    QCOMPARE(controller->messageTextField()->text(), QStringLiteral("Invalid address"));
    // Leaving the field is what turns the border red; the text "abc" has not changed since the
    // last check.
    header.other->setFocus();
    QTRY_VERIFY(!header.field()->hasFocus());
    QCOMPARE(controller->borderedView()->borderColor(), QColor(255, 0, 0));
    QCOMPARE(controller->messageTextField()->text(), QStringLiteral("Invalid address"));
    QCOMPARE(header.changes.focus.last(), false);

    // A tag alone or an address is valid and empties the advice line.
    for (const QString& valid : {QStringLiteral("((Email))"), QStringLiteral("contact@example.com"),
                                 QStringLiteral("((Prénom))@example.com")}) {
        header.view->setStringValue(valid);
        QCOMPARE(controller->borderedView()->borderColor(), ColorSystem::borderGreyColor());
        QCOMPARE(controller->messageTextField()->text(), QString());
    }
}

void TestTokenField::urlFormatCountsTagsAsText()
{
    HeaderField header;
    // This switches the format on, while isUrlFormat() answers for the present text: with the same
    // setting it is true for the first value and false for the second.
    header.field()->setUrlFormat(true);
    header.view->setStringValue(QStringLiteral("https://((Ville))"));
    QVERIFY(header.field()->isUrlFormat());
    header.view->setStringValue(QStringLiteral("pas une adresse"));
    QVERIFY(!header.field()->isUrlFormat());
}

void TestTokenField::adviceAndLengthBarFollowTheLength()
{
    HeaderField header;
    QVTokenFieldViewController* controller = header.view->controller();
    QVTokenField* field = header.field();
    // The number picks the case: 1 for a missing text, 2 for a good length, 3 for a little long
    // and 4 for too long. They are set on the field here and on the controller elsewhere, and show
    // in the same advice line.
    field->setMessage(1, QStringLiteral("Subject required"));
    field->setMessage(2, QStringLiteral("Good length"));
    field->setMessage(3, QStringLiteral("A little long"));
    field->setMessage(4, QStringLiteral("Too long"));
    // The lengths sit on both sides of each limit: 59 is the last good one, 60 to 69 are a little
    // long, and 70 is the first that is too long. The bar's value is the length divided by 100, so
    // 59 gives 0.59.
    const struct
    {
        int length;
        float value;
        QColor start;
        QString advice;
    } cases[] = {{59, 0.59f, QColor(119, 196, 0), QStringLiteral("Good length")},
                 {60, 0.60f, QColor(244, 148, 0), QStringLiteral("A little long")},
                 {69, 0.69f, QColor(244, 148, 0), QStringLiteral("A little long")},
                 {70, 0.70f, QColor(233, 72, 2), QStringLiteral("Too long")}};
    for (const auto& c : cases) {
        // Tags do not count in the length.
        header.view->setStringValue(QStringLiteral("((Prénom))") + QString(c.length, QLatin1Char('a')));
        QVERIFY(!controller->progressBarView()->isHidden());
        // The value is a float, so it is compared within a small tolerance; the message names the
        // length that failed.
        QVERIFY2(std::abs(controller->progressValue() - c.value) < 0.0001f, qPrintable(QString::number(c.length)));
        QCOMPARE(controller->progressBarView()->startColor(), c.start);
        QCOMPARE(controller->messageTextField()->text(), c.advice);
    }
    header.view->setStringValue(QString());
    // With no text there is no length to show, so the bar is hidden and not just drawn at zero.
    QVERIFY(controller->progressBarView()->isHidden());
    // Empty, but never entered: nothing is missing yet for the person.
    QCOMPARE(controller->messageTextField()->text(), QString());
    // Entered and left empty: now it is.
    header.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&header.window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    header.other->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(controller->messageTextField()->text(), QStringLiteral("Subject required"));
    // Without message3, a long text keeps message2.
    field->setMessage(3, QString());
    // 75 letters are past the limit of 70 and message 4 is still set, but it is not used either
    // once message 3 is empty.
    header.view->setStringValue(QString(75, QLatin1Char('a')));
    QCOMPARE(controller->messageTextField()->text(), QStringLiteral("Good length"));
}

void TestTokenField::rightClickMenuOffersTagsAndClipboard()
{
    HeaderField header;
    // The field sits at the top of the window, so the extra height leaves room below it for the
    // menu in the grab.
    header.window.resize(520, 340);
    header.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&header.window));
    header.view->setStringValue(QStringLiteral("Bonjour"));
    // The menu takes a position on the screen, hence the conversion from the field's own
    // coordinates.
    header.field()->openContextMenu(header.field()->mapToGlobal(QPoint(20, 10)));
    QVMenu* menu = header.field()->openMenu();
    QVERIFY(menu);
    // Two section entries with their separators, then copy, cut, paste, separator, select all.
    QCOMPARE(menu->items().size(), size_t(9));
    // A second right-click while it is open does nothing.
    header.field()->openContextMenu(header.field()->mapToGlobal(QPoint(30, 10)));
    // The same pointer shows that the first menu was kept and not replaced.
    QCOMPARE(header.field()->openMenu(), menu);
    QVERIFY(!grabScreen(&header.window, QStringLiteral("widgets_token_field_menu")).isEmpty());
    menu->close();
    // The field may let go of the menu only once events are handled, so this waits for it.
    QTRY_VERIFY(!header.field()->openMenu());

    // A tag chosen while the field has no focus goes at the end.
    header.other->setFocus();
    // The handler is called directly with the tag, as no menu is open now.
    header.view->controller()->rightClickPersonalizationItemSelected(QStringLiteral("((Ville))"));
    QCOMPARE(header.view->stringValue(), QStringLiteral("Bonjour((Ville))"));
}

void TestTokenField::grabTokenFields()
{
    QWidget window;
    window.resize(560, 190);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    window.setPalette(palette);

    auto* subject = new QVTokenFieldView(&window);
    subject->setGeometry(10, 10, 540, 34);
    subject->controller()->setProgressBar(true);
    subject->controller()->setMessage(1, QStringLiteral("Subject required"));
    subject->controller()->setMessage(2, QStringLiteral("Good length"));
    subject->controller()->setMessage(3, QStringLiteral("A little long"));
    subject->controller()->setMessage(4, QStringLiteral("Too long"));
    subject->startWithCampaign({QStringLiteral("Prénom"), QStringLiteral("Ville")});
    // One tag comes in its stored form and the other in its short form; a value may mix them.
    subject->setStringValue(QStringLiteral("Bonjour ") +
                            storedField(QStringLiteral("Prénom"), QStringLiteral("7"), 40) +
                            QStringLiteral(", les soldes d'été arrivent à ((Ville)) !"));

    auto* sender = new QVTokenFieldView(&window);
    sender->setGeometry(10, 60, 540, 34);
    sender->controller()->tokenField()->setEmailFormat(true);
    sender->controller()->setMessage(1, QStringLiteral("Invalid address"));
    sender->startWithCampaign({});
    sender->setStringValue(QStringLiteral("abc"));

    auto* locked = new QVTokenFieldView(&window);
    locked->setGeometry(10, 110, 540, 34);
    locked->controller()->setPersonalizeButton(false);
    locked->startWithCampaign({});
    locked->setStringValue(QStringLiteral("https://www.example.com/((Email))"));
    // Locked only after its text is set; this field also goes without the personalize button.
    locked->setEditable(false);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The sender field has been left once: its invalid value is outlined.
    sender->controller()->tokenField()->setFocus();
    // Moving the focus on to the subject is what counts as leaving the sender; textWasFocus() then
    // confirms it before the grab.
    subject->controller()->tokenField()->setFocus();
    QTRY_VERIFY(sender->controller()->tokenField()->textWasFocus());
    QVERIFY(!grabScreen(&window, QStringLiteral("widgets_token_fields")).isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTokenField)
#include "tst_TokenField.moc"
