// The choice popins: their sizes, the order of their answers, locking, and the list
// popin.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "ui/widgets/ScrollButton.h"

#include "ui/kit/FontManager.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/ChoicePopinGeometry.h"
#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/screen/popins/ScrollButtonChoicePopinController.h"
#include "ui/screen/popins/ThreeChoicesPopinController.h"

#include <QComboBox>
#include <QTest>

#include <optional>

using namespace PopinTest;
using namespace ChoicePopinGeometry;

namespace {

// Short enough for the popin to fit its width to the text. The other caption is meant to pass the
// limit, so that it gets the fixed column and is wrapped.
const QString kShortCaption = QStringLiteral("Delete this list?");
const QString kLongCaption = QStringLiteral(
    "This campaign has been changed since it was last saved. If you leave it now, every change made to its message, "
    "its recipients and its settings is lost and cannot be recovered later.");

// Keeps the fraction of the measured width. The expected button places add their margins first and
// truncate afterwards, so rounding here could move a button by one point.
double titleWidth(const QString& label, int style)
{
    return FontManager::styledText(label, style).size().width();
}

// Unlike the button titles, the caption is cut to whole points before any size is derived from it,
// which is also the form in which the popin reports it through captionWidth().
int captionWidthOf(const QString& caption)
{
    return int(FontManager::styledText(caption, 253).size().width());
}

// Right edge of a widget as an x coordinate of its parent.
int rightOf(const QWidget* widget)
{
    return widget->x() + widget->width();
}

// Answers as they arrive: "<message>:<open|closed>", whether the popin was still shown.
class Recorder : public QObject, public ChoicePopinDelegate, public ThreeChoicesPopinControllerDelegate
{
public:
    QStringList events;
    QList<int> tags;

    // The state is read at the moment of the call, so the list of events shows both the order of
    // the answers and the point between them at which the popin closed.
    void note(const QString& what, const PopinContentController* popin)
    {
        events << what + (popin->isDisplayed() ? QStringLiteral(":open") : QStringLiteral(":closed"));
    }

    void choseYes(ChoicePopinController* popin) override
    {
        note(QStringLiteral("choseYes"), popin);
        tags << popin->tag();
    }
    void choseNo(ChoicePopinController* popin) override { note(QStringLiteral("choseNo"), popin); }
    void choseClose(ChoicePopinController* popin) override { note(QStringLiteral("choseClose"), popin); }
    // Both delegate interfaces use the same method names. The overloads differ only in the popin
    // type, which lets one recorder serve both kinds of popin and give the same event texts for
    // each.
    void choseYes(ThreeChoicesPopinController* popin) override { note(QStringLiteral("choseYes"), popin); }
    void choseNo(ThreeChoicesPopinController* popin) override { note(QStringLiteral("choseNo"), popin); }
    void choseCancel(ThreeChoicesPopinController* popin) override { note(QStringLiteral("choseCancel"), popin); }
    void choseClose(ThreeChoicesPopinController* popin) override { note(QStringLiteral("choseClose"), popin); }
};

// Notes the selected key with each answer, read while the answer is being delivered. This shows
// that the selection is still available to a delegate at that time.
class ListRecorder : public ScrollButtonChoicePopinControllerDelegate
{
public:
    QStringList events;
    void choiceOk(ScrollButtonChoicePopinController* popin) override { events << "ok:" + popin->selectedKey(); }
    void choiceCancel(ScrollButtonChoicePopinController* popin) override { events << "cancel:" + popin->selectedKey(); }
};

// The name is copied into the block but the recorder is held by reference, so the recorder has to
// live for as long as the popin may still run the block.
template <typename Popin> std::function<void(Popin*)> blockNoting(Recorder& recorder, const QString& name)
{
    return [&recorder, name](Popin* popin) { recorder.note(name, popin); };
}

} // namespace

class TestChoicePopins : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test runs the function once for each row of its _data partner, with init() and cleanup()
    // around each row. Every row therefore starts with a fresh window.
    void sizeRules_data();
    void sizeRules();
    void threeChoicesRowWidth_data();
    void threeChoicesRowWidth();
    void choicePopinLayout_data();
    void choicePopinLayout();
    void threeChoicesLayout_data();
    void threeChoicesLayout();
    void choiceAnswers_data();
    void choiceAnswers();
    void threeChoicesAnswers_data();
    void threeChoicesAnswers();
    void blockFormsReportTagMinusOne();
    void releasedDelegateHearsNothingButBlocksRun();
    void lockAfterSelectionWithProgressFreezesThePopin();
    void closeableTogglesTheButtons();
    void listPopinAnswersWithTheSelectedKey();
    void grabChoicePopins();

