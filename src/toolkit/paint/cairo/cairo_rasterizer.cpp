#include "toolkit/paint/cairo/cairo_rasterizer.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "toolkit/paint/paint.hpp"

namespace toolkit::cairo {

namespace {

struct PangoText final : TextLayout {
    PangoLayoutPtr layout;
};

void set_source(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

FontDescriptionPtr describe(const Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.family.c_str());
    pango_font_description_set_size(description.get(), font.points * PANGO_SCALE);
    pango_font_description_set_weight(description.get(), PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), PANGO_STYLE_NORMAL);
    return description;
}

void oval_path(cairo_t* cr, const PixelRect& box, double inset) {
    const double width = box.width - 2 * inset;
    const double height = box.height - 2 * inset;
    if (width <= 0 || height <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, box.x + box.width / 2.0, box.y + box.height / 2.0);
    cairo_scale(cr, width / 2, height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

Box from_pango(const PangoRectangle& area) {
    return {area.x / double(PANGO_SCALE), area.y / double(PANGO_SCALE),
            (area.x + area.width) / double(PANGO_SCALE),
            (area.y + area.height) / double(PANGO_SCALE)};
}

}  // namespace

bool fontconfig_has_fonts() {
    // Asked once: fontconfig's fonts do not come and go while the game runs.
    // Pango always names its generic families, so fontconfig is asked for real fonts.
    static const bool available = [] {
        const FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
        return fonts != nullptr && fonts->nfont > 0;
    }();
    return available;
}

CairoRasterizer::CairoRasterizer()
    : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    pango_cairo_context_set_resolution(context_.get(), kDotsPerInch);
    // Metrics that do not snap to the device grid keep a text's size the same at every scale.
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
}

CairoRasterizer::~CairoRasterizer() = default;

// The buffers a platform paints into alternate, or stay: each keeps its surface and context
// for as long as it does, and one made for pixels no longer painted gives way.
void CairoRasterizer::target(const Pixels& pixels) {
    const auto same = [&pixels](const Kept& kept) {
        return kept.surface && pixels.words == kept.pixels.words &&
               pixels.width == kept.pixels.width && pixels.height == kept.pixels.height &&
               pixels.stride == kept.pixels.stride;
    };
    auto found = std::find_if(kept_.begin(), kept_.end(), same);
    if (found == kept_.end()) {
        Kept& kept = kept_[next_kept_];
        next_kept_ = (next_kept_ + 1) % kept_.size();
        kept.cr.reset();
        kept.surface.reset(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.words), CAIRO_FORMAT_RGB24, pixels.width,
            pixels.height, pixels.stride * 4));
        kept.cr.reset(cairo_create(kept.surface.get()));
        kept.pixels = pixels;
        found = kept_.begin() + (&kept - kept_.data());
    }
    pixels_ = pixels;
    cr_ = found->cr.get();
    own_pixels_ = true;
}

void CairoRasterizer::target(cairo_t* cr) {
    cr_ = cr;
    own_pixels_ = false;
}

// Into the toolkit's own pixels Cairo's state is set up only once something is drawn through
// it: a tick that fills a few boxes by hand pays nothing for it.
void CairoRasterizer::begin(const Region* only) {
    cairo_ready_ = false;
    clip_pending_.reset();
    limited_ = only != nullptr;
    if (own_pixels_) {
        limit_paint(only_, only, pixels_.bounds());
        clip_ = pixels_.bounds();
        clip_on_whole_pixels_ = true;
        return;
    }
    if (limited_) {
        only_ = *only;
    }
    ready_cairo();
}

// Pixels the platform wrote meanwhile (a buffer brought up to date) need no telling: Cairo
// reads its image surfaces' memory afresh each time, and never holds the target as a source.
void CairoRasterizer::ready_cairo() {
    if (cairo_ready_) {
        return;
    }
    cairo_ready_ = true;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    if (limited_) {
        // As bands that do not overlap, which Cairo clips to as a region, its fast path.
        const CairoRegionPtr bands(cairo_region_create());
        for (const PixelRect& area : only_.areas()) {
            const cairo_rectangle_int_t box{area.x, area.y, area.width, area.height};
            cairo_region_union_rectangle(bands.get(), &box);
        }
        for (int i = 0; i < cairo_region_num_rectangles(bands.get()); ++i) {
            cairo_rectangle_int_t box;
            cairo_region_get_rectangle(bands.get(), i, &box);
            cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
        }
        cairo_clip(cr_);
    }
    if (clip_pending_) {
        const auto [x, y, width, height] = *std::exchange(clip_pending_, std::nullopt);
        cairo_rectangle(cr_, x, y, width, height);
        cairo_clip(cr_);
    }
}

void CairoRasterizer::finish() {
    if (!cairo_ready_) {
        return;
    }
    cairo_restore(cr_);
    cairo_surface_flush(cairo_get_target(cr_));
    cairo_ready_ = false;
}

