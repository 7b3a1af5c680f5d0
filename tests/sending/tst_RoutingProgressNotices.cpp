/*
 * Checks what the task area is told as the records of a send come in. The table test gives a
 * manager a folder and a factory for notifications, then stores the records of one send one after
 * the other; the manager asks the factory for a notice when it wants one and drives it, and a
 * recording notification writes the calls into a Told that the test keeps. The French test calls
 * the caption functions directly, without a manager. Captions depend on the language set through
 * Strings, so each test sets it before any caption is made.
 */
#include "core/Strings.h"
#include "core/TaskNotification.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressNotices.h"
#include "sending/RoutingProgressSend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// What the task area was told by one notice.
struct Told
{
    // Every caption in the order it was set, so a needless repeat would show up as an extra entry.
    QStringList names;
    QList<float> progress;
    // Counted rather than flagged, so that a notice begun twice is noticed.
    int begun = 0;
    int kind = 0;
    // Empty means not ended, which has to stay distinct from false, an end without success.
    std::optional<bool> ended;
    // Starts as true, so the later check for false passes only if the manager really called
    // setAwaited(false).
    bool awaited = true;
};

// Writes into a Told it does not own. The manager may drop the notice at any time, while the
// record has to stay readable, so the test owns the Told and it must outlive the notice.
class RecordedNotice : public TaskNotification
{
public:
    explicit RecordedNotice(Told& told)
        : m_told(told)
    {
    }
    void setName(const QString& name) override { m_told.names.append(name); }
    void didBegin() override { ++m_told.begun; }
    void didProgress(float progress) override { m_told.progress.append(progress); }
    void didEndSuccessfully(bool success) override { m_told.ended = success; }
    void isProgressEnabled(bool) override {}
    void setKind(int kind) override { m_told.kind = kind; }
    void setAwaited(bool awaited) override { m_told.awaited = awaited; }

private:
    Told& m_told;
};

// One record as the service might give it. An empty progress or reader count means no figure was
// given, which is not the same as zero.
struct Answer
{
    const char* state;
    // A fraction from 0 to 1. Together with the readers it gives the count in the caption: 0.45 of
    // 1200 is 540.
    std::optional<double> progress;
    std::optional<qint64> readers;
};

} // namespace

