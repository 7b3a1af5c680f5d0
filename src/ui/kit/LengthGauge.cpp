/*
 * Maps a text length to a gauge band and applies that band to a progress bar.
 */
#include "ui/kit/LengthGauge.h"

#include "ui/kit/DrawnViews.h"

#include <cmath>

LengthGaugeBand lengthGaugeBand(qsizetype n)
{
    if (n < 60)
        return {QColor(119, 196, 0), QColor(73, 131, 0), float(n) / 100.0f, 2};
    if (n < 70)
        return {QColor(244, 148, 0), QColor(233, 72, 2), float(n) / 100.0f, 3};
    constexpr double ln70 = 4.248495242049359;
    // This reduces to ln(n) / ln(70) - 0.3, so it carries on from 0.69 at 69 characters: 70 gives
    // 0.7 and 100 about 0.78.
    const double value = (100.0 * std::log(double(n)) / ln70 - 30.0) / 100.0;
    return {QColor(233, 72, 2), QColor(225, 12, 26), float(value), 4};
}

LengthGaugeBand showLengthGauge(ProgressBarView* bar, qsizetype n)
{
    if (n <= 0) {
        bar->hide();
        return {};
    }
    const LengthGaugeBand band = lengthGaugeBand(n);
    bar->show();
    bar->setStartColor(band.startColor);
    bar->setEndColor(band.endColor);
    bar->setProgressValue(band.value);
    return band;
}
