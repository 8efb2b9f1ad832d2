// The window on Windows, on user32 and gdi32: a window of the game's class, per-monitor DPI
// aware, its client the canvas times the DPI; keys by X's names; the loop's wait in
// MsgWaitForMultipleObjectsEx on a high-resolution waitable timer; the frame a DIB section,
// of which only the changed rectangles are blitted.
#include <windows.h>
// Its device messages, which need windows.h first.
#include <dbt.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "toolkit/system/win32/end_requests.hpp"
#include "toolkit/system/win32/win32_dib_section.hpp"
#include "toolkit/system/win32/win32_handles.hpp"
#include "toolkit/window/win32/win32_keys.hpp"
#include "toolkit/window/win32/win32_platform.hpp"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
// Windows 10 1803 and later; MinGW-w64 10's headers lack it.
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace toolkit::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;
constexpr UINT kBaseDpi = 96;
// The icon the resource script gives the exe.
constexpr int kIconResource = 1;

// A waitable timer that comes back on time: the default 15.6 ms clock would make each 100 ms
// wait some 108 ms. Windows before 10 1803 refuses the flag, and gets a plain one.
HANDLE make_timer() {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
    return timer != nullptr ? timer : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

UINT dpi_of(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    return dpi != 0 ? dpi : kBaseDpi;
}

int scaled(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), static_cast<int>(kBaseDpi));
}

// The whole window's size for a client of this size at this DPI.
SIZE outer_size(Size client, UINT dpi) {
    RECT rect{0, 0, client.width, client.height};
    AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExStyle, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

class Win32Platform final : public Platform {
  public:
    explicit Win32Platform(const Application& application);
    // Messages the window's end brings are not ours to handle any more.
    ~Win32Platform() override { SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0); }
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    void set_title(const std::string& title) override {
        SetWindowTextW(window_.get(), win32::widen(title).c_str());
    }
    void set_icon(const Pixels& icon) override;
    void set_content_size(Size size, Size minimum) override;
    Size size() const override { return size_; }
    void show() override { ShowWindow(window_.get(), SW_SHOWNORMAL); }

    void wait(int timeout_ms) override;
    bool end_requested() const override { return win32::EndRequests::arrived(); }
    bool focused() const override { return active_; }
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override;
    void show_frame(const Region& changed) override;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void key_down(WPARAM virtual_key, LPARAM flags);
    void paint_from_frame();
    void place_for(UINT dpi);
    void read_events() override { dispatch_messages(); }
    void dispatch_messages();

    win32::HandlePtr timer_{make_timer()};
    win32::WindowPtr window_;
    win32::IconPtr icon_;
    // Told of the system's devices coming and going: a pad plugged in.
    win32::DeviceNotificationPtr devices_;
    // Whether the window is the one the person is using, as WM_ACTIVATE says.
    bool active_ = false;
    win32::DibSection frame_;
    Size content_{1, 1};
    Size minimum_{1, 1};
    Size size_{1, 1};
};

// Every kind of device, as a pad may come as any of them (HID, XUSB): the window is then told
// of each one's arrival.
HDEVNOTIFY listen_for_devices(HWND window) {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    return RegisterDeviceNotificationW(
        window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

// The class is the program's, registered once with the first window's name and background.
ATOM register_class(const std::wstring& name, const Colour& background) {
    WNDCLASSEXW wanted{};
    wanted.cbSize = sizeof wanted;
    wanted.style = CS_HREDRAW | CS_VREDRAW;
    wanted.lpfnWndProc = DefWindowProcW;
    wanted.hInstance = GetModuleHandleW(nullptr);
    wanted.hIcon = LoadIconW(wanted.hInstance, MAKEINTRESOURCEW(kIconResource));
    wanted.hIconSm = wanted.hIcon;
    wanted.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The picture's own background, so the first moment and any margin look as it does.
    wanted.hbrBackground = CreateSolidBrush(win32::colour_ref(background));
    wanted.lpszClassName = name.c_str();
    return RegisterClassExW(&wanted);
}

Win32Platform::Win32Platform(const Application& application) {
    win32::EndRequests::watch();
    // The manifest makes the process per-monitor aware; where it did not take, this may. A
    // refusal is no error: the process may be aware already.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    static const std::wstring kClassName = win32::widen(application.name);
    static const ATOM kClass = register_class(kClassName, Colour::parse(application.background));
    if (kClass == 0 || !timer_) {
        throw WindowError("cannot make a window (error " + std::to_string(GetLastError()) + ")");
    }
    window_.reset(CreateWindowExW(kExStyle, kClassName.c_str(), L"", kStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (!window_) {
        throw WindowError("cannot make a window (error " + std::to_string(GetLastError()) + ")");
    }
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    devices_.reset(listen_for_devices(window_.get()));
}

LRESULT CALLBACK Win32Platform::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT Win32Platform::handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_CLOSE:
            // The loop ends, and the window goes with the platform.
            input().close();
            return 0;
        case WM_SIZE: {
            const Size now{LOWORD(l), HIWORD(l)};
            if (now != size_ && now.width > 0 && now.height > 0) {
                size_ = now;
                input().repaint();
            }
            return 0;
        }
        case WM_PAINT:
            paint_from_frame();
            return 0;
        case WM_KEYDOWN:
            key_down(w, l);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt, and keys pressed with it: named as any key, and Windows' too, for its menu
            // and Alt+F4.
            key_down(w, l);
            return DefWindowProcW(window_.get(), message, w, l);
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(l);
            SetWindowPos(window_.get(), nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            input().repaint();
            return 0;
        }
        case WM_GETMINMAXINFO: {
            const UINT dpi = dpi_of(window_.get());
            const SIZE least =
                outer_size({scaled(minimum_.width, dpi), scaled(minimum_.height, dpi)}, dpi);
            auto* limits = reinterpret_cast<MINMAXINFO*>(l);
            limits->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_ACTIVATE:
            active_ = LOWORD(w) != WA_INACTIVE;
            return DefWindowProcW(window_.get(), message, w, l);
        case WM_DEVICECHANGE:
            input().devices_changed();
            return TRUE;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (w != FALSE) {
                win32::EndRequests::ask();
            }
            return 0;
        default:
            return DefWindowProcW(window_.get(), message, w, l);
    }
}

void Win32Platform::key_down(WPARAM virtual_key, LPARAM flags) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool caps = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
    // Bits 16 to 23: the scan code; bit 24: an extended key, the right one of two.
    const unsigned key =
        win32::sided_key(static_cast<unsigned>(virtual_key),
                         static_cast<unsigned>((flags >> 16) & 0xff), ((flags >> 24) & 1) != 0);
    std::string name = win32::key_name(key, shift != caps);
    if (name.empty()) {
        return;
    }
    // Bit 30: the key was down already, so this is the keyboard's repeat.
    const bool repeat = (flags & (LPARAM{1} << 30)) != 0;
    input().key(std::move(name), repeat);
}

// An area uncovered or restored: put back from the frame as it is, or painted anew when the
// frame is of another size.
void Win32Platform::paint_from_frame() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_.get(), &paint);
    if (frame_.has_size(size_.width, size_.height)) {
        const RECT& area = paint.rcPaint;
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, frame_.dc(),
               area.left, area.top, SRCCOPY);
    } else {
        input().repaint();
    }
    EndPaint(window_.get(), &paint);
}

