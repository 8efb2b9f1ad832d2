// GDI for rectangles and texts, the rasterizer on Windows. It paints into a DIB section of its
// own, the target's size, and copies what it painted into the target. GDI's ovals are not
// smoothed, nor GDI+'s under Wine, so ovals are worked out here, pixel by pixel, from how much
// of each pixel they cover.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "toolkit/rasterizer.hpp"
#include "toolkit/win32/dib_section.hpp"
#include "toolkit/win32/win32_handles.hpp"

namespace toolkit {

namespace {

// Texts are measured at this many times their size, where GDI's widths are nearly those of the
// font's design, so that their boxes hold at every scale they are drawn at.
constexpr double kMeasureScale = 4.0;
// Samples per pixel along each axis, for how much of a pixel an oval covers.
constexpr int kSamples = 4;

// Channels outside 0 to 1 are clamped, because the cast to BYTE would wrap them: 1.2 gives 306 and
// so 255, where the cast alone would give 50.
COLORREF colour_ref(const Colour& colour) {
    const auto byte = [](double channel) {
        return static_cast<BYTE>(std::clamp(std::lround(channel * 255.0), 0L, 255L));
    };
    return RGB(byte(colour.red), byte(colour.green), byte(colour.blue));
}

// A COLORREF keeps red in its lowest byte, a pixel of the canvas keeps blue there, so the channels
// are put in the other order: pure red is 0x0000FF as a COLORREF and 0xFF0000 as a word.
std::uint32_t word_of(const Colour& colour) {
    const COLORREF ref = colour_ref(colour);
    return (static_cast<std::uint32_t>(GetRValue(ref)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(ref)) << 8) | GetBValue(ref);
}

// Blends each channel by itself, so that none carries into its neighbour. White over black at a
// coverage of 0.25 gives 63.75, rounded to 64, in each channel: 0x404040. At 0 and 1 the words
// come back exactly as given.
std::uint32_t mix(std::uint32_t under, std::uint32_t over, double coverage) {
    if (coverage <= 0.0) {
        return under;
    }
    if (coverage >= 1.0) {
        return over;
    }
    std::uint32_t mixed = 0;
    for (const int shift : {16, 8, 0}) {
        const double a = (under >> shift) & 0xff;
        const double b = (over >> shift) & 0xff;
        mixed |= static_cast<std::uint32_t>(std::lround(a + (b - a) * coverage)) << shift;
    }
    return mixed;
}

RECT rect_of(const PixelRect& area) {
    return {area.x, area.y, area.right(), area.bottom()};
}

// What lay_out() keeps between calls: `text` and `font` tell whether the layout still holds,
// `lines` and `extents` are its results. text() draws from `lines` and `font` alone.
struct GdiText final : TextLayout {
    std::string text;
    std::vector<std::wstring> lines;
    Font font;
    TextExtents extents;
};

std::vector<std::wstring> lines_of(const std::string& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // For the last line `end` is npos, and the huge count that results is cut by substr() to
        // what is left. An empty text gives one empty line, and "a\n" gives "a" and an empty one,
        // so the list is never empty.
        lines.push_back(win32::widen(text.substr(start, end - start)));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// A frame runs from target() through begin() and the painting calls to finish(). begin() saves the
// canvas's state and finish() restores it, so the two must come in pairs. Texts can be laid out at
// any time, since they are measured in a device context of their own.
class GdiRasterizer final : public Rasterizer {
  public:
    void target(const Pixels& pixels) override;
    void begin(const Region* only) override;
    void finish() override;
    void fill(const Colour& colour) override;
    void clip(double x, double y, double width, double height) override;
    void rectangle(const PixelRect& box, const Colour& fill, const Colour& outline,
                   int line) override;
    void oval(const PixelRect& box, const Colour& fill, const Colour& outline, int line) override;
    void texts_at(const Fit&, double) override { fonts_.clear(); }
    TextExtents lay_out(std::unique_ptr<TextLayout>& layout, const std::string& text,
                        const Font& font) override;
    void text(TextLayout& layout, const Colour& colour, const TextPlacement& at) override;
    void hollow_boxes(const std::vector<Box>& boxes, double thickness, const Colour& colour,
                      const Fit& fit) override;

  private:
    HFONT font_of(const Font& font, int pixels);
    void fill_rect(const PixelRect& area, const Colour& colour);

    win32::DibSection canvas_;
    Pixels target_;
    Region only_;
    // The clip as clip() has narrowed it, kept beside the device context's own because oval()
    // writes pixels directly, where GDI's clip has no effect.
    PixelRect picture_;
    // Keyed by family and height in pixels. The map owns the fonts, so a handle from font_of() is
    // good only until texts_at() empties it.
    std::map<std::pair<std::string, int>, win32::GdiPtr<HFONT>> fonts_;
    // A device context to measure in while nothing is being painted.
    win32::MemoryDcPtr measuring_{CreateCompatibleDC(nullptr)};
};

void GdiRasterizer::target(const Pixels& pixels) {
    target_ = pixels;
    if (!canvas_.has_size(pixels.width, pixels.height)) {
        canvas_.remake(pixels.width, pixels.height);
    }
}

void GdiRasterizer::begin(const Region* only) {
    // No region means the whole target. The areas are cut to the target because finish() copies
    // their rows without checking bounds.
    only_ = only != nullptr ? *only : Region(target_.bounds());
    only_.clip_to(target_.bounds());
    picture_ = target_.bounds();
    if (!canvas_) {
        return;
    }
    // Undone by finish(), so the clip and the background mode set from here on last for one frame.
    SaveDC(canvas_.dc());
    // The clip as one region of the areas asked for.
    win32::GdiPtr<HRGN> clip(CreateRectRgn(0, 0, 0, 0));
    // The region starts empty and grows by each area; with no areas it stays empty and GDI paints
    // nothing.
    for (const PixelRect& area : only_.areas()) {
        const win32::GdiPtr<HRGN> piece(CreateRectRgn(area.x, area.y, area.right(), area.bottom()));
        CombineRgn(clip.get(), clip.get(), piece.get(), RGN_OR);
    }
    // GDI takes a copy of the region, so `clip` may be deleted when this method ends.
    SelectClipRgn(canvas_.dc(), clip.get());
    // Otherwise TextOutW would fill the cells behind the glyphs with the background colour.
    SetBkMode(canvas_.dc(), TRANSPARENT);
}

void GdiRasterizer::finish() {
    if (!canvas_ || !target_) {
        return;
    }
    RestoreDC(canvas_.dc(), -1);
    // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
    // read.
    GdiFlush();
    const Pixels& painted = canvas_.pixels();
    // Only the areas asked for are copied, row by row, and the rest of the target keeps what it
    // showed.
    for (const PixelRect& area : only_.areas()) {
        for (int y = area.y; y < area.bottom(); ++y) {
            std::memcpy(&target_.at(area.x, y), &painted.at(area.x, y),
                        static_cast<std::size_t>(area.width) * sizeof(std::uint32_t));
        }
    }
}

void GdiRasterizer::fill_rect(const PixelRect& area, const Colour& colour) {
    if (!canvas_ || area.empty()) {
        return;
    }
    const win32::GdiPtr<HBRUSH> brush(CreateSolidBrush(colour_ref(colour)));
    const RECT rect = rect_of(area);
    // The device context's clip limits the fill, so the area may reach beyond it.
    FillRect(canvas_.dc(), &rect, brush.get());
}

void GdiRasterizer::fill(const Colour& colour) {
    fill_rect(target_.bounds(), colour);
}

void GdiRasterizer::clip(double x, double y, double width, double height) {
    // The edges are rounded outwards, so that a pixel partly inside is kept: x 1.5 and width 2
    // give left 1 and right 4. Each call intersects with the clip before it, so the clip only
    // narrows until the next begin().
    const auto left = static_cast<int>(std::floor(x));
    const auto top = static_cast<int>(std::floor(y));
    picture_ = intersection(picture_, {left, top, static_cast<int>(std::ceil(x + width)) - left,
                                       static_cast<int>(std::ceil(y + height)) - top});
    if (canvas_) {
        IntersectClipRect(canvas_.dc(), picture_.x, picture_.y, picture_.right(),
                          picture_.bottom());
    }
}

// The outline the ring of `line` pixels along the edge, the fill inside it: plain boxes.
void GdiRasterizer::rectangle(const PixelRect& box, const Colour& fill, const Colour& outline,
                              int line) {
    if (outline.present) {
        // With a fill, the whole box can take the outline's colour, since the fill then covers its
        // inside. A box too small to have an inside is also painted whole: 5 wide with a line of
        // 3, the two sides would overlap.
        if (fill.present || box.width <= 2 * line || box.height <= 2 * line) {
            fill_rect(box, outline);
        } else {
            // The top and bottom strips take the corners, and the sides run only between them: in
            // a box 8 high with a line of 2, the sides are 4 high.
            fill_rect({box.x, box.y, box.width, line}, outline);
            fill_rect({box.x, box.bottom() - line, box.width, line}, outline);
            fill_rect({box.x, box.y + line, line, box.height - 2 * line}, outline);
            fill_rect({box.right() - line, box.y + line, line, box.height - 2 * line}, outline);
        }
    }
    if (fill.present) {
        const int inset = outline.present ? line : 0;
        fill_rect({box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset},
                  fill);
    }
}

// The fill covers the oval in the box; the outline, a line `line` pixels wide, the band
// between its edge and the oval `line` pixels inside it. Each pixel takes its share of both.
void GdiRasterizer::oval(const PixelRect& box, const Colour& fill, const Colour& outline,
                         int line) {
    if (!canvas_ || box.empty()) {
        return;
    }
    // Earlier GDI calls must land before the pixels are read and written here, or they could be
    // blended wrongly or painted over the oval.
    GdiFlush();
    const double cx = box.x + box.width / 2.0;
    const double cy = box.y + box.height / 2.0;
    const double rx = box.width / 2.0;
    const double ry = box.height / 2.0;
    // Scales the point's distance from the centre by the radii, less `inset`, and compares it with
    // the unit circle. Where the inset uses up a radius nothing is inside, so a line of 3 in a box
    // 6 wide makes the whole oval band.
    const auto inside = [&](double x, double y, double inset) {
        const double ax = rx - inset;
        const double ay = ry - inset;
        if (ax <= 0 || ay <= 0) {
            return false;
        }
        const double dx = (x - cx) / ax;
        const double dy = (y - cy) / ay;
        return dx * dx + dy * dy <= 1.0;
    };
    const std::uint32_t fill_word = word_of(fill);
    const std::uint32_t outline_word = word_of(outline);
    const Pixels& pixels = canvas_.pixels();
    // Bounds the loop cheaply; the extents may span gaps between the areas, which the test per
    // pixel leaves out.
    const PixelRect within = intersection(intersection(box, picture_), only_.extents());
    for (int y = within.y; y < within.bottom(); ++y) {
        for (int x = within.x; x < within.right(); ++x) {
            // Each pixel once, though the areas asked for may overlap.
            if (!only_.touches({x, y, 1, 1})) {
                continue;
            }
            int in_oval = 0;
            int in_band = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middles of a 4 by 4 grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const double px = x + (sx + 0.5) / kSamples;
                    const double py = y + (sy + 0.5) / kSamples;
                    if (inside(px, py, 0.0)) {
                        ++in_oval;
                        in_band += inside(px, py, line) ? 0 : 1;
                    }
                }
            }
            // Of 16 samples, 8 inside give a coverage of 0.5. The fill goes first and the outline
            // over it, so a pixel wholly in the band ends in exactly the outline's colour.
            constexpr double kAll = kSamples * kSamples;
            std::uint32_t& word = pixels.at(x, y);
            if (fill.present) {
                word = mix(word, fill_word, in_oval / kAll);
            }
            if (outline.present) {
                word = mix(word, outline_word, in_band / kAll);
            }
        }
    }
}

// Makes a font on first use and keeps it. The height is passed negative because CreateFontW then
// takes it as the em height, not as that of the whole cell.
HFONT GdiRasterizer::font_of(const Font& font, int pixels) {
    auto& made = fonts_[{font.family, pixels}];
    if (!made) {
        // Smoothed in grey, as on the other desktops; ClearType's colour fringes would be
        // taken for other colours.
        made.reset(CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, win32::widen(font.family).c_str()));
    }
    return made.get();
}

