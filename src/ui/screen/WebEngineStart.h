#pragma once

#include <QString>

// Whether the web engine can start in this process. Its browser process ends the whole
// program, without a word, when it cannot start: run by the super-user with its sandbox
// on, it aborts as the first web view is made. The web views ask before they load, so
// that the views that need it say why they cannot show and the rest goes on.
namespace WebEngineStart {

// Empty when the engine can start; else the reason, in the person's language.
QString cannotStartReason();

} // namespace WebEngineStart
