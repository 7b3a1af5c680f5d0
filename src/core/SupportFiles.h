#pragma once

#include <future>

// The support folder's files that the launch prepares off its start path (the rich-text
// editor unpacked from the application's resources). What reads them waits for that
// preparation first; without one, nothing is waited for.
namespace SupportFiles {

void setPreparation(std::shared_future<void> preparation);
// Returns once the preparation ended (at once when there is none, or it has ended).
void waitUntilPrepared();

} // namespace SupportFiles
