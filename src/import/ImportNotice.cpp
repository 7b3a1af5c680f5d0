/*
 * Drives one task notification through an import, from its beginning, through throttled progress,
 * to a single ending. The ended flag is shared by both forms of end, by progress and by the
 * destructor: the first ending wins and later calls do nothing.
 */
#include "ImportNotice.h"

#include "core/InterfaceNumbers.h"
#include "core/Strings.h"
#include "lists/AddressRowsImport.h"
#include "lists/ImportResultText.h"

ImportNotice::ImportNotice(const TaskNotificationFactory& notices, const QString& name, Pace pace, Entries entries)
    : m_notice(newTaskNotification(notices))
    , m_pace(pace)
    , m_entries(entries)
{
    m_notice->setName(name);
    m_notice->didBegin();
}

ImportNotice::~ImportNotice()
{
    // Covers early returns and exceptions in the importing code: a notice nobody ended is closed
    // as failed.
    if (!m_ended)
        end(false);
}

void ImportNotice::progress(qint64 done, qint64 total)
{
    // Past an estimated total the end shows the rest.
    if (m_ended || done <= 0 || done > total)
        return;
    const bool last = done == total;
    // In percent pace a row is shown when it raises the whole percentage: of 250 rows, row 3 goes
    // from 0 to 1 and is shown, row 4 stays at 1 and is not. The earlier return on done > total
    // also keeps a zero total out of this division.
    const bool shown = m_pace == Pace::Percent ? (done - 1) * 100 / total < done * 100 / total : done % 100 == 0;
    if (!last && !shown)
        return;
    m_notice->didProgress(float(double(done) / double(total)));
    m_notice->setName(Strings::text(m_entries == Entries::Contacts
                                        ? QStringLiteral("UcCampRecipients_ImportProgress")
                                        : QStringLiteral("UcBlacklistEntries_ImportEntriesProgress"))
                          .arg(InterfaceNumbers::count(done), InterfaceNumbers::count(total)));
}

void ImportNotice::end(bool success)
{
    if (m_ended)
        return;
    // Set before the notice is touched, so the destructor does not end it a second time.
    m_ended = true;
    m_notice->didProgress(1.0f);
    m_notice->isProgressEnabled(false);
    m_notice->setKind(success ? 1 : 3);
    const bool contacts = m_entries == Entries::Contacts;
    m_notice->setName(Strings::text(success ? (contacts ? QStringLiteral("UcCampRecipients_ImportFinished")
                                                        : QStringLiteral("UcBlacklistEntries_ImportEntriesFinished"))
                                            : (contacts ? QStringLiteral("UcCampRecipients_ImportFailed")
                                                        : QStringLiteral("UcBlacklistEntries_ImportEntriesFailed"))));
    m_notice->didEndSuccessfully(success);
}

void ImportNotice::end(const addressrows::Counts& counts)
{
    if (m_ended)
        return;
    // With nothing written and nothing refused, as for an empty source, the import still ends as a
    // success and the text says there was no contact. With 0 written and 4 refused it ends as
    // failed, with the summary.
    m_ended = true;
    // Lines read and none taken is no success; the counts say what became of them.
    const bool success = counts.written > 0 || counts.refused == 0;
    const QString text = counts.written == 0 && counts.refused == 0
                             ? Strings::text(QStringLiteral("UcCampRecipients_ImportNoContact"))
                             : importresult::summary(counts);
    m_notice->didProgress(1.0f);
    m_notice->isProgressEnabled(false);
    m_notice->setKind(success ? 1 : 3);
    m_notice->setName(text);
    m_notice->didEndSuccessfully(success);
}
