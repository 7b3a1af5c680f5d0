#pragma once

class Button;

namespace PopinButtonFit {

// Makes the button as wide as its title plus `padding` (cut to whole points), its right
// edge at `right`, its height and vertical place kept; answers its new left edge.
int toRight(Button* button, int right, int padding);

} // namespace PopinButtonFit
