#pragma once

class QWidget;

// Whether the user is typing in a control.
namespace ViewFocus {

// True when the focus widget of the control's window is the control itself or a text
// editor inside it (the editor of an editable combo or spin box).
bool isTextFieldInFocus(const QWidget* control);

} // namespace ViewFocus