private:
    std::unique_ptr<MainWindow> m_window;
    // Declared after the window so that it is destroyed before it, even when cleanup() did not
    // reset the two.
    std::unique_ptr<MainWindowRegistration> m_registration;
};

void TestChoicePopins::init()
{
    // The window is shown before any popin is displayed because the tests ask isVisible(), which
    // is false for a widget while one of its parents is hidden.
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
}

// Goes in the reverse order of init(): the registration was built from the window's content and
// has to go before that content is destroyed.
void TestChoicePopins::cleanup()
{
    m_registration.reset();
    m_window.reset();
}

// Up to the limit the column is the caption's width plus 50, and the popin is 100 wider than the
// column: 300 gives 350 and then 450. An empty caption still gets the 50, hence a popin of 150.
void TestChoicePopins::sizeRules_data()
{
    QTest::addColumn<int>("captionWidth");
    QTest::addColumn<double>("column");
    QTest::addColumn<int>("popinWidth");
    QTest::newRow("narrow caption") << 300 << 350.0 << 450;
    QTest::newRow("at the limit") << 530 << 580.0 << 680;
    // Past the limit the column no longer follows the caption but falls back to a fixed 530. A
    // caption of 600 thus gives a narrower popin (630) than one of 530 does (680).
    QTest::newRow("wide caption") << 600 << 530.0 << 630;
    QTest::newRow("empty caption") << 0 << 50.0 << 150;
}

void TestChoicePopins::sizeRules()
{
    QFETCH(int, captionWidth);
    QFETCH(double, column);
    QFETCH(int, popinWidth);
    QCOMPARE(captionColumnWidth(captionWidth), column);
    // The namespace has to be written out because QFETCH declares a local variable with the same
    // name, which hides the function.
    QCOMPARE(ChoicePopinGeometry::popinWidth(column), popinWidth);
    // Heights are made even.
    QCOMPARE(popinHeight(60, 31), 142);
    // The three results fit the sum of both arguments plus 50, raised to the next even number: 60
    // + 31 + 50 is 141 and becomes 142, 60 + 32 + 50 is 142 already, and 60 + 33.9 + 50 ends at
    // 144.
    QCOMPARE(popinHeight(60, 32), 142);
    QCOMPARE(popinHeight(60, 33.9), 144);
    // Buttons from the right edge, truncated to whole points.
    QCOMPARE(rightmostButton(500, 40), (ButtonPlace{416, 70}));
    // The place is 500 - (40.6 + 30 + 14) = 415.4, cut to 415, and the width is 70.6, cut to 70.
    // Position and width are truncated separately, so the fraction is lost on both sides of the
    // button.
    QCOMPARE(rightmostButton(500, 40.6), (ButtonPlace{415, 70}));
    // A further button starts from its neighbour's left edge and keeps 6 points of distance: 425 -
    // (30.5 + 30 + 6) = 358.5, cut to 358.
    QCOMPARE(buttonLeftOf(ButtonPlace{425, 70}, 30.5), (ButtonPlace{358, 60}));
    // The list popin has narrower buttons, with 15 points added to the title instead of 30. The
    // right margin is 15: 440 - (20.5 + 15 + 15) = 389.5, cut to 389.
    QCOMPARE(listOkButton(440, 20.5), (ButtonPlace{389, 35}));
    // Here the distance between the two buttons is 10: 389 - (40.2 + 15 + 10) = 323.8, cut to 323,
    // with a width of 55.2 cut to 55.
    QCOMPARE(listCancelButton(ButtonPlace{389, 35}, 40.2), (ButtonPlace{323, 55}));
}

