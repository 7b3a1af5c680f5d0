#pragma once

#include "ui/screen/Screen.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QStringList>

#include <functional>
#include <memory>

// A screen that writes every notification it gets into a shared journal
// ("A willAppear", "A didAppear", "A willDisappear", "A asked"…), and may act from
// inside them or hold back its leave check.
class RecordingScreen : public Screen
{
public:
    enum class Leave
    {
        Allow,
        Refuse,
        Defer
    };

    RecordingScreen(QString name, QStringList* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }

    QString title() const override { return m_name; }
    bool displayBreabcrumItem() const override { return m_inBreadcrumb; }
    void viewWillAppear() override
    {
        Screen::viewWillAppear();
        note(QStringLiteral("willAppear"));
        run(onWillAppear);
    }
    void viewDidAppear() override
    {
        Screen::viewDidAppear();
        note(QStringLiteral("didAppear"));
        run(onDidAppear);
    }
    void viewWillDisappear() override
    {
        Screen::viewWillDisappear();
        note(QStringLiteral("willDisappear"));
        run(onWillDisappear);
    }
    void didResize() override
    {
        Screen::didResize();
        ++resizes;
    }
    void viewCouldDisappear(Callback success, Callback fail) override
    {
        note(QStringLiteral("asked"));
        switch (leave) {
        case Leave::Allow:
            return Screen::viewCouldDisappear(success, fail);
        case Leave::Refuse:
            if (fail)
                fail();
            return;
        case Leave::Defer:
            pendingSuccess = std::move(success);
            pendingFail = std::move(fail);
            return;
        }
    }

    void setInBreadcrumb(bool shown) { m_inBreadcrumb = shown; }

    Leave leave = Leave::Allow;
    Callback pendingSuccess;
    Callback pendingFail;
    std::function<void()> onWillAppear;
    std::function<void()> onDidAppear;
    std::function<void()> onWillDisappear;
    int resizes = 0;
    // isMiniaturize as it was at each appearance notification.
    QList<bool> miniaturizedWhenNotified;

private:
    void note(const QString& what)
    {
        miniaturizedWhenNotified.append(isMiniaturize());
        if (m_journal)
            m_journal->append(m_name + u' ' + what);
    }
    static void run(const std::function<void()>& action)
    {
        if (action)
            action();
    }

    QString m_name;
    QStringList* m_journal;
    bool m_inBreadcrumb = true;
};

#include "TemporaryHome.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "ui/home/HomeViewController.h"

// Gives the window the application's home screen.
inline void useRealHomeScreen(TarvonelWindowController& controller)
{
    controller.setHomeScreenFactory([](Navigator& navigator, const std::shared_ptr<const AccountContext>& context) {
        return std::make_shared<HomeViewController>(navigator, context);
    });
}

// A main window with the real home screen in a temporary data root, no session open.
struct MainWindowFixture
{
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<TarvonelWindowController> controller;

    void setUp()
    {
        home = std::make_unique<TemporaryHome>();
        controller = std::make_unique<TarvonelWindowController>();
        TarvonelWindowController* window = controller.get();
        // The window shows each account that opens, as the application has it.
        AccountSessionBuilder::install(
            [window](const std::shared_ptr<const AccountContext>& context) { window->setAccountContext(context); });
        useRealHomeScreen(*controller);
    }
    void tearDown()
    {
        controller.reset();
        Session::invalidate();
        home.reset();
    }
};
