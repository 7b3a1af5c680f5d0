#pragma once

#include "core/NumberText.h"

#include <QDateTime>
#include <QString>

// The words, numbers and dates of a report PDF in the language it is asked in: French
// for "fr", English otherwise.
class ReportPdfTexts
{
public:
    explicit ReportPdfTexts(const QString& language);

    // The page's text for an English label ("Figures", "Opens"…); the label itself
    // when it has no translation.
    QString text(const char* english) const;
    // "Period: from <start> to <end>", the dates already written.
    QString period(const QString& start, const QString& end) const;
    // "17 December 2026, 15:53 UTC", "17 décembre 2026, 15:53 UTC".
    QString date(const QDateTime& utc) const;
    QString count(qint64 value) const;
    QString rate(double percent) const;

private:
    bool m_french = false;
    NumberStyle m_numbers;
};
