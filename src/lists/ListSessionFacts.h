#pragma once

#include "core/TaskNotification.h"

#include <QString>

#include <functional>
#include <memory>

// What the lists need of the areas above them, supplied when the session opens: the
// signed-in account's display name (the author of new filters and forms; empty without
// a provider) and the task notices of the main window (long exports and imports; a
// notice that shows nothing without a factory).
namespace ListSessionFacts {

void setAccountDisplayNameProvider(std::function<QString()> provider);
QString accountDisplayName();

void setTaskNotificationFactory(TaskNotificationFactory factory);
bool hasTaskNotificationFactory();
std::shared_ptr<TaskNotification> newTaskNotification();

} // namespace ListSessionFacts