TextExtents GdiRasterizer::lay_out(std::unique_ptr<TextLayout>& layout, const std::string& text,
                                   const Font& font) {
    if (!layout) {
        layout = std::make_unique<GdiText>();
    }
    auto& gdi = static_cast<GdiText&>(*layout);
    // A fresh layout has an empty text too; its lack of lines is what tells it from one already
    // laid out for an empty text.
    if (gdi.text == text && gdi.font.family == font.family && gdi.font.points == font.points &&
        !gdi.lines.empty()) {
        return gdi.extents;
    }
    gdi.text = text;
    gdi.font = font;
    gdi.lines = lines_of(text);
    HDC dc = measuring_.get();
    const win32::Selection selected(
        dc, font_of(font, static_cast<int>(std::lround(em_of(font) * kMeasureScale))));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    long widest = 0;
    for (const std::wstring& line : gdi.lines) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        // An empty line adds no width but still counts in the height below.
        widest = std::max(widest, extent.cx);
    }
    const double width = widest / kMeasureScale;
    const double height = static_cast<double>(gdi.lines.size()) * metrics.tmHeight / kMeasureScale;
    // GDI tells no ink box; glyphs may reach a little past their advance.
    const double spill = em_of(font) * 0.15;
    // The first box is the second widened by the spill on all sides: an em of 20 adds 3.
    gdi.extents = {{-spill, -spill, width + spill, height + spill}, {0.0, 0.0, width, height}};
    return gdi.extents;
}