// An empty optional stands for a button that is not there. The yes button adds 58 to its title,
// the other two add 36 each, and a row without a yes button gets 22 in its place.
void TestChoicePopins::threeChoicesRowWidth_data()
{
    QTest::addColumn<std::optional<double>>("yes");
    QTest::addColumn<std::optional<double>>("no");
    QTest::addColumn<std::optional<double>>("cancel");
    QTest::addColumn<int>("width");
    QTest::newRow("three") << std::optional<double>(40) << std::optional<double>(50) << std::optional<double>(60)
                           << 40 + 58 + 50 + 36 + 60 + 36;
    // Without yes the sum is 22 + (50 + 36) + (60 + 36) = 204.
    QTest::newRow("no yes") << std::optional<double>() << std::optional<double>(50) << std::optional<double>(60)
                            << 22 + 86 + 96;
    // The fraction is dropped from the total: 40.7 + 58 = 98.7 gives 98.
    QTest::newRow("yes only") << std::optional<double>(40.7) << std::optional<double>() << std::optional<double>()
                              << 98;
    QTest::newRow("none") << std::optional<double>() << std::optional<double>() << std::optional<double>() << 22;
}

void TestChoicePopins::threeChoicesRowWidth()
{
    QFETCH(std::optional<double>, yes);
    QFETCH(std::optional<double>, no);
    QFETCH(std::optional<double>, cancel);
    QFETCH(int, width);
    // Inside the class the plain name would find this test method and not the geometry function,
    // hence the namespace.
    QCOMPARE(ChoicePopinGeometry::threeChoicesRowWidth(yes, no, cancel), width);
}

// A null label means that the button is left out. The layout test decides this with isNull(), so a
// row has to use QString() and not an empty literal for an absent button.
void TestChoicePopins::choicePopinLayout_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("two buttons") << kShortCaption << QStringLiteral("Delete") << QStringLiteral("Cancel");
    QTest::newRow("long caption") << kLongCaption << QStringLiteral("Leave") << QStringLiteral("Stay");
    QTest::newRow("no yes button") << kShortCaption << QString() << QStringLiteral("Close");
    QTest::newRow("no buttons") << kShortCaption << QString() << QString();
    QTest::newRow("yes only") << kShortCaption << QStringLiteral("OK") << QString();
}

void TestChoicePopins::choicePopinLayout()
{
    QFETCH(QString, caption);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    // Creates and shows the popin in one call. The delegate is empty because this test looks at
    // places and sizes and gives no answer.
    auto popin = ChoicePopinController::displayWithTitle(QStringLiteral("Question"), caption, yes, no, 7,
                                                         ChoicePopinController::Delegate());
    QVERIFY(popin->isDisplayed());
    QWidget* view = popin->view();
    const int captionWidth = captionWidthOf(caption);
    QCOMPARE(popin->captionWidth(), captionWidth);

    // The popin around its caption column.
    const double column = captionColumnWidth(captionWidth);
    // The same rule as in sizeRules(), now read from the real widget. With a caption 300 wide the
    // column is 350 and the popin 450; the column starts at 25, which leaves 75 points on its
    // right.
    QCOMPARE(view->width(), int(column + 100));
    QCOMPARE(view->height() % 2, 0);
    const QRect captionFrame = popin->captionTextView()->geometry();
    QCOMPARE(captionFrame.x(), 25);
    QCOMPARE(captionFrame.width(), int(column));
    // Uses the height that the caption view was really given, so the popin's height and its
    // caption have to agree whatever the font makes of the text.
    QCOMPARE(view->height(), popinHeight(60, captionFrame.height()));
    // 25 points above the strip, the strip along the bottom.
    QCOMPARE(rightOf(popin->bottomView()), view->width());
    QCOMPARE(popin->bottomView()->y() + popin->bottomView()->height(), view->height());
    QCOMPARE(popin->bottomView()->y() - (captionFrame.y() + captionFrame.height()), 25);
    // The whole caption fits in its view (measured at the width it is drawn at).
    QVERIFY(popin->captionTextView()->attributedString().heightForWidth(captionFrame.width()) <= captionFrame.height());

    // Buttons from the right edge: yes 14 points (+ the title's fraction) from it, no
    // 6 points left of yes.
    QCOMPARE(popin->okButt()->isHidden(), yes.isNull());
    QCOMPARE(popin->cancelButt()->isHidden(), no.isNull());
    // The two titles have different styles and so different widths for the same text. Each has to
    // be measured in the style its button is drawn with, or the expected places below are off.
    const double yesTitle = titleWidth(yes, 2408);
    const double noTitle = titleWidth(no, 2404);
    const int stripWidth = popin->bottomView()->width();
    // Truncated once, after the subtraction: a strip of 450 and a title of 40.6 give 450 - 84.6 =
    // 365.4, hence 365.
    const int yesX = int(stripWidth - (yesTitle + 30 + 14));
    if (!yes.isNull()) {
        QCOMPARE(popin->okButt()->x(), yesX);
        QCOMPARE(popin->okButt()->width(), int(yesTitle + 30));
    }
    if (!no.isNull()) {
        QCOMPARE(popin->cancelButt()->width(), int(noTitle + 30));
        // The distance is taken from the already truncated place of yes, so the result is cut
        // twice. Starting from the fractional place could differ by one point. Without a yes
        // button, no moves into the rightmost place and takes its margin of 14 instead of 6.
        QCOMPARE(popin->cancelButt()->x(),
                 yes.isNull() ? int(stripWidth - (noTitle + 30 + 14)) : int(yesX - (noTitle + 30 + 6)));
    }
    // The head's close button stays, whatever the labels.
    QVERIFY(popin->frame()->closeButton()->isVisible());
    popin->close();
}

