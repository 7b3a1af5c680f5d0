#pragma once

#include "QuickHtmlSheet.h"

// Asks whether the whole message of the quick HTML editor is to be erased. Confirming
// tells `didConfirmErasment` once, before the sheet closes; cancelling tells nothing.
class HTMLEraseSheetWindowController : public QuickHtmlSheet
{
    Q_OBJECT

public:
    explicit HTMLEraseSheetWindowController(QWidget* window);

    void cancelButt();
    void okButt();

signals:
    void didConfirmErasment();
};