void GdiRasterizer::text(TextLayout& layout, const Colour& colour, const TextPlacement& at) {
    if (!canvas_) {
        return;
    }
    auto& gdi = static_cast<GdiText&>(layout);
    HDC dc = canvas_.dc();
    // At least 1, since a height of 0 makes CreateFontW choose a default size.
    const int pixels = std::max(1, static_cast<int>(std::lround(em_of(gdi.font) * at.scale)));
    const win32::Selection selected(dc, font_of(gdi.font, pixels));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetTextColor(dc, colour_ref(colour));
    // The anchor is placed by the fit, and the text's distance from it grows with the text's own
    // scale. With offset 10, fit scale 2, anchor 100, origin 90 and text scale 1.5, left is 10 +
    // 200 - 15 = 195.
    const double left =
        at.fit.offset_x + at.anchor_x * at.fit.scale + (at.origin_x - at.anchor_x) * at.scale;
    const double top =
        at.fit.offset_y + at.anchor_y * at.fit.scale + (at.origin_y - at.anchor_y) * at.scale;
    for (std::size_t i = 0; i < gdi.lines.size(); ++i) {
        const std::wstring& line = gdi.lines[i];
        // The top is rounded once and whole line heights are added, which keeps the lines evenly
        // spaced.
        TextOutW(dc, static_cast<int>(std::lround(left)),
                 static_cast<int>(std::lround(top)) + static_cast<int>(i) * metrics.tmHeight,
                 line.c_str(), static_cast<int>(line.size()));
    }
}