// The sends the service works on show in the task area as they go out, counting the
// readers reached, and end saying how; what is not going out shows nothing.
TEST(RoutingProgressNotices, ASendGoingOutCountsItsReadersAndEndsSayingHow)
{
    // The expected captions are English, with a comma in 1,200, so the language must be set before
    // the first record is stored.
    Strings::setLanguage(QStringLiteral("en"));
    const struct Case
    {
        const char* what;
        qint64 kind;
        QList<Answer> answers; // the records stored one after the other
        QStringList names; // every caption of the one notice; empty: no notice
        QList<float> progress;
        std::optional<bool> ended;
        int barKind = 0; // the colour of the bar
    } cases[] = {
        {"a send handed over, queued, half out, sent",
         1,
         {{"RECEIVED", {}, {}}, {"QUEUE", 0.0, 1200}, {"ROUTING", 0.45, 1200}, {"FINISH", 1.0, 1200}},
         {"Sending “Spring offer”: 0 of 1,200 readers", "Sending “Spring offer”: 540 of 1,200 readers",
          "The campaign “Spring offer” was sent to 1,200 readers."},
         {0.0f, 0.45f, 1.0f},
         true,
         1},
        {"a split message before the service counted it",
         3,
         {{"RESERVED", {}, {}}, {"FINISH", 1.0, 1}},
         {"Sending the campaign “Spring offer”…", "The campaign “Spring offer” was sent to 1 reader."},
         {0.0f, 1.0f},
         true,
         1},
        {"sent between two answers",
         1,
         {{"RECEIVED", {}, {}}, {"FINISH", 1.0, 30}},
         {"The campaign “Spring offer” was sent to 30 readers."},
         {1.0f},
         true,
         1},
        {"refused by the moderation",
         1,
         {{"IN_MODERATION", {}, 80}, {"REFUSED_BY_MODERATION", {}, 80}},
         {"Sending “Spring offer”: 0 of 80 readers",
          "The send of the campaign “Spring offer” did not go through; the send history says why."},
         {0.0f},
         false,
         3},
        {"an end told twice ends once",
         1,
         {{"ROUTING", 0.5, 10}, {"FINISH", 1.0, 10}, {"FINISH", 1.0, 10}},
         {"Sending “Spring offer”: 5 of 10 readers", "The campaign “Spring offer” was sent to 10 readers."},
         {0.5f, 1.0f},
         true,
         1},
        {"still going out", 1, {{"ROUTING", 0.25, 4}}, {"Sending “Spring offer”: 1 of 4 readers"}, {0.25f}, {}, 1},
        // A split test's rest waits as received until its winner is known.
        {"a rest waiting for its winner", 1, {{"RECEIVED", {}, {}}, {"RECEIVED", {}, 9603}}, {}, {}, {}},
        {"a send of earlier sessions, already sent", 1, {{"FINISH", 1.0, 10}}, {}, {}, {}},
        {"a test", 0, {{"ROUTING", 0.5, 2}, {"FINISH", 1.0, 2}}, {}, {}, {}},
        {"a preview", 2, {{"ROUTING", 0.5, 2}, {"FINISH", 1.0, 2}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps the records of one case from being found by the next.
        // Folder and notices are declared before the manager and so are destroyed after it.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QList<std::shared_ptr<Told>> notices;
        RoutingProgressManager::Account account;
        account.folder = folder.path();
        // Each call adds one Told, so the length of the list is the number of notices the manager
        // asked for.
        account.taskNotifications = [&notices]() -> std::shared_ptr<TaskNotification> {
            notices.append(std::make_shared<Told>());
            // The list holds pointers, so the reference stays valid when the list grows.
            return std::make_shared<RecordedNotice>(*notices.last());
        };
        auto manager = std::make_shared<RoutingProgressManager>(account);
        // Every record has the same uid and replaces the one before, so the manager sees one send
        // changing. For kind 1 a RECEIVED record opens no notice; if FINISH comes next, the notice
        // is opened and ended by that single record, with one caption and progress 1.
        for (const Answer& answer : c.answers) {
            RoutingProgressSend send;
            send.uid = QStringLiteral("send-1");
            send.campaignId = QStringLiteral("c1");
            send.displayName = QStringLiteral("Spring offer");
            send.sendState = QString::fromLatin1(answer.state);
            send.progress = answer.progress;
            send.originalRecipientsCount = answer.readers;
            send.kind = c.kind;
            manager->setObject(send, send.uid);
        }
        // For these cases the factory must not be called at all; a notice that was made and left
        // blank would fail too.
        if (c.names.isEmpty()) {
            EXPECT_TRUE(notices.isEmpty());
            continue;
        }
        ASSERT_EQ(notices.size(), 1);
        const Told& told = *notices.first();
        EXPECT_EQ(told.names, c.names);
        EXPECT_EQ(told.progress, c.progress);
        EXPECT_EQ(told.begun, 1);
        EXPECT_EQ(told.ended, c.ended);
        EXPECT_EQ(told.kind, c.barKind);
        // The send goes on on the service: signing out does not wait for it.
        EXPECT_FALSE(told.awaited);
        if (!c.ended) {
            // Still going out as the account is left: the notice leaves the task area.
            manager.reset();
            // The list still owns the record after the manager is gone. The end was empty until
            // then, so it must have been told while the manager was being destroyed.
            EXPECT_EQ(told.ended, true);
        }
    }
}

// 0.25 of 1200 is 300 readers, and French groups thousands with a no-break space (U+00A0), which
// an ordinary space would not match.
TEST(RoutingProgressNotices, CaptionsInFrench)
{
    Strings::setLanguage(QStringLiteral("fr"));
    RoutingProgressSend send;
    send.campaignId = QStringLiteral("c1");
    send.displayName = QStringLiteral("Offre de printemps");
    send.sendState = QStringLiteral("ROUTING");
    send.progress = 0.25;
    send.originalRecipientsCount = 1200;
    EXPECT_EQ(RoutingProgressNotices::runningCaption(send), QStringLiteral("Envoi de « Offre de printemps » : 300 sur "
                                                                           "1\u00A0200 lecteurs"));
    send.sendState = QStringLiteral("FINISH");
    // unused
    EXPECT_EQ(RoutingProgressNotices::endedCaption(send),
              QStringLiteral("La campagne « Offre de printemps » a été envoyée à 1\u00A0200 lecteurs."));
    send.sendState = QStringLiteral("USER_ABORTED");
    EXPECT_EQ(RoutingProgressNotices::endedCaption(send),
              QStringLiteral("L'envoi de la campagne « Offre de printemps » n'a pas abouti ; l'historique des "
                             "envois dit pourquoi."));
    // Later tests in the same process may expect English. The checks above do not stop the test
    // when they fail, so this line is reached either way.
    Strings::setLanguage(QStringLiteral("en"));
}
