#pragma once

#include <SDL.h>
#include <cairo.h>

#include <memory>

namespace toolkit {

// Puts the window's picture on an X11 display directly: the changed rectangles go out with
// XPutImage and a flush, without the round trip that SDL's window surface makes for every
// frame, so a tick wakes the game once rather than twice.
class X11Presenter {
  public:
    // Null when the window is not on X11, or its visual is not plain 24-bit RGB.
    static std::unique_ptr<X11Presenter> attach(SDL_Window* window);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The picture kept for the window, at least `width` x `height`; a new size starts blank.
    // Null when no buffer can be had.
    cairo_t* canvas_for(int width, int height, bool& resized);

    // `changed` lies within the buffer, as the painter's damage does.
    void show(const cairo_region_t* changed);

    // How much larger than usual the desktop draws things, from its Xft.dpi setting (96 is 1);
    // 1 when it says nothing.
    double desktop_scale() const;

  private:
    struct Connection;
    explicit X11Presenter(std::unique_ptr<Connection> connection);
    void drop_buffer();

    std::unique_ptr<Connection> x11_;
};

}  // namespace toolkit
