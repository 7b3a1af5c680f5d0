#pragma once

#include <QColor>

// The length gauge of text fields: the band a text of n characters falls in, with the
// colours of its bar, the bar's fraction and which of the field's messages it shows.
// Green up to 59 characters, orange from 60 to 69, red from 70, where the fraction
// grows on a logarithmic curve (0.7 at 70, 1 at about 250) and is not capped.
struct LengthGaugeBand
{
    QColor startColor;
    QColor endColor;
    float value = 0;
    // 2, 3 or 4: message2 (short enough), message3 (long) or message4 (too long).
    int message = 2;
};

class ProgressBarView;

// n must be at least 1 (an empty text hides the gauge).
LengthGaugeBand lengthGaugeBand(qsizetype n);
// Shows the bar in the band of n, or hides it for an empty text (the answer's value
// is then 0).
LengthGaugeBand showLengthGauge(ProgressBarView* bar, qsizetype n);
