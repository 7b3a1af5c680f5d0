#pragma once

class PointingHandCursorButton;
class QAbstractButton;
class QWidget;

// The button looks of the popins: the answer that goes ahead (orange, white title), a
// second answer that also acts (dark grey, white title) and the one that holds back
// (white, grey border and title). Titles are set by the popin in its text styles.
namespace PopinButtons {

PointingHandCursorButton* makeConfirmButton(QWidget* parent);
PointingHandCursorButton* makeAlternativeButton(QWidget* parent);
PointingHandCursorButton* makeDismissButton(QWidget* parent);

// What a button does for the keyboard: Return presses the popin's one confirming
// button, Escape its one dismissing button. The makers above set it; a popin that
// draws its own buttons sets it on them.
enum class Key
{
    None,
    Confirm,
    Dismiss
};
void setKey(QAbstractButton* button, Key key);
// The one visible, enabled button with that key inside the view; none when there are
// none or several (two offers to order: Return cannot choose).
QAbstractButton* buttonFor(const QWidget* view, Key key);
// A field whose own Return acts (a check of what was typed): Return typed there is not
// the popin's confirmation as well.
void setAnswersReturn(QWidget* field);
bool answersReturn(const QWidget* field);

} // namespace PopinButtons
