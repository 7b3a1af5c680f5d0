#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class Domain;

// The notices of the sending domains bought through the account that end within the
// next 15 days or ended within the last 30: one each, in the account's order. Nothing
// is remembered, so they come back at every sign-in while the condition holds.
namespace DomainExpiration {

inline constexpr int DaysBefore = 15;
inline constexpr int DaysAfter = 30;

struct Notice
{
    QString domain;
    QDateTime expiration;
    // Whole days from now to the end, truncated toward zero: negative once it passed.
    qint64 days = 0;
    // The domain is still valid (its validity code is 1).
    bool valid = false;
};

// Whole days from `now` to `date`, truncated toward zero.
qint64 relativeDays(const QDateTime& date, const QDateTime& now);
// A domain without an end date, or not bought through the account, has none.
QList<Notice> notices(const QList<std::shared_ptr<Domain>>& domains, const QDateTime& now);

} // namespace DomainExpiration
