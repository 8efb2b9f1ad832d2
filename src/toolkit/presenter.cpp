#include "toolkit/presenter.hpp"

namespace toolkit {

std::unique_ptr<Presenter> open_presenter(SDL_Window* window) {
#ifdef COILRUN_HAVE_X11
    if (auto x11 = open_x11_presenter(window)) {
        return x11;
    }
#endif
    return open_sdl_surface_presenter(window);
}

}  // namespace toolkit
