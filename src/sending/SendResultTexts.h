#pragma once

#include <QString>

// What a person reads once a send was handed over or failed: the campaign by its name,
// the number of readers grouped by thousands, and no figure that means nothing to them.
namespace SendResultTexts {

// A test goes to the testers, one copy of each message (A and B of a split message).
QString testOnItsWay(const QString& campaignName, qint64 testers, int messages = 1);
QString handedOver(const QString& campaignName, qint64 readers);
QString splitRestHandedOver(const QString& campaignName);
// `key` names a failure text of the send screens ("…_Error_Content"): the campaign's
// name and the error's code.
QString failed(const char* key, const QString& campaignName, qint64 code);

} // namespace SendResultTexts
