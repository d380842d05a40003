#pragma once
// The main window's own object that drags the borderless window: it hands a press
// on the surface to the window manager as if it were made on a title bar.
#include <cstdint>

#include "platform/forms/form.h"
#include "platform/forms/window_manager.h"

namespace pellomire {

class MainClass {
public:
    explicit MainClass(forms::WindowManager& windows) : windows_(windows) {}

    std::int32_t DragWindow(forms::Form& frm) {
        const std::uintptr_t hWnd = frm.hWnd();
        return windows_.SendMessageA(hWnd, forms::WM_NCLBUTTONDOWN, forms::HTCAPTION, 0);
    }

private:
    forms::WindowManager& windows_;
};

} // namespace pellomire