// The last column tells which of two widths has to win: the one derived from the caption or the
// one needed by the row of buttons. Only the row with a very short caption and long labels lets
// the buttons decide.
void TestChoicePopins::threeChoicesLayout_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<bool>("widthFromButtons");
    QTest::newRow("narrow labels") << kLongCaption << QStringLiteral("Save") << QStringLiteral("Don't save")
                                   << QStringLiteral("Stay") << false;
    QTest::newRow("wide labels") << QStringLiteral("Save?") << QStringLiteral("Save every change now")
                                 << QStringLiteral("Leave without saving anything")
                                 << QStringLiteral("Stay on this page") << true;
    QTest::newRow("no 'no' label") << kShortCaption << QStringLiteral("Save") << QString() << QStringLiteral("Stay")
                                   << false;
    QTest::newRow("cancel only") << kShortCaption << QString() << QString() << QStringLiteral("Stay") << false;
}

void TestChoicePopins::threeChoicesLayout()
{
    QFETCH(QString, caption);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QString, cancel);
    QFETCH(bool, widthFromButtons);
    auto popin = ThreeChoicesPopinController::displayWithTitle(QStringLiteral("Leave the campaign"), caption, yes, no,
                                                               cancel, 3, ThreeChoicesPopinController::Delegate());
    QWidget* view = popin->view();
    // Turns a null label into an empty optional, so the row width leaves that button out. A title
    // of width zero would still count its margins.
    const auto width = [](const QString& label, int style) {
        return label.isNull() ? std::optional<double>() : std::optional<double>(titleWidth(label, style));
    };
    // The no button is measured in the style of the yes button here, while the two-button popin
    // gives its no button the style that cancel has in this one.
    const int rowWidth =
        ChoicePopinGeometry::threeChoicesRowWidth(width(yes, 2408), width(no, 2408), width(cancel, 2404));
    const int captionPopinWidth = ChoicePopinGeometry::popinWidth(captionColumnWidth(captionWidthOf(caption)));
    QCOMPARE(view->width(), widthFromButtons ? rowWidth : captionPopinWidth);
    // Checks the row of test data itself. If the fonts made the labels or the caption come out so
    // that the other width won, the row would no longer test the case it is named after, and this
    // fails instead of passing unnoticed.
    QVERIFY(widthFromButtons ? rowWidth > captionPopinWidth : rowWidth <= captionPopinWidth);
    QCOMPARE(view->height() % 2, 0);

    QCOMPARE(popin->okButt()->isHidden(), yes.isNull());
    QCOMPARE(popin->noButt()->isHidden(), no.isNull());
    QCOMPARE(popin->cancelButt()->isHidden(), cancel.isNull());
    const int stripWidth = popin->bottomView()->width();
    QCOMPARE(stripWidth, view->width());
    const double yesTitle = titleWidth(yes, 2408);
    const double noTitle = titleWidth(no, 2408);
    const double cancelTitle = titleWidth(cancel, 2404);
    const int yesX = int(stripWidth - (yesTitle + 30 + 14));
    // The places are worked out from right to left, and a missing button gives up its place:
    // without yes, the no button stands 14 points from the edge; otherwise it stands 6 points left
    // of yes.
    const int noX = yes.isNull() ? int(stripWidth - (noTitle + 30 + 14)) : int(yesX - (noTitle + 30 + 6));
    // Cancel directly left of its right neighbour, by its own title's width.
    const int cancelX = !no.isNull()    ? int(noX - (cancelTitle + 30 + 6))
                        : !yes.isNull() ? int(yesX - (cancelTitle + 30 + 6))
                                        : int(stripWidth - (cancelTitle + 30 + 14));
    // Needs no test for a null label, since all the rows of data have a cancel label. The other
    // two buttons are compared only when they are present.
    QCOMPARE(popin->cancelButt()->geometry().x(), cancelX);
    QCOMPARE(popin->cancelButt()->width(), int(cancelTitle + 30));
    if (!yes.isNull())
        QCOMPARE(popin->okButt()->geometry().x(), yesX);
    if (!no.isNull())
        QCOMPARE(popin->noButt()->geometry().x(), noX);
    popin->close();
}

