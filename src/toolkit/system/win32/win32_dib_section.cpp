/*
 * Keeps a bitmap, the memory device context it is selected into and the view of its pixels in
 * step: remake builds all three or leaves the section empty.
 */
#include "toolkit/system/win32/win32_dib_section.hpp"

namespace toolkit::win32 {

bool DibSection::remake(int width, int height) {
    drop();
    if (width <= 0 || height <= 0) {
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // Negative: rows from the top, as the toolkit's pixels run.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) {
        return false;
    }
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || bits == nullptr) {
        drop();
        return false;
    }
    selected_ = Selection(dc_.get(), bitmap_.get());
    // The stride is the width, as 32-bit rows need no padding.
    pixels_ = {static_cast<std::uint32_t*>(bits), width, height, width};
    return true;
}

void DibSection::drop() {
    // The bitmap is deselected first, since DeleteObject fails on one still selected.
    selected_ = Selection();
    bitmap_.reset();
    dc_.reset();
    pixels_ = {};
}

}  // namespace toolkit::win32