void CairoRasterizer::fill(const Colour& colour) {
    if (fills_by_hand()) {
        fill_by_hand(pixels_.bounds(), colour);
        return;
    }
    ready_cairo();
    set_source(cr_, colour);
    cairo_paint(cr_);
}

void CairoRasterizer::clip(double x, double y, double width, double height) {
    if (!cairo_ready_ && !clip_pending_) {
        clip_pending_ = {x, y, width, height};
    } else {
        ready_cairo();
        cairo_rectangle(cr_, x, y, width, height);
        cairo_clip(cr_);
    }
    const PixelRect whole = covering(x, y, x + width, y + height);
    clip_ = intersection(clip_, whole);
    clip_on_whole_pixels_ = clip_on_whole_pixels_ && whole.x == x && whole.y == y &&
                            whole.width == width && whole.height == height;
}

void CairoRasterizer::fill_rect(const PixelRect& area, const Colour& colour) {
    if (area.empty()) {
        return;
    }
    if (fills_by_hand()) {
        fill_by_hand(area, colour);
        return;
    }
    ready_cairo();
    cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
    set_source(cr_, colour);
    cairo_fill(cr_);
}

void CairoRasterizer::fill_by_hand(const PixelRect& area, const Colour& colour) {
    if (cairo_ready_) {
        cairo_surface_flush(cairo_get_target(cr_));
    }
    fill_within(pixels_, area, word_of(colour), only_, clip_);
    const PixelRect touched = intersection(intersection(area, only_.extents()), clip_);
    if (!touched.empty()) {
        cairo_surface_mark_dirty_rectangle(cairo_get_target(cr_), touched.x, touched.y,
                                           touched.width, touched.height);
    }
}

// An oval's edge keeps its smoothing.
void CairoRasterizer::oval(const PixelRect& box, const Colour& fill, const Colour& outline,
                           int line) {
    ready_cairo();
    if (fill.present) {
        oval_path(cr_, box, 0.0);
        set_source(cr_, fill);
        cairo_fill(cr_);
    }
    if (outline.present) {
        // A line centred half its width inside the box covers exactly the box's edge.
        oval_path(cr_, box, line / 2.0);
        cairo_set_line_width(cr_, line);
        set_source(cr_, outline);
        cairo_stroke(cr_);
    }
}

void CairoRasterizer::texts_at(const Fit& fit, double scale) {
    ready_cairo();
    cairo_save(cr_);
    cairo_translate(cr_, fit.offset_x, fit.offset_y);
    cairo_scale(cr_, scale, scale);
    // Pango keeps the fonts of every scale met, which the painter's coarse grid of text scales
    // bounds. Its cache is not cleared: Pango matches and sorts fonts on a thread of its own,
    // which, holding the last hold on a pattern that a clear let go of, takes it out of the
    // font map's table while this thread empties and makes that table anew (a divide error in
    // GLib's hash lookup, seen once as a game started beside busy cores).
    pango_cairo_update_context(cr_, context_.get());
    cairo_restore(cr_);
}

std::unique_ptr<TextLayout> CairoRasterizer::lay_out(const std::string& text, const Font& font) {
    auto made = std::make_unique<PangoText>();
    made->layout.reset(pango_layout_new(context_.get()));
    const FontDescriptionPtr description = describe(font);
    pango_layout_set_font_description(made->layout.get(), description.get());
    pango_layout_set_alignment(made->layout.get(), PANGO_ALIGN_LEFT);
    pango_layout_set_text(made->layout.get(), text.c_str(), static_cast<int>(text.size()));
    return made;
}

// A layout made before the context's scale changed follows it: Pango looks at the context
// again when asked for extents.
TextExtents CairoRasterizer::measure(TextLayout& layout) {
    PangoRectangle ink{};
    PangoRectangle logical{};
    pango_layout_get_extents(static_cast<PangoText&>(layout).layout.get(), &ink, &logical);
    return {from_pango(ink), from_pango(logical)};
}

void CairoRasterizer::text(TextLayout& layout, const Colour& colour, const TextPlacement& at) {
    ready_cairo();
    cairo_save(cr_);
    cairo_translate(cr_, at.x, at.y);
    cairo_scale(cr_, at.scale, at.scale);
    cairo_move_to(cr_, 0, 0);
    set_source(cr_, colour);
    pango_cairo_show_layout(cr_, static_cast<PangoText&>(layout).layout.get());
    cairo_restore(cr_);
}

void write_png(const Canvas& canvas, const std::string& path, double scale) {
    PixelBuffer buffer;
    const int width = static_cast<int>(std::lround(canvas.width() * scale));
    const int height = static_cast<int>(std::lround(canvas.height() * scale));
    if (!buffer.remake(width, height)) {
        throw std::runtime_error("no memory to paint " + path);
    }
    Painter painter;
    painter.paint(canvas, buffer.pixels());
    const Pixels pixels = buffer.pixels();
    const CairoSurfacePtr surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.words), CAIRO_FORMAT_RGB24, pixels.width,
        pixels.height, pixels.stride * 4));
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace toolkit::cairo
