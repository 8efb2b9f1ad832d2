#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/window/platform.hpp"
#include "toolkit/window/wayland/wayland_connection.hpp"
#include "toolkit/window/wayland/wayland_handles.hpp"
#include "toolkit/window/wayland/wayland_scale.hpp"

namespace toolkit::wayland {

// The game's toplevel: its surface, with libdecor's decorations (the compositor's own where
// it offers them), its size as the compositor configures it, and its scale, which follows the
// outputs it is on, or the fractional scale the compositor prefers for it. Repaints and the
// close button go into the connection's queue of events.
class Toplevel {
  public:
    // Throws WindowError when the compositor cannot show a window.
    Toplevel(Connection& connection, Input& events, const std::string& application_id);
    ~Toplevel();
    Toplevel(const Toplevel&) = delete;
    Toplevel& operator=(const Toplevel&) = delete;

    void set_title(const std::string& title);
    void set_content_size(Size size, Size minimum);
    // In logical pixels, as the compositor configured it.
    Size content() const { return content_; }
    void show();
    // What libdecor said of its trouble while it started, if anything.
    const std::string& decoration_notice() const { return decoration_notice_; }

    // Nothing may be put on the surface before the compositor has placed it.
    bool placed() const { return configured_; }
    // The buffer's size in pixels: the content at the scale, no larger than the largest output.
    Size pixels() const;
    // Shows the buffer, painted where `changed` says, at the surface's scale.
    void present(wl_buffer* buffer, const Region& changed);

    // Listeners, handed the toplevel as their data.
    static void on_enter(void* data, wl_surface*, wl_output* output);
    static void on_leave(void* data, wl_surface*, wl_output* output);
    static void on_preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t per_120);
    static void on_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                             void* data);
    static void on_close(libdecor_frame*, void* data);
    static void on_commit(libdecor_frame*, void* data);
    static void on_decoration_error(libdecor* context, libdecor_error, const char* message);

  private:
    void decorate(const std::string& application_id);
    void output_changed(const Output& output);
    void refit();
    SurfaceScale wanted_scale() const;
    Size largest_output() const;
    void repaint() { events_.repaint(); }

    Connection& connection_;
    Input& events_;
    SurfacePtr surface_;
    ViewportPtr viewport_;
    FractionalScalePtr fractional_scale_;
    DecorPtr decor_;
    DecorFramePtr frame_;
    std::string decoration_notice_;

    Size wanted_{1, 1};
    Size minimum_{1, 1};
    Size content_{1, 1};
    bool configured_ = false;
    bool mapped_ = false;
    std::vector<wl_output*> entered_;
    // In 120ths, once the compositor prefers one.
    std::optional<int> preferred_scale_;
    SurfaceScale scale_ = SurfaceScale::whole(1);
    Size viewport_size_;
};

}  // namespace toolkit::wayland
