// A list's 1,000,000 contacts (three fields) written to a CSV file by the contacts
// screen's export, beside a plain loop writing the same cells unquoted; the peak memory
// the export adds to the contacts it is given (the file is streamed, not built whole).
#include "../ProcStatus.h"
#include "core/Strings.h"
#include "lists/CSVExport.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Contacts = 1'000'000;

// The contacts' values are keyed by the text of the field IDs, so they can be read only with the
// very fields they were made with.
struct Exported
{
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
    QList<std::shared_ptr<ListContactEntity>> contacts;
};

// Builds the contacts on the first call and returns the same object afterwards, so both benchmarks
// write the same cells. Callers take it before their timed loop, which keeps the building out of
// the time.
const Exported& exported()
{
    static const Exported made = [] {
        Exported list;
        for (const char* caption : {"City", "Plan", "Note"}) {
            auto field = std::make_shared<ListContactFieldEntity>();
            field->setCaption(QString::fromLatin1(caption));
            list.fields.append(field);
        }
        list.contacts.reserve(Contacts);
        for (int i = 0; i < Contacts; ++i) {
            // Contact 1003 is user1003 at d3.example with the plan "gold". Every third contact,
            // from 0 on, has "=1+1" instead, which a spreadsheet would read as a formula, and each
            // note holds a comma, so that cell needs quoting in a CSV file.
            QVariantMap values{
                {ListContactEntity::kLocalPart(), QStringLiteral("user%1").arg(i)},
                {ListContactEntity::kDomain(), QStringLiteral("d%1.example").arg(i % 1000)},
                {list.fields.at(0)->ID().toString(), QStringLiteral("Paris")},
                {list.fields.at(1)->ID().toString(), i % 3 ? QStringLiteral("gold") : QStringLiteral("=1+1")},
                {list.fields.at(2)->ID().toString(), QStringLiteral("note, with a comma %1").arg(i)}};
            list.contacts.append(std::make_shared<ListContactEntity>(values));
        }
        return list;
    }();
    return made;
}

void ListExportCsv(benchmark::State& state)
{
    const Exported& list = exported();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("contacts.csv"));
    // The contacts must exist by now: "before" is the resident memory with them in it, so the
    // later peak less that value is what the export adds.
    resetPeakMemory();
    const double before = procStatusMiB("VmRSS:");
    for (auto _ : state) {
        if (!CSVExport::exportListContacts(list.contacts, list.fields, path, QStringLiteral("Bench"), {}))
            state.SkipWithError("the export failed");
    }
    state.counters["peak_added_MiB"] = procStatusMiB("VmHWM:") - before;
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * Contacts);
}

// The yardstick: the same cells joined and written line by line, without any quoting.
void PlainCsvWrite(benchmark::State& state)
{
    const Exported& list = exported();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.csv"));
    // Made ahead of the loop, so that turning the field IDs into text is not timed.
    QStringList ids;
    for (const auto& field : list.fields)
        ids.append(field->ID().toString());
    for (auto _ : state) {
        // Opening for writing empties the file on each pass, and the destructor closes it inside
        // the loop, so the last flush is timed too.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write");
            break;
        }
        for (const auto& contact : list.contacts) {
            QStringList cells{contact->email()};
            for (const QString& id : std::as_const(ids))
                cells.append(contact->objectForKey(id).toString());
            file.write(cells.join(u',').toUtf8() + '\n');
        }
    }
    state.SetItemsProcessed(state.iterations() * Contacts);
}

} // namespace

// Real time includes waits for the disk, which CPU time would miss.
BENCHMARK(PlainCsvWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ListExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
