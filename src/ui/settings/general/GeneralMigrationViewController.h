#pragma once

#include "ui/screen/Screen.h"

class ActivatedButton;

// A page for the users of the previous major version: its subscription, with a button
// that opens a web page about it. Nothing here reads or imports the previous version's
// data, so nothing offers to. Main thread only.
class GeneralMigrationViewController : public Screen
{
    Q_OBJECT

public:
    explicit GeneralMigrationViewController(Navigator& navigator);

    QString title() const override;
    ActivatedButton* subscriptionButton() const { return m_subscriptionButton; }
    // Opens the address of the link key in the browser; false (logged "Failed to open
    // url: …") when it is not an address that can be opened.
    bool tarvonel3MigrationButtonOnClick();

protected:
    QWidget* loadView() override;

private:
    ActivatedButton* m_subscriptionButton = nullptr;
};
