#pragma once

#include "core/TaskNotification.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class BaseRecipientObject;
class CampaignRecipientFieldEntity;

// The recipients of a grid written to a comma-separated file: "Email", then one column
// per recipient field in the grid's column order; one line per recipient, in the order
// given. Cells are quoted as RFC 4180 asks and a leading "=", "+", "-" or "@" is
// neutralised; the file replaces the one at the path only once it is whole. Any thread.
namespace recipientsexport {

using Rows = QList<std::shared_ptr<BaseRecipientObject>>;
using Fields = QList<std::shared_ptr<CampaignRecipientFieldEntity>>;

QStringList header(const Fields& fields);

// False when the file could not be written; the task notice then tells the failure.
bool write(const Rows& rows, const Fields& fields, const QString& path, const QString& campaignName,
           const TaskNotificationFactory& notices);

} // namespace recipientsexport
