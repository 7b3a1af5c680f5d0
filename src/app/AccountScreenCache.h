#pragma once

#include <memory>

class Navigator;
struct AccountContext;

// One screen of a section for the open account: made on first use and kept between
// visits (its search, rows and choices stay) until another account opens. GUI thread.
template <class ScreenType> class AccountScreenCache
{
public:
    // The account's screen; none without an account.
    std::shared_ptr<ScreenType> screen(Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
    {
        if (!context)
            return nullptr;
        if (!m_screen || m_context.lock() != context) {
            m_context = context;
            m_screen = std::make_shared<ScreenType>(navigator, context);
        }
        return m_screen;
    }

private:
    std::weak_ptr<const AccountContext> m_context;
    std::shared_ptr<ScreenType> m_screen;
};