// Each row lists the delegate call, the block and the state after the click. The delegate comes
// before the block and is told while the popin is still open, whichever way out was taken.
void TestChoicePopins::choiceAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("progress");
    QTest::addColumn<QStringList>("events");
    // A plain yes closes the popin between the delegate call and the block, so the block already
    // finds it closed.
    QTest::newRow("yes") << "yes" << false << QStringList{"choseYes:open", "yesBlock:closed", "end:closed"};
    // With progress a yes leaves the popin open, so that the spinner can be seen until someone
    // closes it.
    QTest::newRow("yes with progress") << "yes" << true << QStringList{"choseYes:open", "yesBlock:open", "end:open"};
    // For no, the block runs before the popin closes, the reverse of yes. Progress changes nothing
    // here, as the next row shows.
    QTest::newRow("no") << "no" << false << QStringList{"choseNo:open", "noBlock:open", "end:closed"};
    QTest::newRow("no with progress") << "no" << true << QStringList{"choseNo:open", "noBlock:open", "end:closed"};
    // The head's button has its own delegate call but runs the cancel block.
    QTest::newRow("head close") << "close" << false << QStringList{"choseClose:open", "cancelBlock:open", "end:closed"};
}

void TestChoicePopins::choiceAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, progress);
    QFETCH(QStringList, events);
    // Declared before the popin and so destroyed after it: both the delegate pointer and the
    // blocks refer to this object.
    Recorder recorder;
    // create() only builds the popin; it is shown by the manager's display() below. This way the
    // test can pass a delegate, an object, the progress flag and all three blocks together.
    auto popin = PopinContentController::create<ChoicePopinController>(
        QStringLiteral("Delete"), kShortCaption, QStringLiteral("Delete"), QStringLiteral("Cancel"), 12, &recorder,
        QVariant(QStringLiteral("list-4")), progress, blockNoting<ChoicePopinController>(recorder, "yesBlock"),
        blockNoting<ChoicePopinController>(recorder, "noBlock"),
        blockNoting<ChoicePopinController>(recorder, "cancelBlock"));
    PopinManager::instance().display(popin);
    auto frame = popin->frame();

    if (answer == QLatin1String("yes"))
        click(popin->okButt());
    else if (answer == QLatin1String("no"))
        click(popin->cancelButt());
    else
        click(frame->closeButton());
    // Noted after the click has returned, so it records the state that the whole answer left
    // behind.
    recorder.note(QStringLiteral("end"), popin.get());
    QCOMPARE(recorder.events, events);

    if (progress && answer == QLatin1String("yes")) {
        QVERIFY(frame->progressIndicator()->isSpinning());
        QVERIFY(!popin->okButt()->isEnabled());
        // The other ways out still work.
        QVERIFY(popin->cancelButt()->isEnabled());
        // The events were compared before this click, so whatever it adds to the recorder does not
        // disturb the expected list.
        click(frame->closeButton());
        QVERIFY(!popin->isDisplayed());
    }
    // By now the popin has closed in all the rows, and it still has to hand back the object it was
    // given.
    QCOMPARE(popin->object().toString(), QStringLiteral("list-4"));
    if (popin->isDisplayed())
        popin->close();
}

// Unlike in the two-button popin, no behaves like yes here: the popin closes before the block
// runs. Cancel and the head's button run the same block with the popin still open, and only the
// delegate call tells them apart.
void TestChoicePopins::threeChoicesAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("yes") << "yes" << QStringList{"choseYes:open", "yesBlock:closed", "end:closed"};
    QTest::newRow("no") << "no" << QStringList{"choseNo:open", "noBlock:closed", "end:closed"};
    QTest::newRow("cancel") << "cancel" << QStringList{"choseCancel:open", "cancelBlock:open", "end:closed"};
    QTest::newRow("head close") << "close" << QStringList{"choseClose:open", "cancelBlock:open", "end:closed"};
}

