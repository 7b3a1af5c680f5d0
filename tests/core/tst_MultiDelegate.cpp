#include "core/MultiDelegate.h"

#include "LogCapture.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class Listener
{
public:
    virtual ~Listener() = default;
    virtual void changed(const QString&) {}
    virtual int priority() { return 0; }
};

// Appends "<name>:<text>" to a shared journal for every message it receives.
class Recorder : public Listener
{
public:
    Recorder(QString name, QStringList* journal, int priority = 0)
        : m_name(std::move(name))
        , m_journal(journal)
        , m_priority(priority)
    {
    }

    void changed(const QString& text) override { m_journal->append(m_name + QLatin1Char(':') + text); }
    int priority() override { return m_priority; }

    // Equality by name, to show that the list goes by identity.
    friend bool operator==(const Recorder& a, const Recorder& b) { return a.m_name == b.m_name; }

private:
    QString m_name;
    QStringList* m_journal;
    int m_priority;
};

class ObjectRecorder : public QObject, public Listener
{
public:
    ObjectRecorder(QString name, QStringList* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    void changed(const QString& text) override { m_journal->append(m_name + QLatin1Char(':') + text); }

private:
    QString m_name;
    QStringList* m_journal;
};

class MultiDelegateTest : public ::testing::Test
{
protected:
    std::shared_ptr<Recorder> make(const QString& name, int priority = 0)
    {
        return std::make_shared<Recorder>(name, &journal, priority);
    }
    QStringList deliver(const QString& text = QStringLiteral("x"))
    {
        journal.clear();
        list.send(&Listener::changed, text);
        return journal;
    }

    QStringList journal;
    MultiDelegate<Listener> list;
};

} // namespace

TEST_F(MultiDelegateTest, DeliversToEveryObserverInListOrder)
{
    auto a = make("a"), b = make("b"), c = make("c");
    list.addDelegate(a);
    list.addDelegate(b);
    list.addDelegate(c);
    EXPECT_EQ(deliver("hello"), QStringList({"a:hello", "b:hello", "c:hello"}));
}

TEST_F(MultiDelegateTest, StartsFromTheGivenObserversInOrder)
{
    auto a = make("a"), b = make("b");
    MultiDelegate<Listener> initial({b, a});
    initial.send(&Listener::changed, QStringLiteral("x"));
    EXPECT_EQ(journal, QStringList({"b:x", "a:x"}));
}

TEST_F(MultiDelegateTest, DeliversOnTheSendersThread)
{
    struct ThreadProbe : Listener
    {
        std::thread::id seen;
        void changed(const QString&) override { seen = std::this_thread::get_id(); }
    };
    auto probe = std::make_shared<ThreadProbe>();
    list.addDelegate(probe);
    std::thread::id sender;
    std::thread worker([&] {
        sender = std::this_thread::get_id();
        list.send(&Listener::changed, QStringLiteral("x"));
    });
    worker.join();
    EXPECT_EQ(probe->seen, sender);
}

TEST_F(MultiDelegateTest, DoesNotKeepObserversAlive)
{
    auto a = make("a");
    std::weak_ptr<Recorder> weak = a;
    list.addDelegate(a);
    a.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(list.hasLiveObservers());
}

TEST_F(MultiDelegateTest, SkipsAndDropsObserversThatAreGone)
{
    auto a = make("a"), b = make("b"), c = make("c");
    list.addDelegate(a);
    list.addDelegate(b);
    list.addDelegate(c);
    b.reset();

    const auto before = list.delegates();
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before[1], nullptr);

    EXPECT_EQ(deliver(), QStringList({"a:x", "c:x"}));
    const auto after = list.delegates();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].get(), a.get());
    EXPECT_EQ(after[1].get(), c.get());
}

