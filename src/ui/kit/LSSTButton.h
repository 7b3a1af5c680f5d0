#pragma once

#include "ui/kit/Button.h"

// A button that always shows the pointing-hand cursor, enabled or not.
class LSSTButton : public Button
{
    Q_OBJECT

public:
    explicit LSSTButton(QWidget* parent = nullptr);
};