void TestChoicePopins::threeChoicesAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    Recorder recorder;
    // The progress flag is false throughout this test, so each answer has to end with a closed
    // popin.
    auto popin = PopinContentController::create<ThreeChoicesPopinController>(
        QStringLiteral("Leave"), kShortCaption, QStringLiteral("Save"), QStringLiteral("Don't save"),
        QStringLiteral("Stay"), 5, &recorder, QVariant(), false,
        blockNoting<ThreeChoicesPopinController>(recorder, "yesBlock"),
        blockNoting<ThreeChoicesPopinController>(recorder, "noBlock"),
        blockNoting<ThreeChoicesPopinController>(recorder, "cancelBlock"));
    PopinManager::instance().display(popin);

    if (answer == QLatin1String("yes"))
        click(popin->okButt());
    else if (answer == QLatin1String("no"))
        click(popin->noButt());
    else if (answer == QLatin1String("cancel"))
        click(popin->cancelButt());
    else
        click(popin->frame()->closeButton());
    // Read after the click, to show that the popin closed even where the block still saw it open.
    recorder.note(QStringLiteral("end"), popin.get());
    QCOMPARE(recorder.events, events);
}

void TestChoicePopins::blockFormsReportTagMinusOne()
{
    QList<int> tags;
    QList<QVariant> objects;
    // This form takes an object and blocks but no tag. Callers tell their popins apart by the
    // object, and the block gets the popin itself so that it can ask for it.
    auto popin = ChoicePopinController::displayWithTitle(
        QStringLiteral("Sign out"), kShortCaption, QStringLiteral("Sign out"), QStringLiteral("Cancel"), QVariant(42),
        [&](ChoicePopinController* answered) {
            tags << answered->tag();
            objects << answered->object();
        },
        {}, {});
    QCOMPARE(popin->tag(), -1);
    click(popin->okButt());
    QCOMPARE(tags, QList<int>{-1});
    // The object has to come back with its value and its type, so it is compared as a QVariant.
    QCOMPARE(objects, QList<QVariant>{QVariant(42)});

    // Empty blocks are accepted for all three answers, and this popin reports the same tag as the
    // two-button one.
    auto three = ThreeChoicesPopinController::displayWithTitle(QStringLiteral("Leave"), kShortCaption,
                                                               QStringLiteral("Save"), QStringLiteral("Don't save"),
                                                               QStringLiteral("Stay"), QVariant(), {}, {}, {});
    QCOMPARE(three->tag(), -1);
    three->close();
}

void TestChoicePopins::releasedDelegateHearsNothingButBlocksRun()
{
    // A delegate shared by its owner, and one that is a QObject.
    int blocks = 0;
    auto shared = std::make_shared<Recorder>();
    // The delegate is wrapped from a shared pointer, and only the yes block is given.
    auto popin = PopinContentController::create<ChoicePopinController>(
        QStringLiteral("Delete"), kShortCaption, QStringLiteral("Delete"), QStringLiteral("Cancel"), 1,
        ChoicePopinController::Delegate(shared), QVariant(), false, [&](ChoicePopinController*) { ++blocks; });
    PopinManager::instance().display(popin);
    std::weak_ptr<Recorder> watch = shared;
    shared.reset();
    // No owner is left after the reset, which shows that the popin does not keep its delegate
    // alive. The answer that follows has to be given without one.
    QVERIFY(watch.expired());
    click(popin->okButt());
    // The block does not depend on the delegate: it still runs, and the popin still closes.
    QCOMPARE(blocks, 1);
    QVERIFY(!popin->isDisplayed());

    auto* object = new Recorder;
    // A plain pointer this time. The yes block is left empty so that the counter can only rise
    // through the no block.
    auto second = PopinContentController::create<ChoicePopinController>(
        QStringLiteral("Delete"), kShortCaption, QStringLiteral("Delete"), QStringLiteral("Cancel"), 1, object,
        QVariant(), false, ChoicePopinController::Block(), [&](ChoicePopinController*) { ++blocks; });
    PopinManager::instance().display(second);
    // Deleted while the popin is on screen, so the click below has to notice that the object is
    // gone before calling it.
    delete object;
    click(second->cancelButt());
    QCOMPARE(blocks, 2);
}

