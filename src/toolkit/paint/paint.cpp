#include "toolkit/paint/paint.hpp"

#include "toolkit/choices.hpp"
#include "toolkit/paint/bits.hpp"
#include "toolkit/paint/find_by_id.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace toolkit {

namespace {

// A text laid out as one hollow box per character, as where a font lacks a glyph: what is
// drawn when there is no font at all. Lines are left-aligned, the block centred on its point.
class BoxText {
  public:
    explicit BoxText(const Item& item) : x_(item.x1), y_(item.y1) {
        em_ = em_of(*item.font);
        std::vector<int> line{0};
        for (const unsigned char c : item.text) {
            if (c == '\n') {
                line.push_back(0);
            } else if ((c & 0xc0) != 0x80) {
                // One per character: the first byte of each in UTF-8.
                ++line.back();
            }
        }
        lines_ = line;
        for (const int characters : lines_) {
            widest_ = std::max(widest_, characters);
        }
    }

    Box bounds() const {
        const double width = widest_ * advance();
        const double height = static_cast<double>(lines_.size()) * line_height();
        return {x_ - width / 2 - 1, y_ - height / 2 - 1, x_ + width / 2 + 1, y_ + height / 2 + 1};
    }

    double thickness() const { return std::max(1.0, em_ / 14.0); }

    // One box per character, in the picture's coordinates.
    std::vector<Box> boxes() const {
        const Box block = bounds();
        std::vector<Box> boxes;
        for (std::size_t row = 0; row < lines_.size(); ++row) {
            const double top = block.y1 + 1 + row * line_height() + (line_height() - 0.8 * em_) / 2;
            for (int column = 0; column < lines_[row]; ++column) {
                const double left = block.x1 + 1 + column * advance() + 0.05 * em_;
                boxes.push_back({left, top, left + 0.5 * em_, top + 0.8 * em_});
            }
        }
        return boxes;
    }

  private:
    double advance() const { return 0.6 * em_; }
    double line_height() const { return 1.2 * em_; }

    double x_;
    double y_;
    double em_ = 0;
    std::vector<int> lines_;
    int widest_ = 0;
};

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

// The output pixels an area covers, with a pixel to spare for anti-aliased edges.
PixelRect on_output(const Box& box, const Fit& fit) {
    return grown(covering(fit.offset_x + box.x1 * fit.scale, fit.offset_y + box.y1 * fit.scale,
                          fit.offset_x + box.x2 * fit.scale, fit.offset_y + box.y2 * fit.scale),
                 1);
}

}  // namespace

int Fit::line_width() const {
    return std::max(1, static_cast<int>(std::lround(scale)));
}

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height,
                int grid) {
    if (output_width <= 0 || output_height <= 0 || picture_width <= 0 || picture_height <= 0) {
        return {1.0, 0, 0};
    }
    double scale = std::min(static_cast<double>(output_width) / picture_width,
                            static_cast<double>(output_height) / picture_height);
    if (grid > 0) {
        const double pixels_a_step = std::max(1.0, std::floor(scale * grid + 1e-9));
        scale = pixels_a_step / grid;
    }
    const auto margin = [scale](int output, int picture) {
        return static_cast<int>(std::floor((output - picture * scale) / 2.0));
    };
    return {scale, margin(output_width, picture_width), margin(output_height, picture_height)};
}

Fit fit_picture(int output_width, int output_height, const Canvas& canvas) {
    return fit_picture(output_width, output_height, canvas.width(), canvas.height(), canvas.grid());
}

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
    paint_within(canvas, fit, nullptr);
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
        paint_within(canvas, fit, whole ? nullptr : &damage);
    }
    return damage;
}

void Painter::remember_all(const Canvas& canvas, const Fit& fit) {
    // Both lists are in id order, so a text keeps its layout by walking them side by side.
    spare_.clear();
    auto old = painted_.begin();
    for (const Item& item : canvas.items()) {
        while (old != painted_.end() && old->id < item.id) {
            ++old;
        }
        std::unique_ptr<Lettering> lettering;
        if (old != painted_.end() && old->id == item.id) {
            lettering = std::move(old->lettering);
        }
        remember(spare_.emplace_back(), item, fit, std::move(lettering));
    }
    std::swap(painted_, spare_);
}

void Painter::remember(Painted& now, const Item& item, const Fit& fit,
                       std::unique_ptr<Lettering> lettering) {
    now.id = item.id;
    now.look = Look::of(item);
    if (item.kind == ItemKind::text) {
        if (!lettering) {
            lettering = std::make_unique<Lettering>();
        }
        // A lettering handed on from a text that showed something else keeps nothing of it.
        if (lettering->text != item.text || !(lettering->font == *item.font)) {
            lettering->text = item.text;
            lettering->font = *item.font;
            lettering->layout.reset();
        }
        lettering->box = text_box(item, *lettering);
    } else {
        lettering.reset();
    }
    now.lettering = std::move(lettering);
    now.shown = on_output(box_of(now), fit);
}

namespace {

// Alike to the bit, with no branch per coordinate: a -0 against a 0 counts as a change, which
// only paints an item again.
bool alike(const Look& painted, const Item& now) {
    const auto differ = [](double a, double b) {
        return bits_of<std::uint64_t>(a) ^ bits_of<std::uint64_t>(b);
    };
    return painted.kind == now.kind && painted.fill == now.fill && painted.outline == now.outline &&
           (differ(painted.x1, now.x1) | differ(painted.y1, now.y1) | differ(painted.x2, now.x2) |
            differ(painted.y2, now.y2)) == 0;
}

}  // namespace

