// Pictures read from and written to files: PNGs through Cairo, and the binary PPMs paint_text
// writes.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "picture.hpp"

namespace e2e {

namespace {

// Moves pixels between files and Picture, which takes separate channel values, while Cairo packs a
// pixel into one 32-bit word with red above green above blue. Both readers return an empty picture
// when a file cannot be read, and the writer returns false. Smart pointers own the surfaces, so
// early returns release them too.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

}  // namespace

Picture read_png(const std::string& path) {
    const SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    // Painting onto an RGB24 surface gives one known pixel layout whatever the PNG's own format.
    // The new surface starts black, so transparent parts blend with black.
    const SurfacePtr rgb(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                                    cairo_image_surface_get_width(surface.get()),
                                                    cairo_image_surface_get_height(surface.get())));
    cairo_t* cr = cairo_create(rgb.get());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so it must be flushed before the bytes are read directly.
    cairo_surface_flush(rgb.get());
    Picture picture(cairo_image_surface_get_width(rgb.get()),
                    cairo_image_surface_get_height(rgb.get()), true);
    const unsigned char* data = cairo_image_surface_get_data(rgb.get());
    const int stride = cairo_image_surface_get_stride(rgb.get());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Rows lie stride bytes apart, which may be more than width * 4. A word ending in
            // 4caf50 gives 76, 175, 80.
            const std::uint32_t word =
                *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            picture.set(x, y,
                        {static_cast<int>((word >> 16) & 0xff),
                         static_cast<int>((word >> 8) & 0xff), static_cast<int>(word & 0xff)});
        }
    }
    return picture;
}

Picture read_ppm(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    int width = 0;
    int height = 0;
    int depth = 0;
    // The fgetc takes the single whitespace byte after 255. A trailing space in the format would
    // also swallow leading pixel bytes that look like whitespace.
    if (!file || std::fscanf(file.get(), "P6 %d %d %d", &width, &height, &depth) != 3 ||
        depth != 255 || width <= 0 || height <= 0 || std::fgetc(file.get()) == EOF) {
        return {};
    }
    Picture picture(width, height, true);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char rgb[3];
            if (std::fread(rgb, 1, sizeof rgb, file.get()) != sizeof rgb) {
                return {};
            }
            picture.set(x, y, {rgb[0], rgb[1], rgb[2]});
        }
    }
    return picture;
}

bool write_png(const Picture& p, const std::string& path) {
    const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width(), p.height()));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            // Channels must lie in 0 to 255: they are not masked, so a larger one would spill into
            // its neighbour.
            const Rgb c = p.at(x, y);
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) =
                (static_cast<std::uint32_t>(c.red) << 16) |
                (static_cast<std::uint32_t>(c.green) << 8) | static_cast<std::uint32_t>(c.blue);
        }
    }
    // Needed after writing the bytes directly, so that Cairo uses nothing it cached earlier.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace e2e