void TestChoicePopins::lockAfterSelectionWithProgressFreezesThePopin()
{
    Recorder recorder;
    int yesBlocks = 0;
    int otherBlocks = 0;
    // The first flag turns the progress on and the last one asks for the buttons to be locked
    // after an answer. The no and cancel blocks share one counter, which has to stay at zero
    // throughout.
    auto popin = ChoicePopinController::displayWithTitle(
        QStringLiteral("Send"), kShortCaption, QStringLiteral("Send"), QStringLiteral("Cancel"), QVariant(), true,
        nullptr, [&](ChoicePopinController*) { ++yesBlocks; }, [&](ChoicePopinController*) { ++otherBlocks; },
        [&](ChoicePopinController*) { ++otherBlocks; }, true);
    QVERIFY(popin->lockButtonsAfterSelection());
    auto frame = popin->frame();

    click(popin->okButt());
    QCOMPARE(yesBlocks, 1);
    // The lock takes effect with the answer and covers the cancel button too. With progress alone,
    // as in choiceAnswers(), cancel stays enabled.
    QVERIFY(popin->lockButtons());
    QVERIFY(!popin->okButt()->isEnabled());
    QVERIFY(!popin->cancelButt()->isEnabled());
    QVERIFY(frame->progressIndicator()->isSpinning());

    // Tries all the ways out that the user has, including a second yes. None may close the popin
    // or run a block, so work started by the first answer is not started twice.
    click(popin->cancelButt());
    click(popin->okButt());
    click(frame->closeButton());
    QVERIFY(popin->isDisplayed());
    QCOMPARE(yesBlocks, 1);
    QCOMPARE(otherBlocks, 0);

    // The caller closes it once its work is done.
    popin->close();
    QVERIFY(!popin->isDisplayed());
    // The frame was fetched while the popin was open, which lets its spinner be checked after
    // closing. Closing from code is not an answer, so the counter of the other blocks stays at
    // zero.
    QVERIFY(!frame->progressIndicator()->isSpinning());
    QCOMPARE(otherBlocks, 0);
}

void TestChoicePopins::closeableTogglesTheButtons()
{
    auto popin =
        ChoicePopinController::displayWithTitle(QStringLiteral("Delete"), kShortCaption, QStringLiteral("Delete"),
                                                QStringLiteral("Cancel"), 1, ChoicePopinController::Delegate());
    // Takes away the user's ways out together: the answer buttons stay in sight but are disabled,
    // while the head's close button is hidden. Setting it back to true has to restore all three.
    popin->setCloseable(false);
    QVERIFY(!popin->okButt()->isEnabled());
    QVERIFY(!popin->cancelButt()->isEnabled());
    QVERIFY(popin->frame()->closeButton()->isHidden());
    popin->setCloseable(true);
    QVERIFY(popin->okButt()->isEnabled());
    QVERIFY(popin->cancelButt()->isEnabled());
    QVERIFY(popin->frame()->closeButton()->isVisible());
    popin->close();

    auto three = ThreeChoicesPopinController::displayWithTitle(
        QStringLiteral("Leave"), kShortCaption, QStringLiteral("Save"), QStringLiteral("Don't save"),
        QStringLiteral("Stay"), 1, ThreeChoicesPopinController::Delegate());
    three->setCloseable(false);
    QVERIFY(!three->okButt()->isEnabled());
    QVERIFY(!three->noButt()->isEnabled());
    QVERIFY(!three->cancelButt()->isEnabled());
    QVERIFY(three->frame()->closeButton()->isHidden());
    three->close();
}

