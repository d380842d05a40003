#pragma once
// The window manager's calls that drag a borderless window by its surface.
#include <cstdint>

namespace forms {

constexpr std::int32_t WM_NCLBUTTONDOWN = 0xA1;
constexpr std::int32_t HTCAPTION = 2;

class WindowManager {
public:
    virtual ~WindowManager() = default;
    virtual void ReleaseCapture() = 0;
    // WM_NCLBUTTONDOWN with HTCAPTION arms a move of the window and returns at once.
    virtual std::int32_t SendMessageA(std::uintptr_t hWnd, std::int32_t message, std::int32_t wParam,
                                      std::int32_t lParam) = 0;
};

// When the pointer then travels beyond the desktop's drag distance with the left
// button down, asks the window manager to move the window; where it refuses or
// there is none, moves the window itself until the button is released.
class DesktopWindowManager : public WindowManager {
public:
    void ReleaseCapture() override;
    std::int32_t SendMessageA(std::uintptr_t hWnd, std::int32_t message, std::int32_t wParam,
                              std::int32_t lParam) override;
};

} // namespace forms
