/*
 * Turns a campaign report in JSON into an A4 PDF by way of an HTML page. render first flattens the
 * report's sections into rows, purely to count them against the cap, then builds the HTML from the
 * report itself and prints it through a QTextDocument. Page draws the figures it knows as tables
 * and bars and returns the others as name and value rows, which html puts last. Labels, counts and
 * dates pass through a ReportPdfTexts for the chosen language, and text from the report is escaped
 * before it enters the markup.
 */
#include "ReportPdf.h"

#include "ReportPdfTexts.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ReportPdf {
namespace {

using Rows = QList<std::pair<QString, QString>>;

// How a number of the report is written: as it is, or in the page's language.
using NumberWriter = std::function<QString(double)>;

// Fifteen significant digits bring a decimal back as it was written: 0.1 prints as "0.1", without
// the binary remainder further digits would show.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// One row per figure: nested objects and lists give their path ("opens.total",
// "domains.0.name"). Stops once the rows pass MaximumRows.
void flatten(const QString& path, const QJsonValue& value, Rows* rows, const NumberWriter& number = plainNumber)
{
    // The comparison lets one row past the cap: with exactly MaximumRows rows another is still
    // added, and the walk stops after that. That extra row is how the callers see that the cap was
    // passed, so >= here would hide an oversized report.
    if (rows->size() > MaximumRows)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // The loop repeats the test so that a huge object is left at once instead of being walked
        // to its end with calls that add nothing.
        for (auto it = object.begin(); it != object.end() && rows->size() <= MaximumRows; ++it)
            flatten(path.isEmpty() ? it.key() : path + u'.' + it.key(), it.value(), rows, number);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size() && rows->size() <= MaximumRows; ++index)
            flatten(path + u'.' + QString::number(index), array.at(index), rows, number);
    } else if (value.isDouble()) {
        rows->append({path, number(value.toDouble())});
    } else if (value.isBool()) {
        rows->append({path, value.toBool() ? QStringLiteral("true") : QStringLiteral("false")});
    } else {
        // Strings end here, and so do null and undefined values, which add a row with an empty
        // text and count towards the cap.
        rows->append({path, value.toString()});
    }
}

// The figures of every section, in order; more than MaximumRows when the report
// passes the cap.
QList<Rows> sectionRows(const QJsonObject& report)
{
    QList<Rows> sections;
    Rows all;
    for (const char* key : SectionKeys) {
        // The sections share one list so that the cap holds for the report as a whole. Each
        // section is then cut out from where it began: with 5 rows in the first and 3 in the
        // second, before is 0 and then 5. After the cap is passed, the remaining sections come out
        // empty.
        const qsizetype before = all.size();
        flatten(QString(), report.value(QLatin1String(key)), &all);
        sections.append(all.mid(before));
    }
    return sections;
}

qsizetype rowCount(const QList<Rows>& sections)
{
    qsizetype rows = 0;
    for (const Rows& section : sections)
        rows += section.size();
    return rows;
}

QString text(const QJsonObject& report, const char* key)
{
    // A missing key, or a value that is not a string, gives an empty text.
    return report.value(QLatin1String(key)).toString().toHtmlEscaped();
}