void GdiRasterizer::hollow_boxes(const std::vector<Box>& boxes, double thickness,
                                 const Colour& colour, const Fit& fit) {
    // Edges are rounded, not sizes, so boxes that share an edge still meet. At scale 1.5 and
    // offset 0, edges 1 and 3 become 2 and 5, a width of 3.
    const auto device = [&fit](double at, int offset) {
        return static_cast<int>(std::lround(offset + at * fit.scale));
    };
    // At least one pixel, so that a thin line does not vanish at small scales.
    const int line = std::max(1, static_cast<int>(std::lround(thickness * fit.scale)));
    for (const Box& box : boxes) {
        const int x1 = device(box.x1, fit.offset_x);
        const int y1 = device(box.y1, fit.offset_y);
        rectangle({x1, y1, device(box.x2, fit.offset_x) - x1, device(box.y2, fit.offset_y) - y1},
                  Colour{}, colour, line);
    }
}

}  // namespace

bool fonts_available() {
    // Asked once: the system's fonts do not come and go while the game runs.
    static const bool available = [] {
        const win32::MemoryDcPtr dc(CreateCompatibleDC(nullptr));
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        bool found = false;
        // The callback runs for the first font found, sets `found` through the LPARAM and returns
        // 0, which ends the enumeration.
        EnumFontFamiliesExW(
            dc.get(), &wanted,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) -> int {
                *reinterpret_cast<bool*>(data) = true;
                return 0;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        return found;
    }();
    return available;
}

std::unique_ptr<Rasterizer> make_rasterizer() {
    return std::make_unique<GdiRasterizer>();
}

}  // namespace toolkit
