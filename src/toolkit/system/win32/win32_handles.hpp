#pragma once

// Owners of Win32 handles and COM pointers, each released the one way its kind is.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

#include "toolkit/canvas.hpp"

namespace toolkit::win32 {

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using HandlePtr = std::unique_ptr<void, HandleCloser>;

struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <typename Handle>
using GdiPtr = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct LibraryFreer {
    void operator()(HMODULE library) const { FreeLibrary(library); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

struct DeviceNotificationEnder {
    void operator()(HDEVNOTIFY notification) const { UnregisterDeviceNotification(notification); }
};
using DeviceNotificationPtr = std::unique_ptr<void, DeviceNotificationEnder>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// A window's device context for as long as it lives.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context, and the one it replaced put back at the end.
class Selection {
  public:
    Selection() = default;
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() { restore(); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    Selection(Selection&& other) noexcept : dc_(other.dc_), old_(other.old_) {
        other.dc_ = nullptr;
    }
    Selection& operator=(Selection&& other) noexcept {
        if (this != &other) {
            restore();
            dc_ = other.dc_;
            old_ = other.old_;
            other.dc_ = nullptr;
        }
        return *this;
    }

  private:
    void restore() {
        if (dc_ != nullptr) {
            SelectObject(dc_, old_);
            dc_ = nullptr;
        }
    }
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

template <typename Interface>
struct ComReleaser {
    void operator()(Interface* pointer) const { pointer->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser<Interface>>;

// UTF-8 to the UTF-16 of Win32's wide calls.
std::wstring widen(const std::string& utf8);

// A colour as GDI takes it; black when it is not drawn.
COLORREF colour_ref(const Colour& colour);

}  // namespace toolkit::win32
