// A detail table over a million contacts, scrolled one page at a time: the time of one
// scroll and full repaint of the visible rows. The rows live in the model's own store
// (values made on demand), so the table itself holds nothing per row.
#include "OffscreenBench.h"
#include "ui/widgets/QV_SlaveTableView.h"
#include "ui/widgets/ZKTableModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

class MillionContacts : public ZKTableModel
{
public:
    explicit MillionContacts(int count)
        : m_count(count)
    {
    }
    int rowCountOfContent() const override { return m_count; }
    QVariant valueAt(int row, const QString& identifier) const override
    {
        if (identifier == QLatin1String("IndexRowColumn"))
            return row + 1;
        if (identifier == QLatin1String("EmailColumn"))
            return QStringLiteral("contact%1@example.org").arg(row);
        if (identifier == QLatin1String("NameColumn"))
            return QStringLiteral("Contact %1").arg(row);
        return QStringLiteral("12/03/2026");
    }

private:
    int m_count;
};

void BM_ScrollPageAndRepaint(benchmark::State& state)
{
    QV_SlaveTableView table;
    auto* model = new MillionContacts(int(state.range(0)));
    table.setTableModel(model);
    table.setColumns({{QStringLiteral("IndexRowColumn"), QString(), 60},
                      {QStringLiteral("EmailColumn"), QStringLiteral("Adresse"), 300, 0, QWIDGETSIZE_MAX, true, true},
                      {QStringLiteral("NameColumn"), QStringLiteral("Nom"), 200},
                      {QStringLiteral("DateColumn"), QStringLiteral("Ajouté le"), 140},
                      {QStringLiteral("ActionColumn"), QString(), 60}});
    table.verticalHeader()->setDefaultSectionSize(20);
    table.resize(800, 600);
    table.show();
    QApplication::processEvents();
    scrollOnePagePerIteration(state, table);
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ScrollPageAndRepaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
