#pragma once

class PointingHandCursorButton;
class QWidget;

// The button looks of the popins: the answer that goes ahead (orange, white title), a
// second answer that also acts (dark grey, white title) and the one that holds back
// (white, grey border and title). Titles are set by the popin in its text styles.
namespace PopinButtons {

PointingHandCursorButton* makeConfirmButton(QWidget* parent);
PointingHandCursorButton* makeAlternativeButton(QWidget* parent);
PointingHandCursorButton* makeDismissButton(QWidget* parent);

} // namespace PopinButtons
