#pragma once

#include <QList>

#include <memory>

class Screen;

// A popin that holds screens of its own (the settings panel and its pages): a quit or a
// sign-out asks them to finish as it asks the screens of the main window, so that what
// the person typed in them is kept or the person is told why not.
class ScreensHolder
{
public:
    virtual ~ScreensHolder() = default;
    // The screens made so far, the one shown first.
    virtual QList<std::shared_ptr<Screen>> heldScreens() const = 0;
};
