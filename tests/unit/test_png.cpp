// Writing a picture to a file, as the README's screenshot tool does, through Cairo.
#include <cairo.h>

#include <filesystem>

#include "support/game_fixture.hpp"
#include "toolkit/paint/cairo/cairo_rasterizer.hpp"

// The scale multiplies the canvas size: 600 by 400 at 2.0 must read back as 1200 by 800 pixels.
TEST(Paint, WritesAPngOfTheRequestedScale) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "snake");
    const std::string path =
        (std::filesystem::temp_directory_path() / "coilrun-paint-test.png").string();
    toolkit::cairo::write_png(canvas, path, 2.0);
    toolkit::cairo::CairoSurfacePtr image(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo returns a surface even when the file cannot be read, with the error in its status, so
    // this is checked before the sizes mean anything.
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), 1200);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), 800);
    std::filesystem::remove(path);
    EXPECT_THROW(toolkit::cairo::write_png(canvas, "/nonexistent-dir/x.png"), std::runtime_error);
}

// Boxes of one colour are filled by hand into the toolkit's own pixels, and by Cairo into any
// other context: both must give the same pixels at every size, the picture's edge at a
// fraction of a pixel included, and after a change painted alone.
struct OwnPixelsCase {
    int width;
    int height;
    // 0: the picture scaled to fit, its edge at a fraction of a pixel; else whole cells.
    int grid;
};

void PrintTo(const OwnPixelsCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.grid != 0 ? " in cells" : " scaled");
}

// Both readers below go row by row from the top left and return width * height 24-bit colours, so
// two results compare with a plain ==; pixel (x, y) is at y * width + x.
class OwnPixelsTest : public ::testing::TestWithParam<OwnPixelsCase> {
  protected:
    static toolkit::Canvas board(int grid) {
        toolkit::Canvas canvas(600, 400, "#1a1a1a", grid);
        // Past the picture's edge, where the clip ends it.
        canvas.create_rectangle(-10, 390, 610, 410, "#3355ff", "", "beyond");
        canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "snake");
        canvas.create_rectangle(120, 100, 140, 120, "#4CAF50", "", "snake");
        canvas.create_rectangle(0, 380, 600, 400, "#333333", "#ff0000", "edge");
        canvas.create_oval(300, 200, 320, 220, "#ff5252", "#ffffff", "food");
        canvas.create_text(300, 30, "Score: 12", {"DejaVu Sans", 14}, "#ffffff", "label");
        return canvas;
    }
    // The canvas painted whole through Cairo's own drawing.
    static std::vector<std::uint32_t> through_cairo(const toolkit::Canvas& canvas, int width,
                                                    int height) {
        toolkit::cairo::CairoSurfacePtr surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
        toolkit::cairo::CairoPtr cr(cairo_create(surface.get()));
        auto cairo = std::make_unique<toolkit::cairo::CairoRasterizer>();
        // Set while the rasterizer is still held here, since the move into the painter leaves this
        // pointer null. The rasterizer gets a bare pointer to the context; the painter that owns
        // it is declared after cr and so is destroyed before it.
        cairo->target(cr.get());
        toolkit::Painter painter(std::move(cairo));
        painter.paint(canvas, width, height);
        // Cairo wants a flush before an image surface's pixels are read directly, so that pending
        // drawing is in them.
        cairo_surface_flush(surface.get());
        const auto* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        std::vector<std::uint32_t> rgb;
        for (int y = 0; y < height; ++y) {
            // The stride is in bytes and may be more than width * 4, so the row is found on the
            // byte pointer and only then read as 32-bit pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                // RGB24 keeps a pixel in 32 bits and leaves the top 8 unused, so they are masked
                // off: 0xff1a1a1a and 0x001a1a1a both count as 0x1a1a1a.
                rgb.push_back(row[x] & 0xffffff);
            }
        }
        return rgb;
    }
    static std::vector<std::uint32_t> rgb_of(const toolkit::PixelBuffer& buffer, int width,
                                             int height) {
        std::vector<std::uint32_t> rgb;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                rgb.push_back(buffer.rgb_at(x, y));
            }
        }
        return rgb;
    }
};

TEST_P(OwnPixelsTest, BoxesFilledByHandAreTheBoxesCairoPaints) {
    const auto [width, height, grid] = GetParam();
    toolkit::Canvas canvas = board(grid);
    toolkit::PixelBuffer screen;
    ASSERT_TRUE(screen.remake(width, height));
    toolkit::Painter painter;
    painter.paint_changes(canvas, screen.pixels(), true);
    EXPECT_EQ(rgb_of(screen, width, height), through_cairo(canvas, width, height));

    // From here only the edits below count as changes. The screen still holds the first picture,
    // so a stale pixel, such as one of the old snake between x 100 and 140, would differ from the
    // fresh whole painting.
    canvas.forget_changes();
    canvas.delete_tag("snake");
    canvas.create_rectangle(140, 100, 160, 120, "#4CAF50", "#2e7d32", "snake");
    canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "", "snake");
    painter.paint_changes(canvas, screen.pixels(), false);
    EXPECT_EQ(rgb_of(screen, width, height), through_cairo(canvas, width, height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnPixelsTest,
                         ::testing::Values(OwnPixelsCase{600, 400, 20}, OwnPixelsCase{900, 600, 20},
                                           OwnPixelsCase{1200, 650, 20},
                                           OwnPixelsCase{777, 555, 20}, OwnPixelsCase{613, 399, 0},
                                           OwnPixelsCase{777, 555, 0}, OwnPixelsCase{1001, 650, 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) +
                                    (info.param.grid != 0 ? "InCells" : "Scaled");
                         });
