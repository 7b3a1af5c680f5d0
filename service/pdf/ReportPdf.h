#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The PDF document of a campaign report as a person reads it: the logo when one is
// given, its title, campaign and period, the figures under their names with rates as
// percentages and shares as bars, then whatever else the report carries under readable
// names. Drawing text needs the graphical platform (a QGuiApplication, offscreen will
// do): without one nothing is made.
namespace ReportPdf {

// The report's sections, in the order they are drawn.
inline constexpr const char* SectionKeys[] = {"general_stats", "general_behavior", "virality", "technology"};

// A report draws at most this many figures (all sections together): a report's own
// figures, not lists without end.
inline constexpr qsizetype MaximumRows = 2'000;
// Whether the report's sections hold at most MaximumRows figures.
bool withinRowCap(const QJsonObject& report);

// The document's bytes, its words, numbers and dates in the language given ("fr",
// "en"); none, with `error` set, when it cannot be made (a report above the row cap
// among them). Safe on any thread.
std::optional<QByteArray> render(const QJsonObject& report, const QByteArray& logo, const QString& language,
                                 QString* error);

} // namespace ReportPdf
