#pragma once

#include <functional>

struct Account;
struct Store;

// Changes the selected account's record in the stored sign-in record. The record is
// copied, edited and put in place of the shared one (its readers keep theirs), both as
// the selected account and among the user's accounts. Nothing happens without one.
void editSelectedAccount(Store& store, const std::function<void(Account&)>& edit);
