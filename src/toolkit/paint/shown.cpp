// What the painter keeps of each item it painted onto the screen, and the comparison of that
// with what the canvas shows now, which tells what has to be painted again.
#include <algorithm>
#include <cstdint>

#include "toolkit/paint/bits.hpp"
#include "toolkit/paint/paint.hpp"

namespace toolkit {

namespace {

// The output pixels an area covers, with a pixel to spare for anti-aliased edges.
PixelRect on_output(const Box& box, const Fit& fit) {
    return grown(covering(fit.offset_x + box.x1 * fit.scale, fit.offset_y + box.y1 * fit.scale,
                          fit.offset_x + box.x2 * fit.scale, fit.offset_y + box.y2 * fit.scale),
                 1);
}

}  // namespace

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

}  // namespace toolkit
