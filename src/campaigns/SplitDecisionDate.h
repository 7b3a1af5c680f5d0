#pragma once

#include <QDateTime>

#include <optional>

// When the service chooses a split test's winner alone and sends it to the rest: the
// first test send's date plus the delay in hours (kind 0) or days (kind 1); none for
// another unit or without a send date. The decision popin counts down to it and the
// campaigns table says it, so both name one time.
inline std::optional<QDateTime> splitDecisionDate(const QDateTime& sent, qint64 delay, qint64 delayKind)
{
    if (!sent.isValid())
        return std::nullopt;
    if (delayKind == 0)
        return sent.addSecs(delay * 3600);
    if (delayKind == 1)
        return sent.addDays(delay);
    return std::nullopt;
}
