/*
 * Checks how campaign index entries are written to JSON and read back, and when an entry counts as
 * sent. Entries are built in memory, turned into JSON and read again, so key names, omitted nulls
 * and date precision are compared on both sides. A read that fails must leave the index unchanged.
 * The last test runs a table of send lists through the sent rule, then repeats one case after a
 * JSON round trip.
 */
#include "core/DateManager.h"
#include "core/Error.h"
#include "storage/CampaignIndex.h"

#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Sets three fields and leaves the others at their defaults; a test fills in more where it needs
// them.
SendIndexObject send(const QString& uid, std::optional<qint64> state, const QDateTime& sentDate)
{
    SendIndexObject s;
    s.uid = uid;
    s.state = state;
    s.sentDate = sentDate;
    return s;
}

std::shared_ptr<CampaignIndexObject> withSends(const QList<SendIndexObject>& sends)
{
    auto entry = std::make_shared<CampaignIndexObject>();
    entry->setSends(sends);
    return entry;
}

} // namespace

TEST(CampaignIndex, AnEntryIsWrittenWithItsKeysAndWithoutItsNulls)
{
    auto entry = std::make_shared<CampaignIndexObject>();
    entry->setUid(QStringLiteral("c1"));
    entry->setAccountID(QStringLiteral("acc1"));
    // The 750 ms are there to be lost: the JSON holds whole seconds, so the value reads back as
    // exactly 10:00:00.
    entry->setLastUpdate(utc(2024, 5, 1, 10, 0, 0).addMSecs(750));
    entry->setState(2);
    entry->setDisplayName(QStringLiteral("Spring sale"));
    entry->setCount(120);
    // Comes out as trigger 1, a delay with value 4 and type 0, and kind 2. The 0 must still be
    // written, since zero is a value and not a null.
    entry->setSplit(SplitIndexObject{1, SplitDelayIndexObject{4, 0}, 2});
    SendIndexObject routed = send(QStringLiteral("s1"), -106, utc(2024, 5, 2, 8));
    routed.routingID = QStringLiteral("r-9");
    routed.kind = 1;
    routed.credits = 120;
    routed.recipientsCount = 118;
    // The second send has an invalid date, so its JSON object must have no sentDate key.
    entry->setSends(QList<SendIndexObject>{routed, send(QStringLiteral("s2"), -101, QDateTime())});

    CampaignIndex index;
    index.setObject(entry, QStringLiteral("c1"));
    // Going through text and parsing it again tests what a file would hold, not just the objects
    // in memory.
    const QByteArray json = QJsonDocument(index.toJsonObject()).toJson(QJsonDocument::Compact);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.keys(), QStringList{"objects"}); // the index's own date is never set
    const QJsonObject written = object.value("objects").toObject().value("c1").toObject();
    // QJsonObject::keys() returns sorted keys, so the order of writing does not matter here.
    // creationDate was not set and must be absent.
    EXPECT_EQ(written.keys(),
              (QStringList{"accountID", "count", "displayName", "lastUpdate", "sends", "split", "state", "uid"}));
    EXPECT_EQ(written.value("lastUpdate").toString(), "2024-05-01T10:00:00Z");
    EXPECT_EQ(written.value("split").toObject(),
              (QJsonObject{{"trigger", 1}, {"delay", QJsonObject{{"value", 4}, {"type", 0}}}, {"kind", 2}}));
    const QJsonArray sends = written.value("sends").toArray();
    EXPECT_EQ(sends.at(0).toObject(), (QJsonObject{{"uid", "s1"},
                                                   {"routingID", "r-9"},
                                                   {"state", -106},
                                                   {"kind", 1},
                                                   {"credits", 120},
                                                   {"recipientsCount", 118},
                                                   {"sentDate", "2024-05-02T08:00:00Z"}}));
    EXPECT_EQ(sends.at(1).toObject(), (QJsonObject{{"uid", "s2"}, {"state", -101}}));

    CampaignIndex read;
    Error error;
    ASSERT_TRUE(read.readJsonObject(object, &error)) << error.description().toStdString();
    auto back = std::dynamic_pointer_cast<CampaignIndexObject>(read.objectForKey(QStringLiteral("c1")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->split(), entry->split());
    EXPECT_EQ(back->sends(), entry->sends());
    EXPECT_EQ(back->lastUpdate(), utc(2024, 5, 1, 10, 0, 0));
    EXPECT_FALSE(back->creationDate().isValid());
}

TEST(CampaignIndex, AnUnreadableEntryLeavesTheIndexAsItWas)
{
    CampaignIndex index;
    auto kept = std::make_shared<CampaignIndexObject>();
    kept->setUid(QStringLiteral("kept"));
    index.setObject(kept, QStringLiteral("kept"));
    // Entry a is valid and b lacks its uid. The failure at b must not leave a behind in the index,
    // nor drop the entry that was there before.
    const QJsonObject broken =
        QJsonDocument::fromJson(R"({"objects":{"a":{"uid":"a","accountID":"x"},"b":{"accountID":"x"}}})").object();
    Error error;
    EXPECT_FALSE(index.readJsonObject(broken, &error));
    EXPECT_TRUE(error.description().contains(u"uid"));
    EXPECT_EQ(index.allKeys(), QStringList{"kept"});
}

TEST(CampaignIndex, ASendCountsAsSentOnceFinishedWithARealDate)
{
    const QDateTime minimum = DateManager::minDateValue();
    const QDateTime sent = utc(2024, 5, 2);
    // The rule behind the expected values: one send with state -106 is enough, unless its date is
    // the minimum date. A missing date does not count against it, but a missing state does.
    const struct
    {
        const char* name;
        std::optional<QList<SendIndexObject>> sends;
        bool expected;
    } cases[] = {
        {"no sends", std::nullopt, false},
        {"empty sends", QList<SendIndexObject>{}, false},
        {"finished with the minimum date", QList<SendIndexObject>{send("a", -106, minimum)}, false},
        {"minimum dates whatever the state", QList<SendIndexObject>{send("a", -104, minimum), send("b", 1, minimum)},
         false},
        {"dated but not finished", QList<SendIndexObject>{send("a", -104, sent)}, false},
        {"finished with no date", QList<SendIndexObject>{send("a", -106, QDateTime())}, true},
        {"one finished among others", QList<SendIndexObject>{send("a", -101, minimum), send("b", -106, sent)}, true},
        {"no state", QList<SendIndexObject>{send("a", std::nullopt, sent)}, false},
    };
    for (const auto& c : cases) {
        auto entry = std::make_shared<CampaignIndexObject>();
        entry->setSends(c.sends);
        EXPECT_EQ(entry->isOneOrMoreSentSend(), c.expected) << c.name;
    }
    // The minimum date survives the file: a finished send read back still counts as unsent.
    const QJsonObject written = send("a", -106, minimum).toJsonObject();
    const std::optional<SendIndexObject> read = SendIndexObject::fromJsonObject(written, nullptr);
    ASSERT_TRUE(read);
    EXPECT_FALSE(withSends({*read})->isOneOrMoreSentSend());
}
