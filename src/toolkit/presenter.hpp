#pragma once

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <memory>

namespace toolkit {

// One way of putting the window's picture on screen. The window paints into the frame it is
// given and then asks for the changed parts to be shown; it never knows which way runs.
class Presenter {
  public:
    virtual ~Presenter() = default;

    // The picture kept for the window, for a window of this size in pixels. Its own size may
    // differ where the way has its own idea of it; `fresh` tells that it holds nothing yet
    // (first use, a new size), so all of it has to be painted. `cr` is null when no frame can
    // be had.
    struct Frame {
        cairo_t* cr = nullptr;
        int width = 0;
        int height = 0;
        bool fresh = false;
    };
    virtual Frame frame(int width, int height) = 0;

    // Puts the parts of the frame in `changed`, all within it, on screen.
    virtual void show(const cairo_region_t* changed) = 0;

    // Test seam: the colour, as 0xRRGGBB, that this way last put at a pixel of the window.
    virtual std::uint32_t pixel_shown(int x, int y) = 0;
};

// Picks the way for this window once, when it opens: straight to the X server on X11, through
// SDL's GLES renderer on Wayland, else SDL's window surface. Throws WindowError when the
// window's pixels cannot be reached at all.
std::unique_ptr<Presenter> open_presenter(SDL_Window* window);

#ifdef COILRUN_HAVE_X11
// Null when the window is not on X11, or on a visual it has no conversion for.
std::unique_ptr<Presenter> open_x11_presenter(SDL_Window* window);
#endif
std::unique_ptr<Presenter> open_sdl_surface_presenter(SDL_Window* window);
std::unique_ptr<Presenter> open_sdl_renderer_presenter(SDL_Window* window);

}  // namespace toolkit
