#pragma once

#include <QString>

// The account templates are worked on for, handed down by whoever holds the open
// account: its folders, the signed-in user who saves, and the account's key that the
// catalogue's requests carry.
struct TemplateAccount
{
    QString accountID;
    QString loginID;
    QString accountKey;
};