void TestChoicePopins::listPopinAnswersWithTheSelectedKey()
{
    // A hash has no order of its own, so the order of the entries has to come from the list of
    // keys that is passed beside it.
    const QHash<QString, QString> titles{{QStringLiteral("csv"), QStringLiteral("CSV file")},
                                         {QStringLiteral("xls"), QStringLiteral("Spreadsheet")},
                                         {QStringLiteral("vcf"), QStringLiteral("Address book cards")}};
    // A key without a title is left out.
    const QStringList keys{QStringLiteral("xls"), QStringLiteral("missing"), QStringLiteral("csv"),
                           QStringLiteral("vcf")};
    // Shared by the three popins below, so its events add up from one to the next.
    auto recorder = std::make_shared<ListRecorder>();

    auto popin = PopinContentController::create<ScrollButtonChoicePopinController>(
        QStringLiteral("Export"), QStringLiteral("Choose the kind of file to export."), QStringLiteral("Export"),
        QStringLiteral("Cancel"), titles, keys);
    popin->setDelegate(recorder);
    PopinManager::instance().display(popin);
    ScrollButton* list = popin->scrollButton();
    // The unknown key is dropped without leaving a gap, and the others keep the order of the keys.
    QCOMPARE(list->keys(), (QVariantList{QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("vcf")}));
    // Nothing has been chosen yet: the first entry left in the list is selected from the start, so
    // an answer has a key to report.
    QCOMPARE(popin->selectedKey(), QStringLiteral("xls"));
    QCOMPARE(list->selectedValue(), QStringLiteral("Spreadsheet"));
    grabScreen(popin->view(), QStringLiteral("popin_list_choice"));

    // Button places from the strip's right edge.
    const ButtonPlace ok = listOkButton(popin->view()->width(), titleWidth(QStringLiteral("Export"), 2408));
    const ButtonPlace cancel = listCancelButton(ok, titleWidth(QStringLiteral("Cancel"), 2404));
    QCOMPARE(popin->okButton()->x(), ok.x);
    QCOMPARE(popin->okButton()->width(), ok.width);
    QCOMPARE(popin->cancelButton()->x(), cancel.x);
    QCOMPARE(popin->cancelButton()->width(), cancel.width);

    // Moves the selection away from the first entry, so that the reported key cannot be the
    // initial one by chance.
    list->selectItemWithKey(QStringLiteral("csv"));
    click(popin->okButton());
    QCOMPARE(recorder->events, QStringList{"ok:csv"});
    QVERIFY(!popin->isDisplayed());

    // Cancel reports, the head's close button does not.
    auto second = PopinContentController::create<ScrollButtonChoicePopinController>(QString(), QString(), QString(),
                                                                                    QString(), titles, keys);
    // Title, text and labels were all null, yet the popin can be shown and its cancel button still
    // answers.
    second->setDelegate(recorder);
    PopinManager::instance().display(second);
    QCOMPARE(second->title(), QStringLiteral(""));
    click(second->cancelButton());
    // Cancel reports the key too. It is xls again because each popin starts with its own selection
    // and does not take over the csv chosen in the first.
    QCOMPARE(recorder->events, (QStringList{"ok:csv", "cancel:xls"}));
    auto third = PopinContentController::create<ScrollButtonChoicePopinController>(
        QStringLiteral("Export"), QString(), QStringLiteral("Export"), QStringLiteral("Cancel"), titles, keys);
    third->setDelegate(recorder);
    PopinManager::instance().display(third);
    click(third->frame()->closeButton());
    QVERIFY(!third->isDisplayed());
    // Still the two events from before: the popin closed without telling its delegate.
    QCOMPARE(recorder->events.size(), 2);
}

// Takes pictures of the whole window with each kind of popin in it and checks that they are not
// empty. Each popin is closed before the next is shown, so a picture holds one popin only.
void TestChoicePopins::grabChoicePopins()
{
    auto choice = ChoicePopinController::displayWithTitle(
        QStringLiteral("Delete the list"),
        QStringLiteral("Do you really want to delete the list \"Summer customers\" and its 2,418 contacts?"),
        QStringLiteral("Delete"), QStringLiteral("Cancel"), 1, ChoicePopinController::Delegate());
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_choice_popin")).isEmpty());
    choice->close();

    auto three = ThreeChoicesPopinController::displayWithTitle(
        QStringLiteral("Leave the campaign"), kLongCaption, QStringLiteral("Save"), QStringLiteral("Don't save"),
        QStringLiteral("Stay"), 1, ThreeChoicesPopinController::Delegate());
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_three_choices_popin")).isEmpty());
    three->close();

    // Built without a delegate, since no answer is given. Unlike the two popins above, which
    // displayWithTitle() puts on screen at once, this one has to be handed to the manager.
    auto list = PopinContentController::create<ScrollButtonChoicePopinController>(
        QStringLiteral("Export the report"), QStringLiteral("Choose how to receive the report."),
        QStringLiteral("Export"), QStringLiteral("Cancel"),
        QHash<QString, QString>{{QStringLiteral("pdf"), QStringLiteral("PDF file")},
                                {QStringLiteral("mail"), QStringLiteral("By e-mail")}},
        QStringList{QStringLiteral("pdf"), QStringLiteral("mail")});
    PopinManager::instance().display(list);
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_list_choice_popin")).isEmpty());
    list->close();
}

QTEST_MAIN(TestChoicePopins)
#include "tst_ChoicePopins.moc"
