/*
 * Turns the toolkit's colours and UTF-8 strings into what Win32 calls take.
 */
#include "toolkit/system/win32/win32_handles.hpp"

#include <algorithm>
#include <cstdint>

#include "toolkit/frames/pixels.hpp"

namespace toolkit::win32 {

COLORREF colour_ref(const Colour& colour) {
    const std::uint32_t word = word_of(colour);
    // COLORREF has red in its low byte: 0x00FF8000 becomes 0x000080FF.
    return RGB((word >> 16) & 0xff, (word >> 8) & 0xff, word & 0xff);
}

std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    // This first call only counts; given an explicit length, it counts no terminating null.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(0, length)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace toolkit::win32