TEST_F(MultiDelegateTest, CompactKeepsTheOrderOfTheLiving)
{
    auto a = make("a"), b = make("b"), c = make("c"), d = make("d");
    for (const auto& r : {a, b, c, d})
        list.addDelegate(r);
    a.reset();
    c.reset();
    list.compact();
    const auto left = list.delegates();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].get(), b.get());
    EXPECT_EQ(left[1].get(), d.get());
}

TEST_F(MultiDelegateTest, SilentListWhoseObserversAreGoneDropsMessages)
{
    const LogCapture log;
    auto a = make("a");
    list.setSilentWhenEmpty(true);
    list.addDelegate(a);
    a.reset();

    EXPECT_FALSE(list.hasLiveObservers());
    EXPECT_FALSE(list.send(&Listener::changed, QStringLiteral("x")));
    EXPECT_EQ(list.send(&Listener::priority), std::nullopt);
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(list.delegates().isEmpty());
    EXPECT_TRUE(log.messages(QVLog::Error).filter("MultiDelegate").isEmpty());
}

TEST_F(MultiDelegateTest, MessageWithoutObserversIsReportedUndelivered)
{
    const LogCapture log;
    EXPECT_FALSE(list.silentWhenEmpty());
    EXPECT_FALSE(list.send(&Listener::changed, QStringLiteral("x")));
    EXPECT_EQ(log.messages(QVLog::Error).filter("MultiDelegate").size(), 1);
    EXPECT_FALSE(list.hasLiveObservers());
    list.addDelegate(make("gone"));
    EXPECT_FALSE(list.hasLiveObservers());
}

TEST_F(MultiDelegateTest, ResultIsTheLastObserversOne)
{
    auto a = make("a", 1), b = make("b", 2), gone = make("gone", 3);
    list.addDelegate(a);
    list.addDelegate(b);
    list.addDelegate(gone);
    gone.reset();
    EXPECT_EQ(list.send(&Listener::priority), 2);
}

TEST_F(MultiDelegateTest, ObserverAddedTwiceReceivesTwiceAndRemoveTakesOneEntry)
{
    auto a = make("a"), b = make("b");
    list.addDelegate(a);
    list.addDelegate(b);
    list.addDelegate(a);
    EXPECT_EQ(deliver(), QStringList({"a:x", "b:x", "a:x"}));

    list.removeDelegate(a.get());
    EXPECT_EQ(deliver(), QStringList({"b:x", "a:x"}));
    EXPECT_EQ(list.indexOfDelegate(a.get()), 1u);
}

TEST_F(MultiDelegateTest, IndexGoesByIdentityNotEquality)
{
    auto a = make("same"), twin = make("same");
    ASSERT_TRUE(*a == *twin);
    list.addDelegate(a);
    EXPECT_EQ(list.indexOfDelegate(a.get()), 0u);
    EXPECT_EQ(list.indexOfDelegate(twin.get()), MultiDelegate<Listener>::NotFound);
    EXPECT_EQ(list.indexOfDelegate(nullptr), MultiDelegate<Listener>::NotFound);
    EXPECT_EQ(MultiDelegate<Listener>::NotFound, static_cast<std::size_t>(INT64_MAX));

    list.removeDelegate(twin.get());
    EXPECT_EQ(deliver(), QStringList({"same:x"}));
}

