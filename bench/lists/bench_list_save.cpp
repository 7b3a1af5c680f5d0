// The save of a left list and the copy of a list into a campaign, each set against a
// plain prepared-statement loop writing the same rows into the same schema:
//
//   bench_list_save --benchmark_filter='PlainContactLoop|ListSave|ListToCampaign'
//   /usr/bin/time -v bench_list_save --benchmark_filter=ListSave   (peak memory)
//
// 1,000,000 contacts with 3 fields; the save counts 5 saved filters on them first.
#include "GeneratedContacts.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Strings.h"
#include "import/ImportRecipientsImportList.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListSaveQueue.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

namespace {

// The metadata, the repositories and the save queue all receive this one account ID, so a list
// made in one step is opened under the same account in the next.
const QString kAccount = QStringLiteral("bench");

// Redirects HOME to a temporary directory for as long as the object lives. It has to be
// constructed before the first list or repository of an iteration, since their data folders follow
// HOME, and QTemporaryDir deletes the directory when it is destroyed.
struct DataRoot
{
    QTemporaryDir home;
    DataRoot()
    {
        qputenv("HOME", home.path().toUtf8());
        // Qt prefers XDG_CONFIG_HOME to HOME for configuration paths, so a value inherited from
        // the shell would lead outside the temporary directory.
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// One contact's values, as the generated rows hold them.
QString value(const char* format, qint64 a, qint64 b = 0)
{
    // The result must fit in 63 characters, because snprintf returns the untruncated length and
    // that length is used for the conversion. Two 64-bit numbers with a dash need at most 41. A
    // format with a single %lld ignores b: value("%lld-%lld", 7, 2) gives "7-2", value("id%lld",
    // 7) gives "id7".
    char buffer[64];
    const int length =
        std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(a), static_cast<long long>(b));
    return QString::fromLatin1(buffer, length);
}

// The yardstick: one prepared INSERT OR REPLACE run for every row, in one transaction,
// on a list database made by the repository (the same schema, indexes and journal).
void PlainContactLoop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        auto list = ListMetadata::createWithAccountID(kAccount);
        QString path;
        QStringList ids;
        {
            // The inner scope destroys the repository before the raw connection opens the same
            // database; only the path and the field IDs outlive it.
            ListRepository repository(list->getID(), kAccount);
            ids = addContactFields(repository, 3);
            path = repository.databasePath();
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // The field columns are named by IDs that exist only at run time, hence the placeholders.
        // Index is an SQL keyword and must stay quoted.
        const QByteArray sql =
            QStringLiteral("INSERT OR REPLACE INTO Contact (ID, \"Index\", State, LocalPart, Domain, "
                           "\"%1\", \"%2\", \"%3\") VALUES (?,?,?,?,?,?,?,?)")
                .arg(ids.at(0), ids.at(1), ids.at(2))
                .toUtf8();
        state.ResumeTiming();
        // Without an explicit transaction each INSERT would commit by itself, and the loop would
        // measure commits rather than row writes.
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
        for (qint64 i = 0; i < state.range(0); ++i) {
            // Contact 1234 becomes "id1234", "user1234", "d234.example", "1234-0", "1234-1" and
            // "1234-2"; the domains repeat after 1000 contacts.
            const QByteArray values[] = {value("id%lld", i).toUtf8(),
                                         value("user%lld", i).toUtf8(),
                                         value("d%lld.example", i % 1000).toUtf8(),
                                         value("%lld-%lld", i, 0).toUtf8(),
                                         value("%lld-%lld", i, 1).toUtf8(),
                                         value("%lld-%lld", i, 2).toUtf8()};
            // SQLITE_TRANSIENT makes SQLite copy the text at once, so the binding does not depend
            // on the byte arrays, which die at the end of each pass.
            sqlite3_bind_text(statement, 1, values[0].constData(), int(values[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, i);
            sqlite3_bind_int64(statement, 3, 0);
            // Parameters 1 to 3 are ID, Index and State, so values[1] (local part) goes to
            // parameter 4 and values[5] (third field) to parameter 8.
            for (int k = 1; k < 6; ++k)
                sqlite3_bind_text(statement, k + 3, values[k].constData(), int(values[k].size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("a row failed");
            // A stepped statement must be reset before it takes new values. Old bindings survive
            // the reset, but all eight are overwritten for the next row.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The COMMIT is inside the measured time, the closing of the connection is not.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A list left with every contact new: what the save thread reads.
struct LeftList : ListSaveSource
{
    std::shared_ptr<ListMetadata> metadata;
    std::shared_ptr<ListRepository> repository;
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    // Filled completely before the source is handed to the queue; nothing here changes it
    // afterwards.
    QList<std::shared_ptr<ListContactEntity>> contacts;

    std::shared_ptr<ListMetadata> listMetadata() const override { return metadata; }
    bool isLock() const override { return false; }
    // Returning the QList shares its storage instead of copying a million pointers, and the
    // entities themselves stay the same objects. The second part of the data is left empty.
    ListSaveData contactsDataToSave() override { return {contacts, {}}; }
    std::shared_ptr<ListRepository> reqList() const override { return repository; }
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() const override { return fields; }
    // Counts the contacts held in memory; the database has none of them until the save has written
    // them.
    qint64 countContacts() const override { return contacts.size(); }
};

// Five saved filters of one to three criteria on the address and the fields.
void addFilters(ListRepository& repository, const QStringList& ids)
{
    // A criterion names a contact field by its ID but the e-mail address by this text, as the
    // address is split over two columns and has no field ID.
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    // Each tuple holds target, operation, operand and operator, in the order in which the loop
    // below unpacks them.
    const QList<QList<std::tuple<QString, int, QString, int>>> filters = {
        {{ids.at(0), 3, QStringLiteral("7"), 0}},
        {{mail, 5, QStringLiteral("@d7.example"), 0}},
        {{ids.at(1), 4, QStringLiteral("-1"), 0}, {ids.at(2), 3, QStringLiteral("3"), 0}},
        {{ids.at(0), 1, QStringLiteral("5-0"), 0}, {mail, 3, QStringLiteral("user9"), 1}},
        {{ids.at(2), 5, QStringLiteral("2"), 0},
         {ids.at(1), 4, QStringLiteral("99"), 1},
         {mail, 4, QStringLiteral("d1"), 0}},
    };
    for (qsizetype f = 0; f < filters.size(); ++f) {
        ListFilterEntity filter;
        // The IDs run from F0 to F4 and are set first because every criterion refers to its filter
        // by ID. The last filter yields three criteria with filter ID F4 and order numbers 0, 1
        // and 2.
        filter.setID(QStringLiteral("F%1").arg(f));
        filter.setDisplayName(QStringLiteral("Filter %1").arg(f));
        repository.insertFilter(filter);
        QList<std::shared_ptr<ListFilterCriterionEntity>> criteria;
        for (qsizetype c = 0; c < filters.at(f).size(); ++c) {
            const auto& [target, operation, operand, joinedBy] = filters.at(f).at(c);
            auto criterion = std::make_shared<ListFilterCriterionEntity>();
            criterion->setFilter_ID(filter.ID().toString());
            criterion->setTarget(target);
            criterion->setPrimaryOperation(QString::number(operation));
            criterion->setPrimaryOperand(operand);
            criterion->setOperator(joinedBy);
            criterion->setNumOrder(c);
            criteria.append(criterion);
        }
        repository.insertOrReplaceBulkFilterCriterion(criteria);
    }
}

// Everything the save needs is built with the clock stopped; the measured part runs from queuing
// the list to the end of the save. The contacts are all held in memory at once, which the peak
// memory figure includes.
void ListSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        auto left = std::make_shared<LeftList>();
        left->metadata = ListMetadata::createWithAccountID(kAccount);
        left->repository = std::make_shared<ListRepository>(left->metadata->getID(), kAccount);
        const QStringList ids = addContactFields(*left->repository, 3);
        // Read back only after the three fields were added, otherwise the source would offer the
        // save no field columns.
        left->fields = left->repository->allContactFields();
        addFilters(*left->repository, ids);
        left->contacts.reserve(state.range(0));
        for (qint64 i = 0; i < state.range(0); ++i) {
            auto contact = std::make_shared<ListContactEntity>();
            // Field values are stored under the field's ID, the same key that names the column,
            // while the fixed columns use the entity's own key names.
            contact->setObject(value("id%lld", i), ListContactEntity::kID());
            contact->setObject(i, QStringLiteral("Index"));
            contact->setObject(value("user%lld", i), ListContactEntity::kLocalPart());
            contact->setObject(value("d%lld.example", i % 1000), ListContactEntity::kDomain());
            for (int k = 0; k < 3; ++k)
                contact->setObject(value("%lld-%lld", i, k), ids.at(k));
            // Marks the contact as one the database does not hold yet.
            contact->isNewContact = true;
            left->contacts.append(contact);
        }
        ListSaveQueue queue(kAccount);
        state.ResumeTiming();
        queue.saveList(left);
        // The save runs on its own thread, so this wait is what brings its work into the measured
        // time. A save still running after 30 minutes counts as failed.
        if (!queue.waitUntilSaved(std::chrono::minutes(30)))
            state.SkipWithError("the save did not end");
        state.PauseTiming();
        // Gives up this function's hold on the source while the clock is stopped.
        left.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Measures only the copy. The source list is filled first, and its repository is closed by the
// inner scope, since the import is given the list's metadata and not an open repository.
void ListToCampaign(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        auto list = ListMetadata::createWithAccountID(kAccount);
        {
            ListRepository repository(list->getID(), kAccount);
            // The fields are added while the arguments are evaluated, so their columns exist
            // before the first contact is asked for.
            GeneratedContacts contacts(state.range(0), addContactFields(repository, 3));
            repository.insertOrReplaceContactBulk(contacts.source(), nullptr, nullptr, state.range(0));
        }
        auto campaign = CampaignMetadata::createWithAccountID(kAccount);
        auto recipients = std::make_shared<CampaignRepository>(campaign->getID(), kAccount);
        state.ResumeTiming();
        // The copy reports how many contacts it made; anything but the full count, such as 999,999
        // of 1,000,000, is a failure.
        if (ImportRecipientsImportList(list, recipients).copyWholeListIntoCampaign() != state.range(0))
            state.SkipWithError("the copy failed");
        state.PauseTiming();
        recipients.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Arg is what state.range(0) returns. Real time is needed for comparing with ListSave, whose work
// happens on another thread and would be missing from this thread's CPU time.
BENCHMARK(PlainContactLoop)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ListSave)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ListToCampaign)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
