#include "toolkit/paint.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace toolkit {

struct TextLayout {
    PangoLayoutPtr layout;
    PangoContext* context = nullptr;
    std::string text;
};

void TextLayoutDeleter::operator()(TextLayout* layout) const {
    delete layout;
}

namespace {

// Font sizes are points at the usual desktop resolution, whatever the output's scale.
constexpr double kDotsPerInch = 96.0;

void set_source(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

FontDescriptionPtr describe(const Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.family.c_str());
    pango_font_description_set_size(description.get(), font.points * PANGO_SCALE);
    pango_font_description_set_weight(description.get(), PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), PANGO_STYLE_NORMAL);
    return description;
}

void box_path(cairo_t* cr, const Item& item, double inset) {
    const double width = item.x2 - item.x1 - 2 * inset;
    const double height = item.y2 - item.y1 - 2 * inset;
    if (item.kind == ItemKind::rectangle) {
        cairo_rectangle(cr, item.x1 + inset, item.y1 + inset, width, height);
        return;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, (item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2);
    cairo_scale(cr, width / 2, height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void paint_shape(cairo_t* cr, const Item& item) {
    if (item.fill.present) {
        box_path(cr, item, 0.0);
        set_source(cr, item.fill);
        cairo_fill(cr);
    }
    if (item.outline.present) {
        // A one-pixel line centred half a pixel inside the box covers exactly its edge pixels.
        box_path(cr, item, 0.5);
        set_source(cr, item.outline);
        cairo_stroke(cr);
    }
}

}  // namespace

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height) {
    if (output_width <= 0 || output_height <= 0 || picture_width <= 0 || picture_height <= 0) {
        return {1.0, 0, 0};
    }
    const double scale = std::min(static_cast<double>(output_width) / picture_width,
                                  static_cast<double>(output_height) / picture_height);
    const auto margin = [scale](int output, int picture) {
        return static_cast<int>(std::floor((output - picture * scale) / 2.0));
    };
    return {scale, margin(output_width, picture_width), margin(output_height, picture_height)};
}

Painter::Painter() : context_(pango_font_map_create_context(pango_cairo_font_map_get_default())) {
    pango_cairo_context_set_resolution(context_.get(), kDotsPerInch);
    // Metrics that do not snap to the device grid keep a text's size the same at every scale.
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_.get(), options.get());
}

void Painter::paint(const Canvas& canvas, cairo_surface_t* target) {
    CairoPtr cr(cairo_create(target));
    paint(canvas, cr.get(), cairo_image_surface_get_width(target),
          cairo_image_surface_get_height(target));
}

void Painter::paint(const Canvas& canvas, cairo_t* cr, int output_width, int output_height) {
    const Fit fit = fit_picture(output_width, output_height, canvas.width(), canvas.height());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    set_source(cr, canvas.background());
    cairo_paint(cr);
    cairo_translate(cr, fit.offset_x, fit.offset_y);
    cairo_scale(cr, fit.scale, fit.scale);
    cairo_rectangle(cr, 0, 0, canvas.width(), canvas.height());
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.0);
    pango_cairo_update_context(cr, context_.get());
    for (const Item& item : canvas.items()) {
        paint_item(cr, item);
    }
    cairo_restore(cr);
}

void Painter::paint_item(cairo_t* cr, const Item& item) {
    if (item.kind == ItemKind::text) {
        paint_text(cr, item);
    } else {
        paint_shape(cr, item);
    }
}

TextLayout& Painter::layout_for(const Item& item) {
    if (!item.layout || item.layout->context != context_.get()) {
        item.layout.reset(new TextLayout);
        item.layout->context = context_.get();
        item.layout->layout.reset(pango_layout_new(context_.get()));
        const FontDescriptionPtr description = describe(item.font);
        pango_layout_set_font_description(item.layout->layout.get(), description.get());
        pango_layout_set_alignment(item.layout->layout.get(), PANGO_ALIGN_LEFT);
    }
    if (item.layout->text != item.text) {
        item.layout->text = item.text;
        pango_layout_set_text(item.layout->layout.get(), item.text.c_str(),
                              static_cast<int>(item.text.size()));
    }
    return *item.layout;
}

void Painter::paint_text(cairo_t* cr, const Item& item) {
    if (!item.fill.present || item.text.empty()) {
        return;
    }
    PangoLayout* layout = layout_for(item).layout.get();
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
