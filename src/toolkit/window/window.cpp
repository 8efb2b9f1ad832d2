#include "toolkit/window.hpp"

#include <algorithm>
#include <stdexcept>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/rasterizer.hpp"
#include "toolkit/window/window_impl.hpp"

namespace toolkit {

// The platform comes first, before the tone starts its thread: opening a desktop may set the
// environment and how signals are handled, which only the one thread may do.
Window::Impl::Impl(Desktop desktop, const Application& application)
    : platform(open_platform(desktop, application)),
      tone(std::make_unique<Tone>(desktop)),
      pads(open_pads(desktop, pads_problem)) {
    prepare_memory_for_frames();
}

Window::Window(Desktop desktop, const Application& application)
    : impl_(std::make_unique<Impl>(desktop, application)) {}

Window::~Window() = default;

void Window::set_title(const std::string& title) {
    impl_->title = title;
    impl_->platform->set_title(title);
}

std::string Window::title() const {
    return impl_->title;
}

Canvas& Window::create_canvas(int width, int height, std::string_view background, int grid) {
    impl_->canvas = std::make_unique<Canvas>(width, height, background, grid);
    impl_->canvas->measure_texts_with(
        [this](const Item& item) { return impl_->painter.box_painted(item.id); });
    impl_->platform->set_content_size({width, height},
                                      {std::max(1, width / 4), std::max(1, height / 4)});
    return *impl_->canvas;
}

void Window::set_icon(const Canvas& picture) {
    // Task bars ask for about this size.
    constexpr int kSide = 64;
    PixelBuffer icon;
    if (!icon.remake(kSide, kSide)) {
        return;
    }
    Painter painter;
    painter.paint(picture, icon.pixels());
    impl_->platform->set_icon(icon.pixels());
}

Canvas& Window::canvas() {
    if (!impl_->canvas) {
        throw std::logic_error("the window has no canvas yet");
    }
    return *impl_->canvas;
}

Size Window::size() const {
    return impl_->platform->size();
}

// A timer armed while tones hold the game counts from their end: the callback that played
// them ends, for the game, when they do.
void Window::after(int ms, std::function<void()> callback) {
    impl_->timers.add(ms, std::move(callback), impl_->tone->holding());
}

void Window::on_key(std::function<void(const KeyEvent&)> handler) {
    impl_->key_handler = std::move(handler);
}

void Window::on_stroke(std::function<void(const StrokeEvent&)> handler) {
    impl_->stroke_handler = std::move(handler);
}

void Window::on_tap(std::function<void(const TapEvent&)> handler) {
    impl_->tap_handler = std::move(handler);
}

std::string Window::frame_notice() const {
    return impl_->platform->frame_notice();
}

std::string Window::pads_notice() const {
    return impl_->pads_problem;
}

bool Window::fonts_available() {
    return toolkit::fonts_available();
}

Tone& Window::tone() {
    return *impl_->tone;
}

void Window::Impl::present_if_changed() {
    if (canvas && shown && (repaint_owed || canvas->changed())) {
        present(repaint_owed);
    }
}

void Window::Impl::present(bool everything) {
    if (!canvas || !shown) {
        return;
    }
    const Frame frame = platform->frame();
    if (!frame.pixels) {
        // Painted once a frame can be had; the canvas keeps its record of changes till then.
        repaint_owed = repaint_owed || everything;
        return;
    }
    frame_size = {frame.pixels.width, frame.pixels.height};
    const Region& damage = painter.paint_changes(*canvas, frame.pixels, everything || frame.fresh);
    // Items drawn anew just as they were change nothing on screen, and nothing is sent.
    if (!damage.empty()) {
        platform->show_frame(damage);
    }
    canvas->forget_changes();
    repaint_owed = false;
}

}  // namespace toolkit
