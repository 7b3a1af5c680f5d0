// The gender generation popin and its value boxes.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/import/GenerateGenderPopinController.h"
#include "ui/import/GenerateGenderTextFieldView.h"
#include "ui/kit/Button.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// One OK as the delegate received it. The values keep a fixed order, male, female, unknown, so
// values.last() is the unknown one.
struct Generation
{
    GenderColumn source;
    GenderColumn destination;
    QStringList values;
};

// Keeps every OK in full but only counts the cancels, so a test can check both that an answer came
// and that no other came with it.
class Screen : public GenerateGenderPopinControllerDelegate
{
public:
    void okGenerateGenderSourceColumn(const GenderColumn& source, const GenderColumn& destination, const QString& male,
                                      const QString& female, const QString& unknown) override
    {
        generations.append({source, destination, {male, female, unknown}});
    }
    void cancelGenerateGender() override { ++cancels; }
    QList<Generation> generations;
    int cancels = 0;
};

// Builds columns whose identifier is "id-" plus the caption, which lets a test recognise one
// later. The number is taken before the column is appended, so the first gets 2, the second 3, and
// so on.
QList<GenderColumn> columns(const QStringList& captions)
{
    QList<GenderColumn> made;
    for (const QString& caption : captions)
        made.append({QStringLiteral("id-") + caption, caption, 0, 0, int(made.size()) + 2, false});
    return made;
}

} // namespace

class tst_GenderPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theMenusPreselectTheFirstNamesAndTheDestination();
    void missingValuesAreMarkedAndBlockOk();
    void okHandsTheChoicesOver();
    void cancelAndCloseEachTellOnce();

private:
    // The columns are given before the popin is displayed, so both menus can be read as soon as
    // this returns.
    std::shared_ptr<GenerateGenderPopinController> show(const QList<GenderColumn>& fields)
    {
        auto popin = PopinContentController::create<GenerateGenderPopinController>();
        popin->setColumnFields(fields);
        popin->setDelegate(m_screen);
        PopinManager::instance().display(popin);
        return popin;
    }

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<Screen> m_screen;
};