// "20261217T155352Z", as the application writes its dates, read as "17 December 2026,
// 15:53 UTC" in the page's language; any other text as it is.
QString dateText(const QJsonObject& report, const char* key, const ReportPdfTexts& texts)
{
    const QString raw = report.value(QLatin1String(key)).toString();
    QDateTime date = QDateTime::fromString(raw, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (!date.isValid())
        return raw.toHtmlEscaped();
    // The quoted 'Z' in the format is matched as a plain letter, so the parsed date counts as
    // local time. This marks it as UTC without moving the clock: 15:53 stays 15:53, whereas a
    // conversion would shift it by the machine's offset.
    date.setTimeSpec(Qt::UTC);
    return texts.date(date).toHtmlEscaped();
}

// A rate drawn as a bar of the page's width share, with its figure.
QString bar(double rate)
{
    // The rate is a percentage and the bar 200 units wide, so 37.5 fills 75 and leaves 125. Rates
    // outside 0 to 100 are held at the ends, which keeps both widths from going negative.
    const int filled = std::clamp(qRound(rate * 2), 0, 200);
    QString cells = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>");
    // A part of no width gets no cell, so 0 draws just the pale cell and 100 just the dark one.
    if (filled > 0)
        cells += QStringLiteral("<td width=\"%1\" bgcolor=\"#3b6fb6\">&nbsp;</td>").arg(filled);
    if (filled < 200)
        cells += QStringLiteral("<td width=\"%1\" bgcolor=\"#e4e8ef\">&nbsp;</td>").arg(200 - filled);
    return cells + QStringLiteral("</tr></table>");
}

// The report's figures as a person reads them, section by section; the figures this
// page does not know come last under their own names.
class Page
{
public:
    Page(const QJsonObject& report, const ReportPdfTexts& texts)
        : m_texts(texts)
    {
        const QJsonObject stats = report.value(QStringLiteral("general_stats")).toObject();
        m_stats = stats;
        // m_behavior has to be set before m_virality, which is looked for inside it first and
        // elsewhere only when it is empty there.
        m_behavior = objectOf(report, stats, "general_behavior");
        m_virality = m_behavior.value(QStringLiteral("virality")).toObject();
        if (m_virality.isEmpty())
            m_virality = objectOf(report, stats, "virality");
        m_technology = objectOf(report, stats, "technology");
    }

    QString figures() const
    {
        QString html = heading("Figures");
        html += QStringLiteral("<table cellpadding=\"4\" border=\"1\" cellspacing=\"0\">");
        html += QStringLiteral("<tr><th align=\"left\">%1</th><th align=\"right\">%2</th>"
                               "<th align=\"right\">%3</th></tr>")
                    .arg(m_texts.text("Figure"), m_texts.text("Count"), m_texts.text("Rate"));
        // Tests for the key and not for its value, so a report with 0 recipients still shows the
        // row.
        if (m_stats.contains(QStringLiteral("total_recipient")))
            html += row("Recipients", count(m_stats.value(QStringLiteral("total_recipient"))), QString());
        const struct
        {
            const char* key;
            const char* label;
            bool withCount;
        } figures[] = {
            {"openings", "Opens", true},
            {"clicks", "Clicks", true},
            {"reactivity_rate", "Clicks per open (reactivity)", false},
            {"bounces", "Bounces", true},
            {"opt_outs", "Unsubscriptions and complaints", true},
        };
        for (const auto& figure : figures) {
            // A figure that is missing or has no content is left out of the table instead of
            // appearing as 0.
            const QJsonObject values = m_stats.value(QLatin1String(figure.key)).toObject();
            if (values.isEmpty())
                continue;
            html += row(figure.label, figure.withCount ? count(values.value(QStringLiteral("count"))) : QString(),
                        percent(values.value(QStringLiteral("rate")).toDouble()));
        }
        return html + QStringLiteral("</table>");
    }

    QString behaviour() const
    {
        QString html;
        const QJsonObject time = m_behavior.value(QStringLiteral("display_time")).toObject();
        if (!time.isEmpty()) {
            html += heading("Reading time");
            // A number other than 0 means the report has no usable reading times; the explanation
            // it carries then takes the place of the rates.
            if (time.value(QStringLiteral("no_enough_data")).toDouble() != 0) {
                html += QStringLiteral("<p>%1</p>")
                            .arg(time.value(QStringLiteral("no_enough_data_title")).toString().toHtmlEscaped());
            } else {
                html += rates({{"Glanced at", time.value(QStringLiteral("quick_rate")).toDouble()},
                               {"Read", time.value(QStringLiteral("rapid_rate")).toDouble()},
                               {"Read in depth", time.value(QStringLiteral("inDepth_rate")).toDouble()}});
            }
        }
        if (!m_virality.isEmpty()) {
            html += heading("Sharing");
            html += QStringLiteral("<table cellpadding=\"4\" border=\"1\" cellspacing=\"0\">");
            html += row("Shared on Facebook", count(m_virality.value(QStringLiteral("facebook_count"))), QString());
            html += row("Shared on Twitter", count(m_virality.value(QStringLiteral("twitter_count"))), QString());
            html += row("Shared on Google+", count(m_virality.value(QStringLiteral("google_count"))), QString());
            html += QStringLiteral("</table>");
        }
        return html;
    }

    QString technology() const
    {
        if (m_technology.isEmpty())
            return QString();
        QString html = heading("Technology");
        const QJsonObject devices = m_technology.value(QStringLiteral("desktop_mobile")).toObject();
        if (!devices.isEmpty()) {
            html += subheading("Devices");
            // Labels are translated here because this list goes to the QList overload of rates,
            // which writes names as it gets them. The overload for literal labels translates them
            // itself.
            QList<std::pair<QString, double>> shares{
                {m_texts.text("Computer"), devices.value(QStringLiteral("desktop_rate")).toDouble()},
                {m_texts.text("Mobile"), devices.value(QStringLiteral("mobile_rate")).toDouble()}};
            html += rates(shares) + subheading("Operating systems") + listed(devices);
        }
        const QJsonObject tools = m_technology.value(QStringLiteral("email_tools")).toObject();
        if (!tools.isEmpty()) {
            html += subheading("Mail software");
            html += rates({{"Mail application", tools.value(QStringLiteral("app_rate")).toDouble()},
                           {"Webmail", tools.value(QStringLiteral("webmail_rate")).toDouble()}});
            html += listed(tools);
        }
        return html;
    }

    // What the report carries beyond the figures above, under readable names.
    Rows others(const QJsonObject& report) const
    {
        // Keys that the methods above draw. A figure newly drawn there should be added here too,
        // or it would show up a second time among the others.
        static const QStringList known{
            QStringLiteral("total_recipient"),  QStringLiteral("openings"), QStringLiteral("clicks"),
            QStringLiteral("reactivity_rate"),  QStringLiteral("bounces"),  QStringLiteral("opt_outs"),
            QStringLiteral("general_behavior"), QStringLiteral("virality"), QStringLiteral("technology")};
        Rows rows;
        for (const char* key : SectionKeys) {
            const QJsonValue value = report.value(QLatin1String(key));
            if (!value.isObject()) {
                // A section that is a bare value or a list is flattened under its own key. An
                // absent one is passed over, as flatten would otherwise add an empty row for it.
                if (!value.isUndefined())
                    flatten(QLatin1String(key), value, &rows, number());
                continue;
            }
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                // The keys are compared as QLatin1String because != between two char pointers
                // would compare addresses and not the text.
                if (!known.contains(it.key()) && QLatin1String(key) != QLatin1String("general_behavior") &&
                    QLatin1String(key) != QLatin1String("virality") &&
                    QLatin1String(key) != QLatin1String("technology"))
                    flatten(it.key(), it.value(), &rows, number());
            }
        }
        for (auto& [name, value] : rows) {
            // Turns a path into a readable name: "spam_reports.total" becomes "Spam reports ›
            // total", with the first letter alone raised.
            name.replace(u'_', u' ').replace(u'.', QStringLiteral(" › "));
            if (!name.isEmpty())
                name[0] = name[0].toUpper();
        }
        return rows;
    }

private:
    static QJsonObject objectOf(const QJsonObject& report, const QJsonObject& stats, const char* key)
    {
        // The object inside general_stats wins; if it is absent, empty or not an object, the one
        // of the same name at the top of the report is used.
        const QJsonObject nested = stats.value(QLatin1String(key)).toObject();
        return nested.isEmpty() ? report.value(QLatin1String(key)).toObject() : nested;
    }
    QString heading(const char* title) const
    {
        return QStringLiteral("<h2>%1</h2>").arg(m_texts.text(title).toHtmlEscaped());
    }
    QString subheading(const char* title) const
    {
        return QStringLiteral("<h3>%1</h3>").arg(m_texts.text(title).toHtmlEscaped());
    }
    QString row(const char* label, const QString& count, const QString& rate) const
    {
        // One arg call with three texts fills the places in a single pass, so a label or value
        // containing "%2" stays as it is. Chained calls would replace it.
        return QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td></tr>")
            .arg(m_texts.text(label).toHtmlEscaped(), count.toHtmlEscaped(), rate.toHtmlEscaped());
    }
    // The cast drops a fraction, and a missing value counts as 0.
    QString count(const QJsonValue& value) const { return m_texts.count(qint64(value.toDouble())); }
    // Whole numbers as counts in the page's language; others as they are.
    NumberWriter number() const
    {
        // The bound is tested before the cast, which would be undefined for a double beyond
        // qint64. So 12 is written as a count, while 12.5 and 1e15 go to plainNumber. The function
        // holds this, so it must not outlive the page.
        return [this](double value) {
            return std::abs(value) < 1e15 && value == std::floor(value) ? m_texts.count(qint64(value))
                                                                        : plainNumber(value);
        };
    }
    QString percent(double rate) const { return m_texts.rate(rate); }
    QString rates(const QList<std::pair<QString, double>>& shares) const
    {
        QString html = QStringLiteral("<table cellpadding=\"3\" cellspacing=\"0\">");
        // The label and the percentage are escaped, but bar returns finished markup and goes in as
        // it is.
        for (const auto& [label, rate] : shares)
            html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td>%3</td></tr>")
                        .arg(label.toHtmlEscaped(), percent(rate).toHtmlEscaped(), bar(rate));
        return html + QStringLiteral("</table>");
    }
    QString rates(std::initializer_list<std::pair<const char*, double>> shares) const
    {
        QList<std::pair<QString, double>> named;
        for (const auto& [label, rate] : shares)
            named.append({m_texts.text(label), rate});
        return rates(named);
    }
    QString listed(const QJsonObject& object) const
    {
        QList<std::pair<QString, double>> shares;
        for (const QJsonValue& entry : object.value(QStringLiteral("list")).toArray())
            shares.append({entry.toObject().value(QStringLiteral("name")).toString(),
                           entry.toObject().value(QStringLiteral("rate")).toDouble()});
        // Without entries there is no table at all, so callers can append the result unchecked.
        return shares.isEmpty() ? QString() : rates(shares);
    }

    // Held by reference, so the texts must live longer than the page.
    const ReportPdfTexts& m_texts;
    QJsonObject m_stats, m_behavior, m_virality, m_technology;
};

