#pragma once

#include "ui/kit/ActivatedButton.h"

// A tab button of the settings panel: dark grey, lighter while chosen, with an orange
// bar along its bottom edge while chosen or pressed (not while only hovered).
class SettingsTabButton : public ActivatedButton
{
    Q_OBJECT

public:
    explicit SettingsTabButton(QWidget* parent = nullptr);

    // The title in the tab's style (lit while chosen or under the pointer).
    void setTabTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tabTitle;
};
