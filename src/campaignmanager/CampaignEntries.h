#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CampaignIndexer;
class CampaignManager;
class IndexObject;
class Indexer;

// The account's campaigns as the screens see them: index entries to open, their names
// and creation dates, new and copied campaigns. The screens reach the index through
// these functions, never through the index's own types.
namespace CampaignEntries {

// The account's campaign index as a plain index.
std::shared_ptr<Indexer> asIndex(const std::shared_ptr<CampaignIndexer>& index);
// Every campaign of the index, the newest creation first.
QList<std::shared_ptr<IndexObject>> newestFirst(const std::shared_ptr<Indexer>& index);
QString uidOf(const std::shared_ptr<IndexObject>& entry);
// The display name; empty for an entry that is not a campaign's or has none.
QString nameOf(const std::shared_ptr<IndexObject>& entry);
// When the campaign was last changed; invalid when unknown.
QDateTime modificationOf(const std::shared_ptr<IndexObject>& entry);
// The campaign's state: 0 draft, 1 being sent, 2 finished, 3 split test under way.
qint64 stateOf(const std::shared_ptr<IndexObject>& entry);
// When the campaign's first send went out; invalid without a send or a date.
QDateTime firstSendDateOf(const std::shared_ptr<IndexObject>& entry);
// Every campaign of the index, the last changed first.
QList<std::shared_ptr<IndexObject>> lastModifiedFirst(const std::shared_ptr<Indexer>& index);
// The index's account.
QString accountOf(const std::shared_ptr<Indexer>& index);
// The display names of every campaign, lower-cased (names compare without case).
QStringList lowerCaseNames(const std::shared_ptr<Indexer>& index);

// A new empty campaign; a copy of a campaign with all its parameters or with its
// content only. Each writes the campaign's folder: call them off the main thread.
std::shared_ptr<IndexObject> create(const std::shared_ptr<Indexer>& index);
std::shared_ptr<IndexObject> copy(const std::shared_ptr<Indexer>& index, const std::shared_ptr<IndexObject>& entry,
                                  bool allParameters);

// Takes the campaign out of the index (its folder goes with it).
void remove(const std::shared_ptr<Indexer>& index, const std::shared_ptr<IndexObject>& entry);

// The campaign of the entry, loaded and held by the retainer; null when it cannot be.
std::shared_ptr<CampaignManager> loadBy(const std::shared_ptr<IndexObject>& entry, const QString& retainer);
// The retainer lets the campaign go (dropped once nobody holds it).
void releaseBy(const std::shared_ptr<IndexObject>& entry, const QString& retainer);

} // namespace CampaignEntries
