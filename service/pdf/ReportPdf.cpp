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

// One row per figure: nested objects and lists give their path ("opens.total",
// "domains.0.name").
void flatten(const QString& path, const QJsonValue& value, QList<std::pair<QString, QString>>* rows)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            flatten(path.isEmpty() ? it.key() : path + u'.' + it.key(), it.value(), rows);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype index = 0; index < array.size(); ++index)
            flatten(path + u'.' + QString::number(index), array.at(index), rows);
    } else if (value.isDouble()) {
        rows->append({path, QString::number(value.toDouble(), 'g', 15)});
    } else if (value.isBool()) {
        rows->append({path, value.toBool() ? QStringLiteral("true") : QStringLiteral("false")});
    } else {
        rows->append({path, value.toString()});
    }
}

QString text(const QJsonObject& report, const char* key)
{
    return report.value(QLatin1String(key)).toString().toHtmlEscaped();
}

QString html(const QJsonObject& report, bool withLogo)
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
    for (const char* key : SectionKeys) {
        QList<std::pair<QString, QString>> rows;
        flatten(QString(), report.value(QLatin1String(key)), &rows);
        page += QStringLiteral("<h2>%1</h2><table cellpadding=\"3\" border=\"1\" cellspacing=\"0\">")
                    .arg(QLatin1String(key));
        for (const auto& [name, value] : rows)
            page += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
        page += QStringLiteral("</table>");
    }
    return page;
}

} // namespace

std::optional<QByteArray> render(const QJsonObject& report, const QByteArray& logo, QString* error)
{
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
        document.setHtml(html(report, !image.isNull()));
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
