// Writing a picture to a file, as the README's screenshot tool does, through Cairo.
#include <cairo.h>

#include <filesystem>

#include "game_fixture.hpp"
#include "toolkit/cairo/cairo_rasterizer.hpp"

// A scale of 2 turns the canvas of 600 by 400 into 1200 by 800 pixels. The size is read back from
// the file by Cairo itself, so the test also shows that the file is a readable PNG.
TEST(Paint, WritesAPngOfTheRequestedScale) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    canvas.create_rectangle(100, 100, 120, 120, "#4CAF50", "#2e7d32", "snake");
    const std::string path =
        (std::filesystem::temp_directory_path() / "coilrun-paint-test.png").string();
    toolkit::write_png(canvas, path, 2.0);
    toolkit::CairoSurfacePtr image(cairo_image_surface_create_from_png(path.c_str()));
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), 1200);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), 800);
    std::filesystem::remove(path);
    // A directory that does not exist makes the write throw.
    EXPECT_THROW(toolkit::write_png(canvas, "/nonexistent-dir/x.png"), std::runtime_error);
}
