// GDI for rectangles and texts, the rasterizer on Windows. It paints into a DIB section of its
// own, the target's size, and copies what it painted into the target. GDI's ovals are not
// smoothed, nor GDI+'s under Wine, so ovals are the toolkit's own, from how much of each pixel
// they cover.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "toolkit/paint/coverage_oval.hpp"
#include "toolkit/paint/gdi/gdi_rasterizer.hpp"
#include "toolkit/system/win32/win32_dib_section.hpp"
#include "toolkit/system/win32/win32_handles.hpp"

namespace toolkit::gdi {

namespace {

// Texts are measured at this many times their size, where GDI's widths are nearly those of the
// font's design, so that their boxes hold at every scale they are drawn at.
constexpr double kMeasureScale = 4.0;

RECT rect_of(const PixelRect& area) {
    return {area.x, area.y, area.right(), area.bottom()};
}

struct GdiText final : TextLayout {
    GdiText(std::vector<std::wstring> lines, Font font)
        : lines(std::move(lines)), font(std::move(font)) {}
    std::vector<std::wstring> lines;
    Font font;
};

std::vector<std::wstring> lines_of(const std::string& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(win32::widen(text.substr(start, end - start)));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

class GdiRasterizer final : public Rasterizer {
  public:
    void target(const Pixels& pixels) override;
    void begin(const Region* only) override;
    void finish() override;
    void fill(const Colour& colour) override;
    void clip(double x, double y, double width, double height) override;
    void fill_rect(const PixelRect& area, const Colour& colour) override;
    void oval(const PixelRect& box, const Colour& fill, const Colour& outline, int line) override;
    void texts_at(const Fit&, double) override { fonts_.clear(); }
    std::unique_ptr<TextLayout> lay_out(const std::string& text, const Font& font) override;
    TextExtents measure(TextLayout& layout) override;
    void text(TextLayout& layout, const Colour& colour, const TextPlacement& at) override;

  private:
    HFONT font_of(const Font& font, int pixels);
    HBRUSH brush_of(const Colour& colour);

    win32::DibSection canvas_;
    Pixels target_;
    Region only_;
    PixelRect picture_;
    std::map<std::pair<std::string, int>, win32::GdiPtr<HFONT>> fonts_;
    // A picture has a few colours: each brush is made once.
    std::map<COLORREF, win32::GdiPtr<HBRUSH>> brushes_;
    // The clip, and a piece of it, kept from paint to paint and set anew each time.
    win32::GdiPtr<HRGN> clip_{CreateRectRgn(0, 0, 0, 0)};
    win32::GdiPtr<HRGN> piece_{CreateRectRgn(0, 0, 0, 0)};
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
    limit_paint(only_, only, target_.bounds());
    picture_ = target_.bounds();
    if (!canvas_) {
        return;
    }
    SaveDC(canvas_.dc());
    // The clip as one region of the areas asked for; the DC takes a copy of it.
    SetRectRgn(clip_.get(), 0, 0, 0, 0);
    for (const PixelRect& area : only_.areas()) {
        SetRectRgn(piece_.get(), area.x, area.y, area.right(), area.bottom());
        CombineRgn(clip_.get(), clip_.get(), piece_.get(), RGN_OR);
    }
    SelectClipRgn(canvas_.dc(), clip_.get());
    SetBkMode(canvas_.dc(), TRANSPARENT);
}

void GdiRasterizer::finish() {
    if (!canvas_ || !target_) {
        return;
    }
    RestoreDC(canvas_.dc(), -1);
    GdiFlush();
    const Pixels& painted = canvas_.pixels();
    for (const PixelRect& area : only_.areas()) {
        copy_area(painted, target_, area);
    }
}

void GdiRasterizer::fill_rect(const PixelRect& area, const Colour& colour) {
    if (!canvas_ || area.empty()) {
        return;
    }
    const RECT rect = rect_of(area);
    FillRect(canvas_.dc(), &rect, brush_of(colour));
}

void GdiRasterizer::fill(const Colour& colour) {
    fill_rect(target_.bounds(), colour);
}

void GdiRasterizer::clip(double x, double y, double width, double height) {
    picture_ = intersection(picture_, covering(x, y, x + width, y + height));
    if (canvas_) {
        IntersectClipRect(canvas_.dc(), picture_.x, picture_.y, picture_.right(),
                          picture_.bottom());
    }
}

// GDI's own drawing is flushed first: the oval is painted into the same pixels by hand.
void GdiRasterizer::oval(const PixelRect& box, const Colour& fill, const Colour& outline,
                         int line) {
    if (!canvas_ || box.empty()) {
        return;
    }
    GdiFlush();
    paint_coverage_oval(canvas_.pixels(), box, fill, outline, line, only_, picture_);
}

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

HBRUSH GdiRasterizer::brush_of(const Colour& colour) {
    const COLORREF ref = win32::colour_ref(colour);
    auto& made = brushes_[ref];
    if (!made) {
        made.reset(CreateSolidBrush(ref));
    }
    return made.get();
}

std::unique_ptr<TextLayout> GdiRasterizer::lay_out(const std::string& text, const Font& font) {
    return std::make_unique<GdiText>(lines_of(text), font);
}

TextExtents GdiRasterizer::measure(TextLayout& layout) {
    const auto& gdi = static_cast<const GdiText&>(layout);
    const Font& font = gdi.font;
    HDC dc = measuring_.get();
    const win32::Selection selected(
        dc, font_of(font, static_cast<int>(std::lround(em_of(font) * kMeasureScale))));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    long widest = 0;
    for (const std::wstring& line : gdi.lines) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        widest = std::max(widest, extent.cx);
    }
    const double width = widest / kMeasureScale;
    const double height = static_cast<double>(gdi.lines.size()) * metrics.tmHeight / kMeasureScale;
    // GDI tells no ink box; glyphs may reach a little past their advance.
    const double spill = em_of(font) * 0.15;
    return {{-spill, -spill, width + spill, height + spill}, {0.0, 0.0, width, height}};
}

void GdiRasterizer::text(TextLayout& layout, const Colour& colour, const TextPlacement& at) {
    if (!canvas_) {
        return;
    }
    auto& gdi = static_cast<GdiText&>(layout);
    HDC dc = canvas_.dc();
    const int pixels = std::max(1, static_cast<int>(std::lround(em_of(gdi.font) * at.scale)));
    const win32::Selection selected(dc, font_of(gdi.font, pixels));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetTextColor(dc, win32::colour_ref(colour));
    const double left = at.x;
    const double top = at.y;
    for (std::size_t i = 0; i < gdi.lines.size(); ++i) {
        const std::wstring& line = gdi.lines[i];
        TextOutW(dc, static_cast<int>(std::lround(left)),
                 static_cast<int>(std::lround(top)) + static_cast<int>(i) * metrics.tmHeight,
                 line.c_str(), static_cast<int>(line.size()));
    }
}

}  // namespace

bool has_fonts() {
    // Asked once: the system's fonts do not come and go while the game runs.
    static const bool available = [] {
        const win32::MemoryDcPtr dc(CreateCompatibleDC(nullptr));
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        bool found = false;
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

}  // namespace toolkit::gdi
