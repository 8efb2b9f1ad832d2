#include "toolkit/presenter.hpp"

#include <string_view>

namespace toolkit {

std::unique_ptr<Presenter> open_presenter(SDL_Window* window) {
#ifdef COILRUN_HAVE_X11
    if (auto x11 = open_x11_presenter(window)) {
        return x11;
    }
#endif
    // SDL's Wayland driver has no window surface of its own, only one it draws through GLES,
    // at the window's size in points: blurred on a scaled output. Its renderer, the same GLES,
    // takes a picture at the size in pixels. X11 stays free of GL.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver != nullptr && std::string_view(driver) == "wayland") {
        return open_sdl_renderer_presenter(window);
    }
    return open_sdl_surface_presenter(window);
}

}  // namespace toolkit