TEST_F(MultiDelegateTest, InsertsBeforeAndAfterAReference)
{
    struct Case
    {
        const char* name;
        bool before;
        bool referencePresent;
        QStringList expected;
    };
    const Case cases[] = {
        {"before present", true, true, {"a:x", "new:x", "b:x"}},
        {"before absent appends", true, false, {"a:x", "b:x", "new:x"}},
        {"after present", false, true, {"a:x", "b:x", "new:x"}},
        {"after absent goes first", false, false, {"new:x", "a:x", "b:x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.removeAllDelegates();
        auto a = make("a"), b = make("b"), added = make("new"), stranger = make("stranger");
        list.addDelegate(a);
        list.addDelegate(b);
        const Listener* reference = c.referencePresent ? b.get() : stranger.get();
        if (c.before)
            list.addDelegateBeforeDelegate(added, reference);
        else
            list.addDelegateAfterDelegate(added, reference);
        EXPECT_EQ(deliver(), c.expected);
    }
}

TEST_F(MultiDelegateTest, RemoveAllEmptiesTheList)
{
    auto a = make("a"), b = make("b");
    list.addDelegate(a);
    list.addDelegate(b);
    list.removeAllDelegates();
    EXPECT_TRUE(list.delegates().isEmpty());
    EXPECT_TRUE(deliver().isEmpty());
}

TEST_F(MultiDelegateTest, NullObserversAreNotAdded)
{
    list.addDelegate(std::shared_ptr<Recorder>());
    EXPECT_TRUE(list.delegates().isEmpty());
}

TEST_F(MultiDelegateTest, QObjectObserversAreDroppedWhenDeleted)
{
    auto* object = new ObjectRecorder("object", &journal);
    auto a = make("a");
    list.addDelegate(object);
    list.addDelegate(a);
    EXPECT_EQ(list.indexOfDelegate(object), 0u);
    EXPECT_EQ(deliver(), QStringList({"object:x", "a:x"}));

    delete object;
    EXPECT_EQ(deliver(), QStringList({"a:x"}));
    EXPECT_EQ(list.delegates().size(), 1);
}

TEST_F(MultiDelegateTest, ObserverStaysAliveDuringItsOwnCall)
{
    // The observer drops the last outside reference to itself while handling the
    // message, then uses itself again.
    struct SelfDropping : Listener
    {
        std::shared_ptr<SelfDropping>* owner = nullptr;
        std::weak_ptr<SelfDropping> self;
        bool* aliveAfterDrop = nullptr;
        void changed(const QString&) override
        {
            owner->reset();
            *aliveAfterDrop = !self.expired();
        }
    };
    bool aliveAfterDrop = false;
    auto observer = std::make_shared<SelfDropping>();
    observer->owner = &observer;
    observer->self = observer;
    observer->aliveAfterDrop = &aliveAfterDrop;
    std::weak_ptr<SelfDropping> weak = observer;
    list.addDelegate(observer);

    list.send(&Listener::changed, QStringLiteral("x"));
    EXPECT_TRUE(aliveAfterDrop);
    EXPECT_TRUE(weak.expired());
}

TEST_F(MultiDelegateTest, ObserversMayChangeTheListDuringDelivery)
{
    // "a" removes itself and adds "late"; this delivery still goes to the list as it
    // was, the next one sees the change.
    struct Mutating : Listener
    {
        MultiDelegate<Listener>* list = nullptr;
        std::shared_ptr<Recorder> late;
        QStringList* journal = nullptr;
        void changed(const QString& text) override
        {
            journal->append(QStringLiteral("a:") + text);
            list->removeDelegate(this);
            list->addDelegate(late);
        }
    };
    auto a = std::make_shared<Mutating>();
    a->list = &list;
    a->late = make("late");
    a->journal = &journal;
    auto b = make("b");
    list.addDelegate(a);
    list.addDelegate(b);

    EXPECT_EQ(deliver("1"), QStringList({"a:1", "b:1"}));
    EXPECT_EQ(deliver("2"), QStringList({"b:2", "late:2"}));
}

TEST_F(MultiDelegateTest, ObserverDestroyedByAnEarlierOneIsSkipped)
{
    struct Destroyer : Listener
    {
        std::shared_ptr<Recorder>* victim = nullptr;
        void changed(const QString&) override { victim->reset(); }
    };
    auto victim = make("victim");
    auto destroyer = std::make_shared<Destroyer>();
    destroyer->victim = &victim;
    list.addDelegate(destroyer);
    list.addDelegate(victim);
    EXPECT_TRUE(deliver().isEmpty());
}
