#pragma once

class QAbstractScrollArea;

// Scrolling a scroll area to either end of its document (Qt documents run top down).
namespace ScrollViewScrolling {

void scrollToTop(QAbstractScrollArea* area);
void scrollToBottom(QAbstractScrollArea* area);

} // namespace ScrollViewScrolling
