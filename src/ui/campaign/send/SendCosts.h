#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct Login;

// What the test-and-send page computes before a send: the credits a message costs, the
// totals the send and the test need, and the checks that decide whether they may go.
// Pure functions of the campaign's figures, tested apart from the page.
namespace SendCosts {

// The campaign's figures the costs depend on.
struct Inputs
{
    quint64 count = 0;
    // Never sent (0) or sent before: then only the added recipients are charged.
    qint64 state = 0;
    quint64 addedRecipients = 0;
    qint64 splitKind = 0;
    std::optional<qint64> splitPercent;
    quint64 sizeA = 0;
    quint64 sizeB = 0;
};

// The panel's figures. `costByEmail2` and `costForSend2` are 0 without a split, so a
// campaign that lost its split on message keeps no old second total.
struct Figures
{
    quint64 costByEmail = 0;
    quint64 costByEmail2 = 0;
    quint64 costForSend = 0;
    quint64 costForSend2 = 0;
    // The cost of every recipient, shown as the total.
    quint64 totalCost = 0;
    quint64 group = 0;
    quint64 remaining = 0;
    // A split on message whose two messages differ in size, and in cost.
    bool sizesDiffer = false;
    bool costsDiffer = false;
};

Figures compute(const Inputs& inputs);

// "2 credits", "1 credit", "0 credit" in the interface's language.
QString creditsText(quint64 count);

// Whether the account holder's details are complete enough to send.
bool accountContactComplete(const Login& login);

// The signed balance against the totals: a negative balance never passes.
bool creditsSuffice(qint64 credits, quint64 costForSend, quint64 costForSend2);
// A test sends each message of a split to each address.
quint64 testCost(quint64 addresses, quint64 costByEmail, quint64 costByEmail2);

// The merge-tag warning's caption for the tags that name no field.
QString unknownTagsCaption(const QStringList& tags);

// Seconds from now to the requested date: 0 without one, and a date within the last
// minute counts as now. Below 0 the date is too far in the past to send.
qint64 secondsBeforeSend(const std::optional<QDateTime>& requested, const QDateTime& now);

} // namespace SendCosts
