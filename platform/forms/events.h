#pragma once
// Event handlers are plain callbacks set by the program. Every handler of a
// control array receives the element's Index (-1 for a control that is not an
// element, and for the form's own events).
#include <cstdint>
#include <functional>

namespace forms {

// Mouse buttons and shift keys as the events pass them.
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftKey : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
// KeyPress passes a key's character code; Esc, which has none, passes this.
constexpr std::int16_t KeyEscape = 27;

using IndexHandler = std::function<void(int index)>;
using MouseHandler = std::function<void(int index, int button, int shift, float x, float y)>;
using KeyHandler = std::function<void(int index, std::int16_t& keyAscii)>;

struct Handlers {
    IndexHandler Load, Activate, Resize; // forms
    IndexHandler Click, DblClick;
    MouseHandler MouseDown, MouseMove, MouseUp;
    KeyHandler KeyPress;
    IndexHandler Change, Scroll; // scroll bars
};

} // namespace forms
