// The sends of a test or preview routing (not available yet: both fail).
#include "Routing.h"

std::optional<Routing::Buffers> Routing::prepareTestRoutingSendsWithError(Error* error)
{
    if (error)
        *error = errorSendCreation();
    return std::nullopt;
}

std::optional<Routing::Buffers> Routing::preparePreviewRoutingSendsWithType(quint64, const QString&, Error* error)
{
    if (error)
        *error = errorSendCreation();
    return std::nullopt;
}
