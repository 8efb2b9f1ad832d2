// Draws the game's icon as SVG, with Cairo's SVG surface, from the one picture the window
// shows too. Its output is checked in as data/org.coilrun.coilrun.svg, from which the build
// renders the PNG sizes; run it again when the picture changes:
//   coilrun_icon OUT.svg
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <memory>

#include "app/icon.hpp"
#include "toolkit/paint/cairo/cairo_rasterizer.hpp"
#include "toolkit/paint/paint.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: coilrun_icon OUT.svg\n");
        return 2;
    }
    const toolkit::Canvas picture = icon_picture();
    toolkit::cairo::CairoSurfacePtr svg(
        cairo_svg_surface_create(argv[1], picture.width(), picture.height()));
    // Plain user units, so the file carries no unit that would scale it on the way.
    cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_USER);
    {
        toolkit::cairo::CairoPtr cr(cairo_create(svg.get()));
        auto cairo = std::make_unique<toolkit::cairo::CairoRasterizer>();
        cairo->target(cr.get());
        toolkit::Painter painter(std::move(cairo));
        painter.paint(picture, picture.width(), picture.height());
    }
    cairo_surface_finish(svg.get());
    if (cairo_surface_status(svg.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "coilrun_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
