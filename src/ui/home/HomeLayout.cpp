/*
 * Works out the home screen's sizes from plain numbers, without touching a widget or keeping
 * state.
 */
#include "HomeLayout.h"

#include <algorithm>
#include <cmath>

namespace HomeLayout {

CentralShare centralShare(double panelHeight, int tableRows)
{
    const int rows = std::max(tableRows, MinimumRows);
    const int fit = int((float(panelHeight * 0.5) - HeaderHeight) / RowHeight);
    const int shown = std::min(rows, fit);
    CentralShare share;
    // The row count is at least 5, so only the height can lead here, never a short table. At 506
    // points, (253 - 28) / 45 = 5 rows fit and both parts show; just below that, 4 fit.
    share.responsive = shown <= 4;
    if (share.responsive) {
        const int whole = int((panelHeight - HeaderHeight) / RowHeight);
        share.graph = 0;
        share.table = float(panelHeight - float(whole * RowHeight + HeaderHeight));
    } else {
        share.graph = float(shown * RowHeight + HeaderHeight);
        share.table = float(panelHeight - share.graph);
    }
    return share;
}

bool hidesNews(double homeHeight)
{
    return homeHeight < NewsPanelMinimumHeight;
}

QSizeF imageSize(const QSizeF& superview)
{
    const auto side = [](double length) { return float(std::clamp(length * 0.35, 84.0, 200.0)); };
    return {side(superview.width()), side(superview.height())};
}

QSizeF imageSize()
{
    return {84, 84};
}

} // namespace HomeLayout