void Win32Platform::set_icon(const Pixels& icon) {
    win32::DibSection colour;
    if (!colour.remake(icon.width, icon.height)) {
        return;
    }
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            // Opaque: the alpha byte full.
            colour.pixels().at(x, y) = icon.at(x, y) | 0xff000000u;
        }
    }
    const win32::GdiPtr<HBITMAP> mask(CreateBitmap(icon.width, icon.height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.get();
    info.hbmColor = static_cast<HBITMAP>(GetCurrentObject(colour.dc(), OBJ_BITMAP));
    win32::IconPtr made(CreateIconIndirect(&info));
    if (!made) {
        return;
    }
    SendMessageW(window_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made.get()));
    SendMessageW(window_.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made.get()));
    icon_ = std::move(made);
}

void Win32Platform::set_content_size(Size size, Size minimum) {
    content_ = size;
    minimum_ = minimum;
    place_for(dpi_of(window_.get()));
}

// Centred on the work area of its monitor, its client the canvas at this DPI.
void Win32Platform::place_for(UINT dpi) {
    const SIZE outer = outer_size({scaled(content_.width, dpi), scaled(content_.height, dpi)}, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_.get(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int x =
        static_cast<int>(work.left + std::max(0L, (work.right - work.left - outer.cx) / 2));
    const int y =
        static_cast<int>(work.top + std::max(0L, (work.bottom - work.top - outer.cy) / 2));
    SetWindowPos(window_.get(), nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(window_.get(), &client);
    size_ = {std::max(1, static_cast<int>(client.right)),
             std::max(1, static_cast<int>(client.bottom))};
}

void Win32Platform::dispatch_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            win32::EndRequests::ask();
            continue;
        }
        DispatchMessageW(&message);
    }
}

void Win32Platform::wait(int timeout_ms) {
    if (!events_arrived() && !win32::EndRequests::arrived() && timeout_ms != 0) {
        HANDLE waited[] = {win32::EndRequests::event(), timer_.get()};
        DWORD count = 1;
        if (timeout_ms > 0) {
            // Relative, in 100 ns units.
            LARGE_INTEGER due{};
            due.QuadPart = -static_cast<LONGLONG>(timeout_ms) * 10000;
            if (SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
                count = 2;
            }
        }
        const DWORD bound =
            count == 1 && timeout_ms > 0 ? static_cast<DWORD>(timeout_ms) : INFINITE;
        MsgWaitForMultipleObjectsEx(count, waited, bound, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count == 2) {
            CancelWaitableTimer(timer_.get());
        }
    }
    dispatch_messages();
}

Frame Win32Platform::frame() {
    const Size screen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const Size size = frame_size_within(size_, screen);
    if (frame_.has_size(size.width, size.height)) {
        return {frame_.pixels(), false};
    }
    if (!frame_.remake(size.width, size.height)) {
        return {};
    }
    return {frame_.pixels(), true};
}

void Win32Platform::show_frame(const Region& changed) {
    if (!frame_) {
        return;
    }
    const win32::WindowDc dc(window_.get());
    for (const PixelRect& area : changed.areas()) {
        BitBlt(dc.get(), area.x, area.y, area.width, area.height, frame_.dc(), area.x, area.y,
               SRCCOPY);
    }
}

}  // namespace

std::unique_ptr<Platform> open_platform(const Application& application) {
    return std::make_unique<Win32Platform>(application);
}

}  // namespace toolkit::win32
