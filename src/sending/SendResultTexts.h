#pragma once

#include "core/Error.h"

#include <QString>

// What a person reads before a test and once a send was handed over or failed: the
// campaign by its name, the numbers grouped by thousands, and no figure that means
// nothing to them.
namespace SendResultTexts {

// A test goes to the testers, one copy of each message (A and B of a split message).
QString testOnItsWay(const QString& campaignName, qint64 testers, int messages = 1);
// The question before a test: its cost in credits (below 2 the singular with "1"), and
// for a split campaign that every tester gets both message A and message B.
QString testCostQuestion(qint64 testers, quint64 cost, bool bothMessages);
QString handedOver(const QString& campaignName, qint64 readers);
QString splitRestHandedOver(const QString& campaignName);
// `key` names a failure text of the send screens ("…_Error_Content"): the campaign's
// name and the error's code.
QString failed(const char* key, const QString& campaignName, qint64 code);
// The failure of a send's upload: when the error carries the service's cause (the
// service away, the session ended), `causeKey` with the campaign's name and the cause's
// text; otherwise `key` with the error's code.
QString failed(const char* key, const char* causeKey, const QString& campaignName, const Error& error);

} // namespace SendResultTexts
