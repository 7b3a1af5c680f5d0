// What a sign-out or a quit shows once the main window has gone: the saves it still
// waits for, by name, in the person's language; a moment's wait with nothing named
// shows too, and an exit over at once shows nothing.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "session/SessionSaves.h"
#include "ui/screen/popins/AttributedTextView.h"
#include "ui/shell/ExitWaitingWindow.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

using Kind = SaveUnderWay::Kind;
Q_DECLARE_METATYPE(QList<SaveUnderWay>)

class TestExitWaitingWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Strings::setLanguage(QStringLiteral("en")); }

    void linesNameWhatIsWaitedFor_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<SaveUnderWay>>("saves");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing") << QStringLiteral("fr") << QList<SaveUnderWay>() << QStringList();
        QTest::newRow("each kind, in French")
            << QStringLiteral("fr")
            << QList<SaveUnderWay>{{Kind::List, QStringLiteral("Clients 2026")},
                                   {Kind::Blacklist, QStringLiteral("Désinscrits")},
                                   {Kind::Campaign, QStringLiteral("Soldes d’été")},
                                   {Kind::Tasks, QString()}}
            << QStringList{QStringLiteral("Enregistrement de la liste « Clients 2026 »…"),
                           QStringLiteral("Enregistrement de la liste noire « Désinscrits »…"),
                           QStringLiteral("Enregistrement de la campagne « Soldes d’été »…"),
                           QStringLiteral("Fin des tâches en cours…")};
        QTest::newRow("each kind, in English") << QStringLiteral("en")
                                               << QList<SaveUnderWay>{{Kind::List, QStringLiteral("Customers")},
                                                                      {Kind::Blacklist, QStringLiteral("Unsubscribed")},
                                                                      {Kind::Campaign, QStringLiteral("Summer sale")},
                                                                      {Kind::Tasks, QString()}}
                                               << QStringList{QStringLiteral("Saving the list “Customers”…"),
                                                              QStringLiteral("Saving the blacklist “Unsubscribed”…"),
                                                              QStringLiteral("Saving campaign “Summer sale”…"),
                                                              QStringLiteral("Finishing the tasks under way…")};
        // Unnamed saves say what they keep once, without an empty name between quotes.
        QTest::newRow("unnamed, once") << QStringLiteral("fr")
                                       << QList<SaveUnderWay>{{Kind::Campaign, QString()},
                                                              {Kind::List, QStringLiteral("  ")},
                                                              {Kind::List, QStringLiteral("Clients")}}
                                       << QStringList{QStringLiteral("Enregistrement de votre travail…"),
                                                      QStringLiteral("Enregistrement de la liste « Clients »…")};
    }
    void linesNameWhatIsWaitedFor()
    {
        QFETCH(QString, language);
        QFETCH(QList<SaveUnderWay>, saves);
        QFETCH(QStringList, lines);
        Strings::setLanguage(language);
        QCOMPARE(ExitWaitingWindow::linesFor(saves), lines);
    }

    // A save under way shows at once, its line follows the saves as they end, and the
    // window stays, with its own line, until the exit is over.
    void aSaveShowsAtOnceAndTheWindowStays()
    {
        auto waited = std::make_shared<QStringList>(QStringList{QStringLiteral("Saving the list “Customers”…"),
                                                                QStringLiteral("Saving campaign “Summer sale”…")});
        ExitWaitingWindow window(QStringLiteral("Signing out…"), [waited] { return *waited; });
        QVERIFY(window.isVisible());
        QCOMPARE(window.lines(), *waited);

        waited->removeFirst();
        QTRY_COMPARE(window.lines(), *waited);
        waited->clear();
        QTRY_COMPARE(window.lines(), QStringList{QStringLiteral("Finishing up…")});
        QVERIFY(window.isVisible());
    }

    // Nothing named: nothing shows at first (an exit that ends at once shows nothing),
    // but an exit still under way after a moment shows the window.
    void aWaitWithNothingNamedShowsAfterAMoment()
    {
        QElapsedTimer made;
        made.start();
        ExitWaitingWindow window(QStringLiteral("Quitting Tarvonel…"), [] { return QStringList(); });
        if (made.elapsed() < 250)
            QVERIFY(!window.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 10'000);
        QCOMPARE(window.lines(), QStringList{QStringLiteral("Finishing up…")});
    }

    // Whole in both languages, with a long list name: the lines wrap inside the window.
    void grabInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("fr") << QStringLiteral("fr");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void grabInBothLanguages()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        const QList<SaveUnderWay> saves{
            {Kind::List, QStringLiteral("Clients fidèles de la boutique de Lyon, printemps 2026")},
            {Kind::Blacklist, QStringLiteral("Désinscrits")},
            {Kind::Campaign, QStringLiteral("Soldes d’été")},
            {Kind::Tasks, QString()}};
        ExitWaitingWindow window(Strings::text(QStringLiteral("UcExitWaiting_QuitTitle")),
                                 [saves] { return ExitWaitingWindow::linesFor(saves); });
        QVERIFY(window.isVisible());
        const auto* text = window.findChild<AttributedTextView*>(QStringLiteral("exitWaitingText"));
        QVERIFY(text);
        QVERIFY(window.rect().contains(text->geometry()));
        QVERIFY2(text->height() >= text->textHeight(text->width()),
                 qPrintable(QStringLiteral("%1 < %2").arg(text->height()).arg(text->textHeight(text->width()))));
        QVERIFY(!grabScreen(&window, QStringLiteral("exit_waiting_") + language).isEmpty());
    }
};

QTEST_MAIN(TestExitWaitingWindow)
#include "tst_ExitWaitingWindow.moc"
