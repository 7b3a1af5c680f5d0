// HTML to text of large and deeply nested messages, side by side with `w3m -dump` on
// the same files.
//
//   bench_html --benchmark_filter=Process   whole runs: tarvonel-html2text vs w3m
//   bench_html --benchmark_filter=InProcess the conversion alone
//   bench_html --benchmark_filter=Depth     time per nesting level (should stay flat)
//
// Compare Process/Tarvonel/<file> with Process/W3m/<file>. The files are generated
// once in the temporary folder (tarvonel-bench-html-*).
#include "HtmlBenchmarkData.h"
#include "html/HTMLToText.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kNestedDepth = 30;
constexpr int kNestedCopies = 2000;

QString fileNamed(int which)
{
    return which == 0 ? largeNewsletterHtml() : nestedTablesHtml(kNestedDepth, kNestedCopies);
}

const char* labelOf(int which)
{
    return which == 0 ? "newsletter-3.8MB" : "nested-30-deep-x2000";
}

// Runs the command with its output thrown away; false when it could not run or failed.
bool runQuietly(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string html2textTool()
{
    return TARVONEL_HTML2TEXT;
}

void Process_Tarvonel(benchmark::State& state)
{
    const std::string path = fileNamed(int(state.range(0))).toStdString();
    for (auto _ : state) {
        if (!runQuietly({html2textTool(), path}))
            state.SkipWithError("tarvonel-html2text failed");
    }
    state.SetLabel(labelOf(int(state.range(0))));
}
BENCHMARK(Process_Tarvonel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Process_W3m(benchmark::State& state)
{
    const std::string path = fileNamed(int(state.range(0))).toStdString();
    for (auto _ : state) {
        if (!runQuietly({"w3m", "-dump", "-T", "text/html", "-cols", "80", path}))
            state.SkipWithError("w3m missing or failed (scripts/bootstrap installs it)");
    }
    state.SetLabel(labelOf(int(state.range(0))));
}
BENCHMARK(Process_W3m)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void InProcess_HtmlToText(benchmark::State& state)
{
    const QString html = readText(fileNamed(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(HTMLToText::textFromHTML(html, {}));
    state.SetBytesProcessed(int64_t(state.iterations()) * html.toUtf8().size());
    state.SetLabel(labelOf(int(state.range(0))));
}
BENCHMARK(InProcess_HtmlToText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One document of 200 tables nested `depth` deep: time per level stays flat when
// the conversion is linear in depth. libxml2 stops reading below 256 nested elements
// (a table level is three), so deeper documents would measure a cut tree.
void Depth_HtmlToText(benchmark::State& state)
{
    const int depth = int(state.range(0));
    const QString html = readText(nestedTablesHtml(depth, 200));
    for (auto _ : state)
        benchmark::DoNotOptimize(HTMLToText::textFromHTML(html, {}));
    state.SetComplexityN(depth);
    state.counters["per_level_us"] =
        benchmark::Counter(double(depth), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(Depth_HtmlToText)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