// Whether an item shows the same as one painted: kind, place, colours, text and font; ids and
// tags aside.
bool Painter::shows(const Painted& painted, const Item& item) {
    if (!alike(painted.look, item)) {
        return false;
    }
    return item.kind != ItemKind::text || shows_text(painted, item);
}

bool Painter::shows_text(const Painted& painted, const Item& item) {
    return painted.lettering && painted.lettering->text == item.text &&
           painted.lettering->font == *item.font;
}

Box Painter::box_of(const Painted& painted) {
    if (painted.lettering) {
        return painted.lettering->box;
    }
    const Look& look = painted.look;
    return {look.x1, look.y1, look.x2, look.y2};
}

namespace {

// How far ahead the comparison looks for an item shown before, past items created or deleted
// in between: a tick inserts a head and drops a tail, each one item.
constexpr std::size_t kLookAhead = 4;

}  // namespace

// What was shown and what is to be shown, both in painting order, are walked side by side. An
// item alike to the one shown in its place keeps its box and layout and is not painted again;
// where they differ, a few items ahead on either side say whether items were deleted from the
// old or created in the new, and otherwise the one took the other's place. Every box that
// changed, before and after, is damage. Linear in the items, as the look-ahead is bounded.
bool Painter::compare_with_shown(const Canvas& canvas, const Fit& fit, Region& damage) {
    const std::vector<Item>& items = canvas.items();
    const auto add = [&](const Painted& gone) { damage.add(gone.shown); };
    const auto more_than_a_paint_can_take = [&damage] { return damage.size() > kMostPieces; };
    spare_used_ = 0;
    std::size_t old = 0;
    std::size_t now = 0;
    while (now < items.size()) {
        if (more_than_a_paint_can_take()) {
            return false;
        }
        // Most of a tick's items are alike to those shown, in long runs.
        const std::size_t alike_from = now;
        while (old < painted_.size() && now < items.size() && shows(painted_[old], items[now])) {
            ++old;
            ++now;
        }
        if (now > alike_from) {
            take_shown(old - (now - alike_from), alike_from, now, items);
            continue;
        }
        std::size_t deleted = 0;
        std::size_t created = 0;
        for (std::size_t ahead = 1; ahead <= kLookAhead && deleted == 0 && created == 0; ++ahead) {
            if (old + ahead < painted_.size() && shows(painted_[old + ahead], items[now])) {
                deleted = ahead;
            } else if (old < painted_.size() && now + ahead < items.size() &&
                       shows(painted_[old], items[now + ahead])) {
                created = ahead;
            }
        }
        if (deleted > 0) {
            for (; deleted > 0; --deleted) {
                add(painted_[old++]);
            }
        } else if (created > 0) {
            for (; created > 0; --created) {
                take_new(items[now++], fit, damage);
            }
        } else {
            // One took the other's place: a text changed, most often, whose layout is kept to
            // be laid out again.
            std::unique_ptr<Lettering> lettering;
            if (old < painted_.size()) {
                add(painted_[old]);
                lettering = std::move(painted_[old++].lettering);
            }
            take_new(items[now++], fit, damage, std::move(lettering));
        }
    }
    for (; old < painted_.size(); ++old) {
        add(painted_[old]);
    }
    // The list is filled in place and keeps its memory for the next comparison.
    spare_.resize(spare_used_);
    std::swap(painted_, spare_);
    take_in_smoothed_shapes(damage);
    return !more_than_a_paint_can_take();
}

// A smoothed shape painted in part is not quite the same as painted whole: its blended edge
// comes out a level apart where the paint is cut. So one that damage touches is painted whole,
// and what that touches in turn too.
void Painter::take_in_smoothed_shapes(Region& damage) {
    for (bool grew = true; grew && damage.size() <= kMostPieces;) {
        grew = false;
        for (const Painted& shown : painted_) {
            if (shown.look.kind == ItemKind::oval && damage.touches(shown.shown) &&
                !damage.holds(shown.shown)) {
                damage.add(shown.shown);
                grew = true;
            }
        }
    }
}

// The next `count` of spare_ to fill, made only when there are more items than ever before.
Painter::Painted* Painter::next_spares(std::size_t count) {
    if (spare_.size() < spare_used_ + count) {
        spare_.resize(spare_used_ + count);
    }
    Painted* next = spare_.data() + spare_used_;
    spare_used_ += count;
    return next;
}

void Painter::take_shown(std::size_t shown_from, std::size_t from, std::size_t to,
                         const std::vector<Item>& items) {
    Painted* now = next_spares(to - from);
    Painted* shown = painted_.data() + shown_from;
    for (std::size_t i = from; i < to; ++i, ++now, ++shown) {
        now->id = items[i].id;
        now->look = shown->look;
        now->shown = shown->shown;
        now->lettering = std::move(shown->lettering);
    }
}

void Painter::take_new(const Item& item, const Fit& fit, Region& damage,
                       std::unique_ptr<Lettering> lettering) {
    Painted& now = *next_spares(1);
    remember(now, item, fit, std::move(lettering));
    damage.add(now.shown);
}

void Painter::paint_within(const Canvas& canvas, const Fit& fit, const Region* only) {
    Rasterizer& raster = *rasterizer_;
    raster.begin(only);
    raster.fill(canvas.background());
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