QString html(const QJsonObject& report, bool withLogo, const ReportPdfTexts& texts)
{
    QString page;
    if (withLogo) {
        // The size the report asks for, in millimetres, at the document's 96 dots per inch.
        const double width = report.value(QStringLiteral("report_logo_width")).toString().toDouble() * 96 / 25.4;
        const double height = report.value(QStringLiteral("report_logo_height")).toString().toDouble() * 96 / 25.4;
        // A size of "50" gives 50 * 96 / 25.4, rounded to 189 pixels. A text that is not a number
        // reads as 0, and its attribute is left out. The src must match the name under which
        // render registers the image.
        page += QStringLiteral("<p><img src=\"logo:report\"%1%2></p>")
                    .arg(width > 0 ? QStringLiteral(" width=\"%1\"").arg(qRound(width)) : QString(),
                         height > 0 ? QStringLiteral(" height=\"%1\"").arg(qRound(height)) : QString());
    }
    const QString title = text(report, "report_title");
    page += QStringLiteral("<h1>%1</h1>").arg(title.isEmpty() ? texts.text("Campaign report") : title);
    page += QStringLiteral("<p><b>%1</b> %2<br>%3</p>")
                .arg(texts.text("Campaign:"), text(report, "report_campaign_object"),
                     texts.period(dateText(report, "report_campaign_sentDate", texts),
                                  dateText(report, "report_stats_editDate", texts)));
    const Page figures(report, texts);
    page += figures.figures() + figures.behaviour() + figures.technology();
    const Rows others = figures.others(report);
    // A report whose figures are all drawn above gets no empty last section.
    if (!others.isEmpty()) {
        page += QStringLiteral("<h2>%1</h2><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">")
                    .arg(texts.text("Other figures"));
        for (const auto& [name, value] : others)
            page += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
        page += QStringLiteral("</table>");
    }
    return page;
}

} // namespace

