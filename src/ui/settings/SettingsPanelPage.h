#pragma once

#include <functional>

// A page of the settings panel that moves the panel to another of its numbered screens
// (a link to another tab). The panel hands it the way when it makes the page.
class SettingsPanelPage
{
public:
    using ShowScreen = std::function<void(int number)>;

    virtual ~SettingsPanelPage() = default;
    void setShowScreen(ShowScreen showScreen) { m_showScreen = std::move(showScreen); }

protected:
    // False when no panel holds the page.
    bool showPanelScreen(int number) const
    {
        if (!m_showScreen)
            return false;
        m_showScreen(number);
        return true;
    }

private:
    ShowScreen m_showScreen;
};
