/*
 * Keeps in public lists what screens ask of a Navigator, so that a test can act on a screen and
 * then read what came of it. Stack calls change a plain list with no widget behind it. open()
 * notes the request and then runs the opener that setOpener() stored for the destination, if there
 * is one.
 */
#pragma once

#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"

#include <QList>
#include <QMap>

#include <utility>

// A navigator that records what screens ask of it: the stack it would show, the
// destinations opened with their arguments, popins and tasks. Destinations have no
// opener unless a test gives one (setOpener), as in the application.
class FakeNavigator : public Navigator
{
public:
    QList<ScreenPtr> stack;
    QList<std::pair<Destination, std::any>> opened;
    QList<std::shared_ptr<PopinContentController>> popins;
    QList<std::shared_ptr<Notification>> tasks;
    QList<int> sectionsOpened;
    int breadcrumbRefreshes = 0;
    QWidget* content = nullptr;

    void setOpener(Destination destination, Opener opener) { m_openers.insert(int(destination), std::move(opener)); }

    void push(const ScreenPtr& screen, bool = true) override { stack.append(screen); }
    void replaceTop(const ScreenPtr& screen, bool = true) override
    {
        // On an empty stack this amounts to a push.
        if (!stack.isEmpty())
            stack.removeLast();
        stack.append(screen);
    }
    void pop() override
    {
        if (!stack.isEmpty())
            stack.removeLast();
    }
    // Leaves no home screen behind: currentScreen() is null afterwards.
    void backToHome() override { stack.clear(); }
    ScreenPtr currentScreen() const override { return stack.isEmpty() ? nullptr : stack.last(); }
    void refreshBreadcrumb() override { ++breadcrumbRefreshes; }
    // Shares its counter with refreshBreadcrumb(): one call of each leaves it at 2.
    void refreshBreadcrumbTitles() override { ++breadcrumbRefreshes; }
    bool openSection(int section) override
    {
        sectionsOpened.append(section);
        return false;
    }
    bool hasSection(int) const override { return false; }
    bool canOpen(Destination destination) const override { return m_openers.contains(int(destination)); }
    void open(Destination destination, const std::any& argument = {}) override
    {
        // Noted before the opener runs, so a destination opened from within the opener comes later
        // in the list. An opener stored empty counts for canOpen() but is not called.
        opened.append({destination, argument});
        if (const auto found = m_openers.find(int(destination)); found != m_openers.end() && *found)
            (*found)(argument);
    }
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override { popins.append(popin); }
    QWidget* windowContent() const override { return content; }
    void addTask(const std::shared_ptr<Notification>& task) override { tasks.append(task); }
    void removeTask(const std::shared_ptr<Notification>& task) override { tasks.removeAll(task); }

private:
    QMap<int, Opener> m_openers;
};
