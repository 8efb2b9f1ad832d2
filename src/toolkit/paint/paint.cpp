#include "toolkit/paint/paint.hpp"

#include <algorithm>
#include <cmath>

#include "toolkit/paint/box_text.hpp"
#include "toolkit/paint/find_by_id.hpp"

namespace toolkit {

namespace {

// A shape's box on the output, its edges on whole pixels, so that it has no blended rim and
// shapes of the same size stay the same size wherever they lie.
PixelRect on_pixels(const Item& item, const Fit& fit) {
    const auto snap = [&fit](double at, int offset) {
        return static_cast<int>(std::lround(offset + at * fit.scale));
    };
    const int x1 = snap(item.x1, fit.offset_x);
    const int y1 = snap(item.y1, fit.offset_y);
    return {x1, y1, snap(item.x2, fit.offset_x) - x1, snap(item.y2, fit.offset_y) - y1};
}

// Texts are drawn at a scale near the picture's, on a coarse grid of scales. The text library
// keeps every font it has drawn at each scale, glyphs and all, a few hundred of them; on the
// grid a storm of resizes meets a couple of dozen scales instead of one per cell size.
double text_scale(double scale) {
    const double steps = scale >= 0.5 ? 4.0 : 8.0;
    return std::max(1.0 / 8.0, std::round(scale * steps) / steps);
}

// How much larger a text is drawn than the picture's scale would have it.
double text_ratio(const Fit& fit) {
    return text_scale(fit.scale) / fit.scale;
}

// Black, or a grey where the picture's own background is black or nearly.
Colour surround_of(const Colour& background) {
    constexpr int kNearlyBlack = 0x10;
    constexpr std::uint8_t kGrey = 0x30;
    if (std::max({background.red, background.green, background.blue}) < kNearlyBlack) {
        return {kGrey, kGrey, kGrey, true};
    }
    return {0, 0, 0, true};
}

}  // namespace

Painter::Painter() : Painter(make_rasterizer()) {}

Painter::Painter(std::unique_ptr<Rasterizer> rasterizer) : rasterizer_(std::move(rasterizer)) {}

Painter::~Painter() = default;
void Painter::paint(const Canvas& canvas, const Pixels& target) {
    rasterizer_->target(target);
    paint(canvas, target.width, target.height);
}

void Painter::paint(const Canvas& canvas, int output_width, int output_height) {
    const Fit fit = fit_picture(output_width, output_height, canvas);
    text_ratio_ = text_ratio(fit);
    remember_all(canvas, fit);
    // This target is not the screen; whatever the screen shows has to be painted afresh.
    screen_fit_.reset();
    paint_within(canvas, fit, {0, 0, output_width, output_height}, nullptr);
}

const Region& Painter::paint_changes(const Canvas& canvas, const Pixels& target, bool everything) {
    const Fit fit = fit_picture(target.width, target.height, canvas);
    text_ratio_ = text_ratio(fit);
    bool whole = everything || canvas.changes_.everything || screen_fit_ != fit;
    screen_fit_ = fit;
    Region& damage = damage_;
    damage.clear();
    if (!whole) {
        whole = !compare_with_shown(canvas, fit, damage);
    }
    if (!whole) {
        damage.clip_to(target.bounds());
        // Clipping to a region of many pieces costs more than it saves.
        whole = damage.size() > kMostPieces;
    } else {
        // A whole paint may follow a new scale, after which texts are measured again.
        remember_all(canvas, fit);
    }
    if (whole) {
        damage.clear();
        damage.add(target.bounds());
    }
    if (!damage.empty()) {
        rasterizer_->target(target);
        paint_within(canvas, fit, target.bounds(), whole ? nullptr : &damage);
    }
    return damage;
}

// Where the window is larger than the picture, the picture's edge shows against a surround of
// another shade: a player sees where the board ends.
void Painter::paint_within(const Canvas& canvas, const Fit& fit, const PixelRect& output,
                           const Region* only) {
    Rasterizer& raster = *rasterizer_;
    raster.begin(only);
    const Colour background = canvas.background();
    const PixelRect picture =
        covering(fit.offset_x, fit.offset_y, fit.offset_x + canvas.width() * fit.scale,
                 fit.offset_y + canvas.height() * fit.scale);
    if (intersection(picture, output) != output) {
        raster.fill(surround_of(background));
    }
    raster.fill_rect(intersection(picture, output), background);
    // Shapes are drawn in output pixels, texts in the picture's own coordinates.
    raster.clip(fit.offset_x, fit.offset_y, canvas.width() * fit.scale,
                canvas.height() * fit.scale);
    // Each update re-lays every text, so it is made only when the texts' scale really
    // changes.
    if (texts_scale_ != text_scale(fit.scale)) {
        raster.texts_at(fit, text_scale(fit.scale));
        texts_scale_ = text_scale(fit.scale);
    }
    const std::vector<Item>& items = canvas.items();
    // Most items lie far from a tick's few changes: one box around them all turns those away.
    const PixelRect reach = only != nullptr ? only->extents() : PixelRect{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PixelRect& shown = painted_[i].shown;
        if (only != nullptr && (!overlap(reach, shown) || !only->touches(shown))) {
            continue;
        }
        paint_item(fit, items[i], painted_[i]);
    }
    raster.finish();
}

std::optional<Box> Painter::box_painted(ItemId id) const {
    const Painted* found = find_by_id(painted_, id);
    return found ? std::optional<Box>(box_of(*found)) : std::nullopt;
}

const TextExtents& Painter::laid_out(Lettering& lettering) {
    if (!lettering.layout) {
        lettering.layout = rasterizer_->lay_out(lettering.text, lettering.font);
        lettering.measured_at.reset();
    }
    // Before the first paint sets the texts' scale, at the rasterizer's own.
    const double scale = texts_scale_.value_or(0.0);
    if (lettering.measured_at != scale) {
        lettering.extents = rasterizer_->measure(*lettering.layout);
        lettering.measured_at = scale;
    }
    return lettering.extents;
}

Box Painter::text_box(const Item& item, Lettering& lettering) {
    if (item.text.empty()) {
        return {item.x1, item.y1, item.x1, item.y1};
    }
    if (!fonts_available()) {
        return BoxText(item).bounds();
    }
    const TextExtents& extents = laid_out(lettering);
    const Box& ink = extents.ink;
    const Box& logical = extents.logical;
    const double left = item.x1 - (logical.x2 - logical.x1) / 2.0 - logical.x1;
    const double top = item.y1 - (logical.y2 - logical.y1) / 2.0 - logical.y1;
    const double x_from = std::min(ink.x1, logical.x1);
    const double x_to = std::max(ink.x2, logical.x2);
    const double y_from = std::min(ink.y1, logical.y1);
    const double y_to = std::max(ink.y2, logical.y2);
    const auto drawn = [this](double at, double centre) {
        return centre + (at - centre) * text_ratio_;
    };
    return {drawn(left + x_from, item.x1), drawn(top + y_from, item.y1),
            drawn(left + x_to, item.x1), drawn(top + y_to, item.y1)};
}

// A rectangle's outline is the ring of its edge pixels and its fill what lies inside, each on
// whole pixels. A filled rectangle is painted as its outline's colour whole and its fill
// inside: two single boxes, the fastest path of every drawing library.
void Painter::paint_rectangle(const PixelRect& box, const Colour& fill, const Colour& outline,
                              int line) {
    Rasterizer& raster = *rasterizer_;
    if (outline.present) {
        if (fill.present || box.width <= 2 * line || box.height <= 2 * line) {
            raster.fill_rect(box, outline);
        } else {
            raster.fill_rect({box.x, box.y, box.width, line}, outline);
            raster.fill_rect({box.x, box.bottom() - line, box.width, line}, outline);
            raster.fill_rect({box.x, box.y + line, line, box.height - 2 * line}, outline);
            raster.fill_rect({box.right() - line, box.y + line, line, box.height - 2 * line},
                             outline);
        }
    }
    if (fill.present) {
        const int inset = outline.present ? line : 0;
        const PixelRect inside{box.x + inset, box.y + inset, box.width - 2 * inset,
                               box.height - 2 * inset};
        if (!inside.empty()) {
            raster.fill_rect(inside, fill);
        }
    }
}

// The boxes on whole pixels too, so that they look the same on every system.
void Painter::paint_text_as_boxes(const Fit& fit, const Item& item) {
    const BoxText boxes(item);
    const auto device = [&fit](double at, int offset) {
        return static_cast<int>(std::lround(offset + at * fit.scale));
    };
    const int line = std::max(1, static_cast<int>(std::lround(boxes.thickness() * fit.scale)));
    for (const Box& box : boxes.boxes()) {
        const int x1 = device(box.x1, fit.offset_x);
        const int y1 = device(box.y1, fit.offset_y);
        paint_rectangle(
            {x1, y1, device(box.x2, fit.offset_x) - x1, device(box.y2, fit.offset_y) - y1},
            Colour{}, item.fill, line);
    }
}

void Painter::paint_item(const Fit& fit, const Item& item, Painted& painted) {
    switch (item.kind) {
        case ItemKind::text:
            paint_text(fit, item, *painted.lettering);
            break;
        case ItemKind::rectangle:
            paint_rectangle(on_pixels(item, fit), item.fill, item.outline, fit.line_width());
            break;
        case ItemKind::oval:
            rasterizer_->oval(on_pixels(item, fit), item.fill, item.outline, fit.line_width());
            break;
    }
}

void Painter::paint_text(const Fit& fit, const Item& item, Lettering& lettering) {
    if (!item.fill.present || item.text.empty()) {
        return;
    }
    if (!fonts_available()) {
        paint_text_as_boxes(fit, item);
        return;
    }
    // The block is centred on the item's point, in the picture's units about that point; the
    // point goes where the fit puts it, the block around it at the texts' own scale.
    const Box logical = laid_out(lettering).logical;
    const double scale = text_scale(fit.scale);
    const double origin_x = -(logical.x2 - logical.x1) / 2 - logical.x1;
    const double origin_y = -(logical.y2 - logical.y1) / 2 - logical.y1;
    const TextPlacement at{fit.offset_x + item.x1 * fit.scale + origin_x * scale,
                           fit.offset_y + item.y1 * fit.scale + origin_y * scale, scale};
    rasterizer_->text(*lettering.layout, item.fill, at);
}

}  // namespace toolkit
