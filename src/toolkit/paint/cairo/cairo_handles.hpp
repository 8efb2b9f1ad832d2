/*
 * Pairs each C handle with a unique_ptr whose deleter calls the library's own release function, so
 * a handle is let go of on every way out of a scope. For surfaces, contexts, regions and GObjects
 * that drops one reference, and the object lives on while others hold it; font options and
 * descriptions are freed outright.
 */
#pragma once

// Owners of Cairo, Pango and GLib handles.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pangocairo.h>

#include <memory>

namespace toolkit::cairo {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoRegionDeleter {
    void operator()(cairo_region_t* region) const { cairo_region_destroy(region); }
};
struct FontOptionsDeleter {
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
// Serves both Pango contexts and layouts, as either converts to gpointer. A null handle never gets
// here, since unique_ptr skips its deleter then.
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoRegionPtr = std::unique_ptr<cairo_region_t, CairoRegionDeleter>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;
using PangoContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

}  // namespace toolkit::cairo
