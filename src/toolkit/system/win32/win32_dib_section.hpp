#pragma once

#include <windows.h>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/system/win32/win32_handles.hpp"

namespace toolkit::win32 {

// Pixels that GDI draws into and blits from: a top-down 32-bit DIB section, whose words are
// the toolkit's 0x00RRGGBB, selected into a memory device context of its own.
class DibSection {
  public:
    // Empty when there is no memory for it, or no device context.
    bool remake(int width, int height);
    void drop();

    explicit operator bool() const { return bitmap_ != nullptr; }
    bool has_size(int width, int height) const {
        return bitmap_ && pixels_.width == width && pixels_.height == height;
    }
    HDC dc() const { return dc_.get(); }
    // Written directly only after GDI has finished what it was asked (GdiFlush).
    const Pixels& pixels() const { return pixels_; }

  private:
    // In this order, so that the bitmap is put out of the context before either goes.
    MemoryDcPtr dc_;
    GdiPtr<HBITMAP> bitmap_;
    Selection selected_;
    Pixels pixels_;
};

}  // namespace toolkit::win32
