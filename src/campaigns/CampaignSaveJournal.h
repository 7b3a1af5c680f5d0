#pragma once

#include "core/Error.h"

#include <QByteArray>
#include <QString>

class BaseRepository;

// Makes a campaign save one state although its rows live in Campaign.db and its
// metadata in ".metadata". The save numbers itself in the database (the file's
// user_version), in the transaction of its rows, and writes its metadata beside the old
// one as ".metadata.saving-<number>" before the commit; once committed, that file is
// renamed over ".metadata". A process that stops in between leaves the journal behind,
// and settle() puts it in place when the database holds its number (the rows were
// committed) or drops it when it does not: the campaign is then the last save or the one
// before, never the rows of one with the metadata of the other.
//
// A journal is locked (flock) by its writer from its first byte until it is in place
// or dropped, so that a journal being written is never taken for one a dead save left.
class CampaignSaveJournal
{
public:
    // For the campaign whose folder holds Campaign.db and ".metadata".
    explicit CampaignSaveJournal(QString folder);
    // Drops a journal neither completed nor discarded.
    ~CampaignSaveJournal();
    CampaignSaveJournal(const CampaignSaveJournal&) = delete;
    CampaignSaveJournal& operator=(const CampaignSaveJournal&) = delete;

    // Inside the save's transaction on `repository` (the campaign's database): takes
    // the next number for the save and writes the metadata's text, synced, as the
    // journal. False (and `error`) when either failed; the transaction must then be
    // rolled back.
    bool write(BaseRepository& repository, const QByteArray& metadataText, Error* error);
    // Once the transaction committed: the journal becomes ".metadata". On a failure it
    // stays, and the next settle() puts it in place.
    bool complete(Error* error);
    // Once the transaction was rolled back: the journal goes.
    void discard();

    // Completes or undoes what a save that stopped left in the campaign folder; a
    // journal still being written, or one whose database cannot be read, is left as it
    // is. Cheap when there is none: one listing of the folder.
    static void settle(const QString& folder);

    static QString journalPrefix() { return QStringLiteral(".metadata.saving-"); }
    static QString databaseFileName();

private:
    void close();

    QString m_folder;
    QString m_journal;
    int m_fd = -1;
};
