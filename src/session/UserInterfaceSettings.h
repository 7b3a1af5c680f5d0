#pragma once

#include <QString>

#include <memory>
#include <optional>

class StoreManager;

// What the settings' general tab reads and writes of the open account's interface
// settings: the questions the screens may stop asking ("do not ask again") and the
// interface time zone. The flags live in the account's main metadata and its user
// settings row; each question is asked while its flag was never written.
namespace UserInterfaceSettings {

enum class Prompt
{
    AnalyseRecipients, // DoNotAskedAnalyseRecipients
    CorrectRecipients, // DoNotAskedCorrectRecipients
    CorrectionIncluded, // AddEmailCorrectionOnChanged
    CorrectionExcluded, // IncludeEmailOnChanged
    SplitInsufficientRecipients, // DoNotAskAgainSplitInsufficientRecipients
    NoTestInRecipients // DoNotAskAgainNoTestInRecipients
};
inline constexpr int PromptCount = 6;

// Whether the question is asked: its "do not ask" flag is not true (for the two
// correction questions: the flag is unset, whatever its value). True without a store.
bool asks(const std::shared_ptr<StoreManager>& store, Prompt prompt);
// Asks again (the flag false, or unset for the correction questions) or stops asking
// (true, or false for the correction questions) and stores it at once. False (logged)
// when it could not be stored; the session keeps the new value.
bool setAsks(const std::shared_ptr<StoreManager>& store, Prompt prompt, bool ask);
// The same without waiting for the database: the user settings' flags are changed in memory
// at once and stored by a worker (a failure is logged), the metadata's written at once.
void setAsksLater(const std::shared_ptr<StoreManager>& store, Prompt prompt, bool ask);

// The name stored in the user settings row; none when none is.
std::optional<QString> storedTimeZone(const std::shared_ptr<StoreManager>& store);
// Stores the name; false (logged "Error: Update User Settings failed") when it could not
// be, the row keeping the name in memory.
bool storeTimeZone(const std::shared_ptr<StoreManager>& store, const QString& name);

} // namespace UserInterfaceSettings