void tst_GenderPopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_screen = std::make_shared<Screen>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 700);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 700);
    m_window->show();
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_GenderPopin::cleanup()
{
    // The hook from init() points into the window, so it is removed before the window is
    // destroyed.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_GenderPopin::theMenusPreselectTheFirstNamesAndTheDestination()
{
    // Looked up rather than written out, since a column counts as left by an earlier generation by
    // its caption, which depends on the language.
    const QString newColumn = Strings::text(QStringLiteral("UcCampRecipientsGender_NewColumn"));
    const struct
    {
        QStringList captions;
        int firstName;
        int destination;
        int destinationItems;
    } cases[] = {
        {{"Email", QString::fromUtf8("Prénom"), "Nom"}, 1, 3, 4},
        {{"Email", "Nom", "FIRSTNAMES"}, 2, 3, 4},
        {{"Email", "Nom"}, 0, 2, 3},
        // A column left by an earlier generation is the destination again.
        {{"Email", "First name", newColumn, "firstname"}, 3, 2, 4},
    };
    // In the first row "Prénom" is found at 1, and three captions plus the added new column make 4
    // entries with the destination at 3. In the third no caption matches, so the first menu falls
    // back to 0. In the last the new column's caption is already at 2, so nothing is added, and
    // "firstname" at 3 wins over "First name" with its space at 1.
    for (const auto& entry : cases) {
        auto popin = show(columns(entry.captions));
        QCOMPARE(popin->firstNameScrollButton()->currentIndex(), entry.firstName);
        QCOMPARE(popin->genderScrollButton()->count(), entry.destinationItems);
        QCOMPARE(popin->genderScrollButton()->currentIndex(), entry.destination);
        QCOMPARE(popin->genderScrollButton()->currentText(), newColumn);
        popin->close();
    }
}

void tst_GenderPopin::missingValuesAreMarkedAndBlockOk()
{
    auto popin = show(columns({"Email", "Prenom"}));
    using Popin = GenerateGenderPopinController;
    // Boxes start black; OK waits for both values.
    for (GenerateGenderTextFieldView* box : {popin->mValueView(), popin->mmeValueView(), popin->morMmeValueView()}) {
        QCOMPARE(box->borderColor(), QColor(Qt::black));
        QCOMPARE(box->borderWidth(), 0.5f);
    }
    // At the start OK is disabled although no box is red: the marks come only once a value has
    // changed.
    QVERIFY(!popin->okButton()->isEnabled());
    QCOMPARE(popin->view()->height(), Popin::HeightWithoutError);
    // Taken before any error shows, to check later that the popin grows downwards and its top edge
    // stays put.
    const int top = popin->view()->mapTo(m_window.get(), QPoint()).y();

    const struct
    {
        QString male;
        QString female;
        // The height is 369 without a message and grows by 8 for each missing value: 377 for one,
        // 385 for two.
        int height;
        bool maleRed;
        bool femaleRed;
        const char* picture;
    } cases[] = {
        {"M.", "", 377, false, true, nullptr},
        {"", "", 385, true, true, "gender_popin_errors"},
        {"", "Mme", 377, true, false, nullptr},
        {"M.", "Mme", 369, false, false, nullptr},
    };
    // The rows run on one popin and each starts from the state the last one left, so they also
    // check that marks and height go back when a value is filled in.
    for (const auto& entry : cases) {
        popin->mValue()->setText(entry.male);
        popin->mmeValue()->setText(entry.female);
        QCOMPARE(popin->view()->height(), entry.height);
        QCOMPARE(popin->view()->mapTo(m_window.get(), QPoint()).y(), top);
        QCOMPARE(popin->mValueView()->borderColor() != QColor(Qt::black), entry.maleRed);
        QCOMPARE(popin->mmeValueView()->borderColor() != QColor(Qt::black), entry.femaleRed);
        // The third value is optional: it stays empty in every row and is never marked.
        QCOMPARE(popin->morMmeValueView()->borderColor(), QColor(Qt::black));
        const bool ok = !entry.maleRed && !entry.femaleRed;
        QCOMPARE(popin->okButton()->isEnabled(), ok);
        QCOMPARE(popin->alertMessage()->isHidden(), ok);
        // Each missing value has its own line in the message, so two of them are parted by one
        // line break and a single one has none.
        QCOMPARE(popin->alertMessage()->text().count(u'\n'), entry.maleRed && entry.femaleRed ? 1 : 0);
        if (entry.picture)
            QVERIFY(!grabScreen(m_window.get(), QString::fromLatin1(entry.picture)).isEmpty());
    }
    popin->close();

    // Without any column, OK never acts.
    auto empty = show({});
    // Both values are filled in, so the lack of columns is the only thing left to keep OK
    // disabled.
    empty->mValue()->setText(QStringLiteral("M."));
    empty->mmeValue()->setText(QStringLiteral("Mme"));
    QVERIFY(!empty->okButton()->isEnabled());
    // Called directly because a disabled button ignores clicks; the action itself must also do
    // nothing.
    empty->actionOk();
    QVERIFY(m_screen->generations.isEmpty());
    empty->close();
}

void tst_GenderPopin::okHandsTheChoicesOver()
{
    auto popin = show(columns({"Email", "Prenom", "Civility"}));
    popin->mValue()->setText(QStringLiteral("Monsieur"));
    popin->mmeValue()->setText(QStringLiteral("Madame"));
    QTest::mouseClick(popin->okButton(), Qt::LeftButton);
    QVERIFY(!popin->isDisplayed());
    QCOMPARE(m_screen->generations.size(), 1);
    const Generation made = m_screen->generations.first();
    // The test never touches the first menu, so this is the column the popin preselected.
    QCOMPARE(made.source.Caption, QStringLiteral("Prenom"));
    // A new column of text, with an identifier of its own.
    QVERIFY(made.destination.isNew);
    QCOMPARE(made.destination.Caption, Strings::text(QStringLiteral("UcCampRecipientsGender_NewColumn")));
    QCOMPARE(made.destination.Type, 0);
    QCOMPARE(made.destination.Kind, 0);
    QCOMPARE(made.destination.Index, 0);
    QVERIFY(!made.destination.ID.isEmpty());
    // The empty third value does not stop OK and is handed over as an empty text, not left out.
    QCOMPARE(made.values, (QStringList{"Monsieur", "Madame", ""}));

    auto existing = show(columns({"Email", "Prenom", "Civility"}));
    // Index 2 is "Civility", an existing column, so the destination must keep its identifier and
    // not be flagged as new.
    existing->genderScrollButton()->setCurrentIndex(2);
    existing->mValue()->setText(QStringLiteral("M."));
    existing->mmeValue()->setText(QStringLiteral("Mme"));
    existing->morMmeValue()->setText(QStringLiteral("M. ou Mme"));
    existing->actionOk();
    QCOMPARE(m_screen->generations.last().destination.ID, QStringLiteral("id-Civility"));
    QVERIFY(!m_screen->generations.last().destination.isNew);
    QCOMPARE(m_screen->generations.last().values.last(), QStringLiteral("M. ou Mme"));
    // Covers both popins above: an OK that closes the popin must not be reported as a cancel as
    // well.
    QCOMPARE(m_screen->cancels, 0);
}

void tst_GenderPopin::cancelAndCloseEachTellOnce()
{
    auto cancelled = show(columns({"Email"}));
    QTest::mouseClick(cancelled->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_screen->cancels, 1);
    auto closed = show(columns({"Email"}));
    // The close button in the head goes through the frame, not the cancel button, yet ends in the
    // same delegate call. The count goes from 1 to 2, so each way tells once.
    closed->frame()->close(closed->frame()->closeButton());
    QCOMPARE(m_screen->cancels, 2);
    QVERIFY(m_screen->generations.isEmpty());
    // Cancel: as wide as its title plus 20, 10 points left of OK.
    auto shown = show(columns({"Email"}));
    // right() is the last column inside the button, so + 1 gives its edge and + 10 the gap before
    // OK.
    QCOMPARE(shown->cancelButton()->geometry().right() + 1 + 10, shown->okButton()->x());
    shown->close();
}

QTEST_MAIN(tst_GenderPopin)
#include "tst_GenderPopin.moc"
