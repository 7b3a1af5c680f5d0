// HTML templating of a send: a builder message of N article blocks, each with a
// tracked link at its recorded position, an untracked link, a field name and a cloud
// image. The document is parsed once per call, so the time per link should stay flat
// as N grows (compare the "per link" counter of N = 50, 200 and 800).
//
//   bench_sending --benchmark_filter=HtmlTemplating
#include "sending/RoutingContentTemplating.h"
#include "sending/RoutingHtmlTemplating.h"

#include "html/LibxmlTree.h"

#include <benchmark/benchmark.h>

namespace {

struct Message
{
    QString html;
    QList<QVariantMap> links;
    QList<QVariantMap> objects;
};

Message message(int blocks)
{
    Message m;
    QString body;
    for (int i = 0; i < blocks; ++i) {
        const QString n = QString::number(i);
        body += QStringLiteral("<table width=\"600\"><tr><td><h2>Article %1</h2><p>Hello {Prénom}, this week "
                               "&lt;b&gt;spring coats&lt;/b&gt; &amp; light boots.</p><p>Read <a href=\"https://shop."
                               "example.com/a%1\">the story</a> or <a href=\"https://example.com/b%1\">browse</a>.</p>"
                               "<img src=\"images/obj-AAAAAAAAAAAAAAAAAAA%2-photo.jpg?rand=7\" width=\"280\"></td></tr>"
                               "</table>\n")
                    .arg(n, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    }
    m.html = QStringLiteral("<html><head><style>p { margin: 0; }</style></head><body>") + body +
             QStringLiteral("</body></html>");
    const LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(m.html);
    LibxmlTree::ElementXPaths paths;
    int i = 0;
    for (xmlNode* a : LibxmlTree::select(doc.get(), "//a")) {
        const QString id = QStringLiteral("L%1").arg(i++);
        m.links.append({{QStringLiteral("ID"), id},
                        {QStringLiteral("OriginalID"), id},
                        {QStringLiteral("Kind"), 3},
                        {QStringLiteral("URL"), LibxmlTree::attribute(a, "href")},
                        {QStringLiteral("TrackingID"), id},
                        {QStringLiteral("XPath"), paths.of(a)}});
    }
    for (int k = 0; k < blocks; ++k)
        m.objects.append(
            {{QStringLiteral("ID"), QStringLiteral("AAAAAAAAAAAAAAAAAAA%1").arg(k, 3, 10, QLatin1Char('0'))},
             {QStringLiteral("URI"), QStringLiteral("photo.jpg")},
             {QStringLiteral("StorageType"), 0}});
    return m;
}

void HtmlTemplating(benchmark::State& state)
{
    const Message m = message(int(state.range(0)));
    const RoutingContentTemplating content({{QStringLiteral("Prénom"), QStringLiteral("F1")}}, {});
    const RoutingHtmlTemplating templating(content);
    for (auto _ : state) {
        QSet<QString> used;
        QList<QVariantMap> cloud;
        QList<QVariantMap> embedded;
        benchmark::DoNotOptimize(templating.templateHtmlContent(m.html, m.links, m.objects, true,
                                                                HtmlTracking{true, true}, used, cloud, embedded));
    }
    state.counters["links"] = double(m.links.size());
    state.counters["per link"] = benchmark::Counter(
        double(m.links.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HtmlTemplating)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

} // namespace
