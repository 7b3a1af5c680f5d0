// Widgets destroyed while a child is in use (a name being typed, a sub-menu open, a help
// bubble shown) in a window that stays: nothing a child sends while it goes may reach
// the parts of them already destroyed. The sanitizer builds report any such call.
#include "core/LivePointer.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/HelpView.h"
#include "ui/kit/TextFieldFirstResponder.h"
#include "ui/widgets/ColumnManagerEntity.h"
#include "ui/widgets/ColumnManagerTableView.h"
#include "ui/widgets/QVMenu.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

class NameTable : public ColumnManagerTableView
{
public:
    using ColumnManagerTableView::ColumnManagerTableView;

protected:
    QStringList headerKeys() const override { return {}; }
    QString nameAfterEdit(const QString& typed, int) const override { return typed; }
    bool reloadsRowAfterEdit() const override { return true; }
};

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

// A view whose child answers a pending call as it goes, from the view's base
// destructor: what a web view's page does with its scripts' callbacks.
class AnsweringView : public QWidget
{
    Q_OBJECT
};

class PendingCall : public QObject
{
public:
    PendingCall(QWidget* view, std::function<void()> answer)
        : QObject(view)
        , m_answer(std::move(answer))
    {
    }
    ~PendingCall() override { m_answer(); }

private:
    std::function<void()> m_answer;
};

QVMenu* menuWithSubMenus(const QStringList& titles)
{
    auto* menu = new QVMenu(QStringLiteral("Top"));
    for (const QString& title : titles) {
        QVMenuItem* item = menu->addItem(std::make_unique<QVMenuItem>(FontManager::styledText(title, 240)));
        auto* sub = new QVMenu(title);
        sub->addItem(std::make_unique<QVMenuItem>(FontManager::styledText(title + QStringLiteral(" 1"), 240)));
        item->setSubMenu(sub);
    }
    return menu;
}

} // namespace

class TestTeardownInUse : public QObject
{
    Q_OBJECT

private slots:
    void destroyedWhileInUse_data();
    void destroyedWhileInUse();
    void aCallAnsweredWhileItsViewGoesFindsNoView();
};

// Puts a widget of the window in use and answers it: the test destroys it there, the
// window staying shown. `afterwards` checks what must hold once it is gone.
using InUse = std::function<QWidget*(QWidget& window, std::function<void()>& afterwards)>;
Q_DECLARE_METATYPE(InUse)

void TestTeardownInUse::destroyedWhileInUse_data()
{
    QTest::addColumn<InUse>("inUse");

    QTest::newRow("field table, a name being typed")
        << InUse([](QWidget& window, std::function<void()>& afterwards) -> QWidget* {
               auto* table = new NameTable(&window);
               table->resize(480, 200);
               auto row = std::make_shared<ColumnManagerEntity>();
               row->name = QStringLiteral("Ville");
               table->rows().append(row);
               table->customizeHeaders();
               window.show();
               QApplication::setActiveWindow(&window);
               TextFieldFirstResponder* field = table->textFieldOfRow(0);
               if (!field)
                   return table;
               field->setFocus();
               QTest::keyClicks(field, QStringLiteral("Pays"));
               // The edit never ended: the row keeps its name, and nothing of the
               // table is reached once it is gone.
               afterwards = [row] { QCOMPARE(row->name, QStringLiteral("Ville")); };
               return table;
           });

    QTest::newRow("menu, a sub-menu open under the pointer")
        << InUse([](QWidget& window, std::function<void()>&) -> QWidget* {
               window.show();
               QVMenu* menu = menuWithSubMenus({QStringLiteral("Listes"), QStringLiteral("Campagnes")});
               menu->openArroundPoint(QPoint(100, 100), &window);
               enter(menu->items().at(0)->button());
               return menu;
           });

    QTest::newRow("help bubble shown over its host") << InUse([](QWidget& window, std::function<void()>&) -> QWidget* {
        auto* host = new QWidget(&window);
        host->resize(600, 400);
        for (int i = 0; i < 3; ++i)
            new QLabel(QStringLiteral("label %1").arg(i), host);
        window.show();
        auto* help = new HelpView;
        help->buildHelpView(QStringLiteral("Text"), QStringLiteral("Title"), QString(), QString(), true,
                            QPointF(300, 300), false, host);
        return host;
    });
}

void TestTeardownInUse::destroyedWhileInUse()
{
    QFETCH(InUse, inUse);
    QWidget window;
    window.resize(800, 600);
    std::function<void()> afterwards;
    QPointer<QWidget> used = inUse(window, afterwards);
    QVERIFY(used);
    QVERIFY(window.isVisible());
    delete used;
    QCoreApplication::processEvents();
    if (afterwards)
        afterwards();
}

void TestTeardownInUse::aCallAnsweredWhileItsViewGoesFindsNoView()
{
    auto* view = new AnsweringView;
    const LivePointer<AnsweringView> live(view);
    const QPointer<AnsweringView> plain(view);
    QCOMPARE(live.get(), view);
    bool liveAnswered = true;
    bool plainAnswered = false;
    new PendingCall(view, [&] {
        liveAnswered = bool(live);
        // A QPointer still holds the object there, though it is no longer the view.
        plainAnswered = !plain.isNull();
    });
    delete view;
    QVERIFY(!liveAnswered);
    QVERIFY(plainAnswered);
    QVERIFY(!live);
}

QTEST_MAIN(TestTeardownInUse)
#include "tst_TeardownInUse.moc"
