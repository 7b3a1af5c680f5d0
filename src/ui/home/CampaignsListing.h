#pragma once

#include "session/CampaignsBoard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// The rows of the campaigns screen's two tables: which campaigns and sends a search and
// a period keep, and in which order. Pure functions over rows read once, any thread.
namespace CampaignsListing {

// The columns of the campaigns table, by their identifiers.
enum CampaignColumn
{
    NameColumn = 0,
    SubjectColumn = 1,
    CountColumn = 2,
    CreationColumn = 3,
    ModificationColumn = 4,
    SentColumn = 5,
    StateColumn = 6,
    CampaignActionsColumn = 7,
    CampaignColumnCount = 8
};

// The columns of the send history, by their identifiers (column 0 does not exist).
enum SendColumn
{
    SendDateColumn = 1,
    KindColumn = 2,
    CreditsColumn = 3,
    SendNameColumn = 4,
    RecipientsColumn = 5,
    SendStateColumn = 6,
    SendActionsColumn = 7
};

struct Sort
{
    int column = CreationColumn;
    bool ascending = false;
};

// Whether a column sorts (the actions column does not).
bool sortsCampaigns(int column);
bool sortsSends(int column);

// The campaigns whose name holds the search (case ignored; an entry without a name never
// matches a search) created from the start through the end's day at 23:59:59 (in
// `zone`); an invalid bound does not bound. Sorted by `sort`: names and subjects by
// their plain (case-sensitive) text, missing values first in ascending order.
QList<CampaignRow> campaigns(const QList<CampaignRow>& all, const QString& search, const QDateTime& start,
                             const QDateTime& end, const Sort& sort, const QTimeZone& zone);
// The sends of a known state whose campaign name or identifier holds the search, sent
// (scheduled date, else creation) from start to end as given.
QList<SendRow> sends(const QList<SendRow>& all, const QString& search, const QDateTime& start, const QDateTime& end,
                     const Sort& sort);

void sortCampaigns(QList<CampaignRow>& rows, const Sort& sort);
void sortSends(QList<SendRow>& rows, const Sort& sort);

// The earliest creation of the campaigns, sent date of the sends; invalid for none.
QDateTime firstCreation(const QList<CampaignRow>& all);
QDateTime firstSent(const QList<SendRow>& all);

} // namespace CampaignsListing
