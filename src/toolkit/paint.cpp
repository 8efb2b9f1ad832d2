#include "toolkit/paint.hpp"

#include <fontconfig/fontconfig.h>

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace toolkit {

struct Painter::TextLayout {
    PangoLayoutPtr layout;
    std::string text;
};

namespace {

// Font sizes are points at the usual desktop resolution, whatever the output's scale.
constexpr double kDotsPerInch = 96.0;

void set_source(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// A text laid out as one hollow box per character, as where a font lacks a glyph: what is
// drawn when there is no font at all. Lines are left-aligned, the block centred on its point.
class BoxText {
  public:
    explicit BoxText(const Item& item) : x_(item.x1), y_(item.y1) {
        em_ = item.font.points * kDotsPerInch / 72.0;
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

    void paint(cairo_t* cr) const {
        const Box block = bounds();
        const double thickness = std::max(1.0, em_ / 14.0);
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        for (std::size_t row = 0; row < lines_.size(); ++row) {
            const double top = block.y1 + 1 + row * line_height() + (line_height() - 0.8 * em_) / 2;
            for (int column = 0; column < lines_[row]; ++column) {
                const double left = block.x1 + 1 + column * advance() + 0.05 * em_;
                cairo_rectangle(cr, left, top, 0.5 * em_, 0.8 * em_);
                cairo_rectangle(cr, left + thickness, top + thickness, 0.5 * em_ - 2 * thickness,
                                0.8 * em_ - 2 * thickness);
            }
        }
        cairo_fill(cr);
        cairo_restore(cr);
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

FontDescriptionPtr describe(const Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.family.c_str());
    pango_font_description_set_size(description.get(), font.points * PANGO_SCALE);
    pango_font_description_set_weight(description.get(), PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), PANGO_STYLE_NORMAL);
    return description;
}

// A shape's box on the output, its edges on whole pixels, so that it has no blended rim and
// shapes of the same size stay the same size wherever they lie.
struct PixelBox {
    double x1, y1, x2, y2;
};

PixelBox on_pixels(const Item& item, const Fit& fit) {
    const auto snap = [&fit](double at, int offset) { return std::round(offset + at * fit.scale); };
    return {snap(item.x1, fit.offset_x), snap(item.y1, fit.offset_y), snap(item.x2, fit.offset_x),
            snap(item.y2, fit.offset_y)};
}

void box_path(cairo_t* cr, ItemKind kind, const PixelBox& box, double inset) {
    const double width = box.x2 - box.x1 - 2 * inset;
    const double height = box.y2 - box.y1 - 2 * inset;
    if (width <= 0 || height <= 0) {
        return;
    }
    if (kind == ItemKind::rectangle) {
        cairo_rectangle(cr, box.x1 + inset, box.y1 + inset, width, height);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    cairo_scale(cr, width / 2, height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// The ring along a box's edge as four plain rectangles, which pixman fills fastest.
void ring_path(cairo_t* cr, const PixelBox& box, int line) {
    const double width = box.x2 - box.x1;
    const double height = box.y2 - box.y1;
    if (width <= 2 * line || height <= 2 * line) {
        cairo_rectangle(cr, box.x1, box.y1, width, height);
        return;
    }
    cairo_rectangle(cr, box.x1, box.y1, width, line);
    cairo_rectangle(cr, box.x1, box.y2 - line, width, line);
    cairo_rectangle(cr, box.x1, box.y1 + line, line, height - 2 * line);
    cairo_rectangle(cr, box.x2 - line, box.y1 + line, line, height - 2 * line);
}

// Drawn in output pixels, on an identity matrix. A rectangle's outline is the ring of its edge
// pixels and its fill what lies inside, each on whole pixels; an oval's edge keeps its smoothing. A
// filled rectangle is painted as its outline's colour whole and its fill inside: two single boxes,
// pixman's fastest path.
void paint_shape(cairo_t* cr, const Fit& fit, const Item& item) {
    const PixelBox box = on_pixels(item, fit);
    const int line = fit.line_width();
    const bool rectangle = item.kind == ItemKind::rectangle;
    if (rectangle && item.outline.present) {
        if (item.fill.present) {
            box_path(cr, item.kind, box, 0.0);
        } else {
            ring_path(cr, box, line);
        }
        set_source(cr, item.outline);
        cairo_fill(cr);
    }
    if (item.fill.present) {
        box_path(cr, item.kind, box, rectangle && item.outline.present ? line : 0.0);
        set_source(cr, item.fill);
        cairo_fill(cr);
    }
    if (!rectangle && item.outline.present) {
        // A line centred half its width inside the box covers exactly the box's edge.
        box_path(cr, item.kind, box, line / 2.0);
        cairo_set_line_width(cr, line);
        set_source(cr, item.outline);
        cairo_stroke(cr);
    }
}

// Texts are drawn at a scale near the picture's, on a coarse grid of scales. Cairo keeps every
// font it has drawn at each scale, glyphs and all, a few hundred of them; on the grid a storm
// of resizes meets a couple of dozen scales instead of one per cell size.
double text_scale(double scale) {
    const double steps = scale >= 0.5 ? 4.0 : 8.0;
    return std::max(1.0 / 8.0, std::round(scale * steps) / steps);
}

// How much larger a text is drawn than the picture's scale would have it.
double text_ratio(const Fit& fit) {
    return text_scale(fit.scale) / fit.scale;
}

// Picture coordinates, with texts about (x, y) drawn at their own scale.
void to_text_at(cairo_t* cr, const Fit& fit, double x, double y) {
    cairo_translate(cr, fit.offset_x + x * fit.scale, fit.offset_y + y * fit.scale);
    cairo_scale(cr, text_scale(fit.scale), text_scale(fit.scale));
    cairo_translate(cr, -x, -y);
}

void to_picture(cairo_t* cr, const Fit& fit) {
    cairo_translate(cr, fit.offset_x, fit.offset_y);
    cairo_scale(cr, fit.scale, fit.scale);
}

// The output pixels an area covers, with a pixel to spare for anti-aliased edges.
cairo_rectangle_int_t on_output(const Box& box, const Fit& fit) {
    const int x1 = static_cast<int>(std::floor(fit.offset_x + box.x1 * fit.scale)) - 1;
    const int y1 = static_cast<int>(std::floor(fit.offset_y + box.y1 * fit.scale)) - 1;
    const int x2 = static_cast<int>(std::ceil(fit.offset_x + box.x2 * fit.scale)) + 1;
    const int y2 = static_cast<int>(std::ceil(fit.offset_y + box.y2 * fit.scale)) + 1;
    return {x1, y1, x2 - x1, y2 - y1};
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

bool fonts_available() {
    // Asked once: fontconfig's fonts do not come and go while the game runs.
    // Pango always names its generic families, so fontconfig is asked for real fonts.
    static const bool available = [] {
        const FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
        return fonts != nullptr && fonts->nfont > 0;
    }();
    return available;
}

Painter::Painter() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    pango_cairo_context_set_resolution(context_.get(), kDotsPerInch);
    // Metrics that do not snap to the device grid keep a text's size the same at every scale.
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
}

Painter::~Painter() = default;

void Painter::paint(const Canvas& canvas, cairo_surface_t* target) {
    CairoPtr cr(cairo_create(target));
    paint(canvas, cr.get(), cairo_image_surface_get_width(target),
          cairo_image_surface_get_height(target));
}

void Painter::paint(const Canvas& canvas, cairo_t* cr, int output_width, int output_height) {
    const Fit fit = fit_picture(output_width, output_height, canvas);
    text_ratio_ = text_ratio(fit);
    remember_all(canvas);
    // This target is not the screen; whatever the screen shows has to be painted afresh.
    screen_fit_.reset();
    paint_within(canvas, cr, fit, nullptr);
}

CairoRegionPtr Painter::paint_changes(const Canvas& canvas, cairo_t* cr, int output_width,
                                      int output_height, bool everything) {
    const Fit fit = fit_picture(output_width, output_height, canvas);
    text_ratio_ = text_ratio(fit);
    bool whole = everything || canvas.changes().everything || screen_fit_ != fit;
    screen_fit_ = fit;
    const cairo_rectangle_int_t all{0, 0, output_width, output_height};
    CairoRegionPtr damage(cairo_region_create());
    if (!whole) {
        whole = !remember_changes(canvas, fit, damage.get());
    }
    if (!whole) {
        cairo_region_intersect_rectangle(damage.get(), &all);
        // Clipping to a region of many pieces costs more than it saves.
        whole = cairo_region_num_rectangles(damage.get()) > static_cast<int>(kMostPieces);
    } else {
        // A whole paint may follow a new scale, after which texts are measured again.
        remember_all(canvas);
    }
    if (whole) {
        damage.reset(cairo_region_create_rectangle(&all));
    }
    if (!cairo_region_is_empty(damage.get())) {
        paint_within(canvas, cr, fit, whole ? nullptr : damage.get());
    }
    return damage;
}

Painter::Painted* Painter::painted(ItemId id) {
    return find_by_id(painted_, id);
}

void Painter::remember_all(const Canvas& canvas) {
    // Both lists are in id order, so a text keeps its layout by walking them side by side.
    spare_.clear();
    auto old = painted_.begin();
    for (const Item& item : canvas.items()) {
        while (old != painted_.end() && old->id < item.id) {
            ++old;
        }
        Painted& now = spare_.emplace_back();
        now.id = item.id;
        if (old != painted_.end() && old->id == item.id) {
            now.layout = std::move(old->layout);
        }
        now.box = box_of(item, now);
    }
    std::swap(painted_, spare_);
}

bool Painter::remember_changes(const Canvas& canvas, const Fit& fit, cairo_region_t* damage) {
    const CanvasChanges& changes = canvas.changes();
    const std::vector<Item>& items = canvas.items();
    const auto first_new = std::partition_point(
        items.begin(), items.end(),
        [&changes](const Item& item) { return item.id < changes.created_from; });
    const auto pieces = changes.removed.size() + 2 * changes.retexted.size() +
                        static_cast<std::size_t>(items.end() - first_new);
    // So many changes are painted whole, and remember_all measures everything then.
    if (pieces > kMostPieces) {
        return false;
    }
    const auto add = [&](const Box& box) {
        const cairo_rectangle_int_t area = on_output(box, fit);
        cairo_region_union_rectangle(damage, &area);
    };
    // Ids unknown here belong to items made and removed, or changed, since the last paint.
    for (const ItemId id : changes.removed) {
        if (Painted* gone = painted(id)) {
            add(gone->box);
            gone->kept = false;
        }
    }
    std::erase_if(painted_, [](const Painted& painted) { return !painted.kept; });
    for (const ItemId id : changes.retexted) {
        Painted* text = painted(id);
        const Item* item = canvas.find(id);
        if (text != nullptr && item != nullptr) {
            add(text->box);
            text->box = box_of(*item, *text);
            add(text->box);
        }
    }
    for (auto item = first_new; item != items.end(); ++item) {
        Painted& now = painted_.emplace_back();
        now.id = item->id;
        now.box = box_of(*item, now);
        add(now.box);
    }
    return painted_.size() == items.size();
}

void Painter::paint_within(const Canvas& canvas, cairo_t* cr, const Fit& fit,
                           const cairo_region_t* only) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (only != nullptr) {
        for (int i = 0; i < cairo_region_num_rectangles(only); ++i) {
            cairo_rectangle_int_t area;
            cairo_region_get_rectangle(only, i, &area);
            cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        }
        cairo_clip(cr);
    }
    set_source(cr, canvas.background());
    cairo_paint(cr);
    // Shapes are drawn in output pixels, texts in the picture's own coordinates.
    cairo_rectangle(cr, fit.offset_x, fit.offset_y, canvas.width() * fit.scale,
                    canvas.height() * fit.scale);
    cairo_clip(cr);
    // Each update re-lays every text, so it is made only when the texts' scale really
    // changes. Pango's fonts of the old scale go with it.
    if (context_scale_ != text_scale(fit.scale)) {
        cairo_save(cr);
        to_text_at(cr, fit, 0, 0);
        pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(pango_cairo_font_map_get_default()));
        pango_cairo_update_context(cr, context_.get());
        cairo_restore(cr);
        context_scale_ = text_scale(fit.scale);
    }
    const std::vector<Item>& items = canvas.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (only != nullptr) {
            const cairo_rectangle_int_t area = on_output(painted_[i].box, fit);
            if (cairo_region_contains_rectangle(only, &area) == CAIRO_REGION_OVERLAP_OUT) {
                continue;
            }
        }
        paint_item(cr, fit, items[i], painted_[i]);
    }
    cairo_restore(cr);
}

Box Painter::box_of(const Item& item, Painted& painted) {
    if (item.kind != ItemKind::text) {
        return {item.x1, item.y1, item.x2, item.y2};
    }
    if (item.text.empty()) {
        return {item.x1, item.y1, item.x1, item.y1};
    }
    if (!fonts_available()) {
        return BoxText(item).bounds();
    }
    PangoRectangle ink{};
    PangoRectangle logical{};
    pango_layout_get_extents(layout_for(item, painted).layout.get(), &ink, &logical);
    const double left =
        item.x1 - logical.width / 2.0 / PANGO_SCALE - logical.x / double(PANGO_SCALE);
    const double top =
        item.y1 - logical.height / 2.0 / PANGO_SCALE - logical.y / double(PANGO_SCALE);
    const auto span = [](int start, int length, int other_start, int other_length) {
        return std::pair(
            std::min(start, other_start) / double(PANGO_SCALE),
            std::max(start + length, other_start + other_length) / double(PANGO_SCALE));
    };
    const auto [x_from, x_to] = span(ink.x, ink.width, logical.x, logical.width);
    const auto [y_from, y_to] = span(ink.y, ink.height, logical.y, logical.height);
    const auto drawn = [this](double at, double centre) {
        return centre + (at - centre) * text_ratio_;
    };
    return {drawn(left + x_from, item.x1), drawn(top + y_from, item.y1),
            drawn(left + x_to, item.x1), drawn(top + y_to, item.y1)};
}

void Painter::paint_item(cairo_t* cr, const Fit& fit, const Item& item, Painted& painted) {
    if (item.kind == ItemKind::text) {
        cairo_save(cr);
        if (fonts_available()) {
            to_text_at(cr, fit, item.x1, item.y1);
        } else {
            to_picture(cr, fit);
        }
        paint_text(cr, item, painted);
        cairo_restore(cr);
    } else {
        paint_shape(cr, fit, item);
    }
}

Painter::TextLayout& Painter::layout_for(const Item& item, Painted& painted) {
    if (!painted.layout) {
        painted.layout = std::make_unique<TextLayout>();
        painted.layout->layout.reset(pango_layout_new(context_.get()));
        const FontDescriptionPtr description = describe(item.font);
        pango_layout_set_font_description(painted.layout->layout.get(), description.get());
        pango_layout_set_alignment(painted.layout->layout.get(), PANGO_ALIGN_LEFT);
    }
    if (painted.layout->text != item.text) {
        painted.layout->text = item.text;
        pango_layout_set_text(painted.layout->layout.get(), item.text.c_str(),
                              static_cast<int>(item.text.size()));
    }
    return *painted.layout;
}

void Painter::paint_text(cairo_t* cr, const Item& item, Painted& painted) {
    if (!item.fill.present || item.text.empty()) {
        return;
    }
    if (!fonts_available()) {
        set_source(cr, item.fill);
        BoxText(item).paint(cr);
        return;
    }
    PangoLayout* layout = layout_for(item, painted).layout.get();
    PangoRectangle logical{};
    pango_layout_get_extents(layout, nullptr, &logical);
    const double width = static_cast<double>(logical.width) / PANGO_SCALE;
    const double height = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_move_to(cr, item.x1 - width / 2 - static_cast<double>(logical.x) / PANGO_SCALE,
                  item.y1 - height / 2 - static_cast<double>(logical.y) / PANGO_SCALE);
    set_source(cr, item.fill);
    pango_cairo_show_layout(cr, layout);
}

void Painter::write_png(const Canvas& canvas, const std::string& path, double scale) {
    const int width = static_cast<int>(std::lround(canvas.width() * scale));
    const int height = static_cast<int>(std::lround(canvas.height() * scale));
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    paint(canvas, surface.get());
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace toolkit
