#include "ReportPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace ReportPdf {
namespace {

using Rows = QList<std::pair<QString, QString>>;

// One row per figure: nested objects and lists give their path ("opens.total",
// "domains.0.name"). Stops once the rows pass MaximumRows.
void flatten(const QString& path, const QJsonValue& value, Rows* rows)
{
    if (rows->size() > MaximumRows)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end() && rows->size() <= MaximumRows; ++it)
            flatten(path.isEmpty() ? it.key() : path + u'.' + it.key(), it.value(), rows);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size() && rows->size() <= MaximumRows; ++index)
            flatten(path + u'.' + QString::number(index), array.at(index), rows);
    } else if (value.isDouble()) {
        rows->append({path, QString::number(value.toDouble(), 'g', 15)});
    } else if (value.isBool()) {
        rows->append({path, value.toBool() ? QStringLiteral("true") : QStringLiteral("false")});
    } else {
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
    return report.value(QLatin1String(key)).toString().toHtmlEscaped();
}

QString html(const QJsonObject& report, const QList<Rows>& sections, bool withLogo)
{
    QString page;
    if (withLogo) {
        // The size the report asks for, in millimetres, at the document's 96 dots per inch.
        const double width = report.value(QStringLiteral("report_logo_width")).toString().toDouble() * 96 / 25.4;
        const double height = report.value(QStringLiteral("report_logo_height")).toString().toDouble() * 96 / 25.4;
        page += QStringLiteral("<p><img src=\"logo:report\"%1%2></p>")
                    .arg(width > 0 ? QStringLiteral(" width=\"%1\"").arg(qRound(width)) : QString(),
                         height > 0 ? QStringLiteral(" height=\"%1\"").arg(qRound(height)) : QString());
    }
    page += QStringLiteral("<h1>%1</h1>").arg(text(report, "report_title"));
    page += QStringLiteral("<p><b>%1</b><br>%2<br>%3</p>")
                .arg(text(report, "report_campaign_object"), text(report, "report_campaign_sentDate"),
                     text(report, "report_stats_editDate"));
    for (qsizetype section = 0; section < sections.size(); ++section) {
        const char* key = SectionKeys[section];
        const Rows& rows = sections.at(section);
        page += QStringLiteral("<h2>%1</h2><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">")
                    .arg(QLatin1String(key));
        for (const auto& [name, value] : rows)
            page += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
        page += QStringLiteral("</table>");
    }
    return page;
}

} // namespace

bool withinRowCap(const QJsonObject& report)
{
    return rowCount(sectionRows(report)) <= MaximumRows;
}

std::optional<QByteArray> render(const QJsonObject& report, const QByteArray& logo, QString* error)
{
    const QList<Rows> sections = sectionRows(report);
    if (rowCount(sections) > MaximumRows) {
        if (error)
            *error = QStringLiteral("The report has more than %1 figures").arg(MaximumRows);
        return std::nullopt;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (error)
            *error = QStringLiteral("PDF documents need the graphical platform");
        return std::nullopt;
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        writer.setTitle(report.value(QStringLiteral("report_title")).toString());
        writer.setCreator(QStringLiteral("tarvonel-service"));
        QTextDocument document;
        const QImage image = QImage::fromData(logo);
        if (!image.isNull())
            document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo:report")), image);
        document.setHtml(html(report, sections, !image.isNull()));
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