bool withinRowCap(const QJsonObject& report)
{
    // The same count that render makes, so a caller can refuse a report beforehand, without an
    // image, a language or a graphical application.
    return rowCount(sectionRows(report)) <= MaximumRows;
}

std::optional<QByteArray> render(const QJsonObject& report, const QByteArray& logo, const QString& language,
                                 QString* error)
{
    const QList<Rows> sections = sectionRows(report);
    // Checked before anything is drawn, so an oversized report costs no more than the capped walk.
    if (rowCount(sections) > MaximumRows) {
        if (error)
            *error = QStringLiteral("The report has more than %1 figures").arg(MaximumRows);
        return std::nullopt;
    }
    // Laying out text needs the fonts that QGuiApplication sets up. The cast also gives null when
    // there is a plain QCoreApplication or no application, and the caller then gets an error
    // instead of a crash in Qt.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (error)
            *error = QStringLiteral("PDF documents need the graphical platform");
        return std::nullopt;
    }
    QByteArray bytes;
    {
        // The inner scope matters: the PDF is completed when the writer goes, and it goes before
        // the buffer it writes to. Reading bytes inside the block could give a document without
        // its end.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(report.value(QStringLiteral("report_title")).toString());
        writer.setCreator(QStringLiteral("tarvonel-service"));
        QTextDocument document;
        // Empty or undecodable data gives a null image, and the report is then printed without a
        // logo instead of failing.
        const QImage image = QImage::fromData(logo);
        if (!image.isNull())
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo:report")), image);
        // The temporary texts live until the whole call is done, which covers the Page that refers
        // to them.
        document.setHtml(html(report, !image.isNull(), ReportPdfTexts(language)));
        document.print(&writer);
    }
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The PDF document came out empty");
        return std::nullopt;
    }
    return bytes;
}

} // namespace ReportPdf
