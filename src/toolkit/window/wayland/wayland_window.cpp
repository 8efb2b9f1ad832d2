#include "toolkit/window/wayland/wayland_window.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "toolkit/system/posix/handle_owners.hpp"
#include "toolkit/system/posix/stderr_capture.hpp"

namespace toolkit::wayland {

namespace {

// When no output has told its size yet.
constexpr Size kLargestUnknownOutput{8192, 8192};

using DecorationOwners = HandleOwners<libdecor, Toplevel>;

const wl_surface_listener kSurfaceListener{Toplevel::on_enter, Toplevel::on_leave};

const wp_fractional_scale_v1_listener kFractionalListener{Toplevel::on_preferred_scale};

// libdecor keeps room for more callbacks; those left out stay null.
libdecor_frame_interface frame_interface() {
    libdecor_frame_interface interface {};
    interface.configure = Toplevel::on_configure;
    interface.close = Toplevel::on_close;
    interface.commit = Toplevel::on_commit;
    interface.dismiss_popup = [](libdecor_frame*, const char*, void*) {};
    return interface;
}
libdecor_frame_interface kFrameInterface = frame_interface();

libdecor_interface decor_interface() {
    libdecor_interface interface {};
    interface.error = Toplevel::on_decoration_error;
    return interface;
}
libdecor_interface kDecorInterface = decor_interface();

}  // namespace

Toplevel::Toplevel(Connection& connection, Input& events, const std::string& application_id)
    : connection_(connection),
      events_(events),
      surface_(wl_compositor_create_surface(connection.compositor())) {
    wl_surface_add_listener(surface_.get(), &kSurfaceListener, this);
    if (wp_viewporter* viewporter = connection.viewporter()) {
        viewport_.reset(wp_viewporter_get_viewport(viewporter, surface_.get()));
        fractional_scale_.reset(wp_fractional_scale_manager_v1_get_fractional_scale(
            connection.fractional_manager(), surface_.get()));
        wp_fractional_scale_v1_add_listener(fractional_scale_.get(), &kFractionalListener, this);
    }
    decorate(application_id);
    connection.on_output_change([this](const Output& output) { output_changed(output); });
    refit();
}

Toplevel::~Toplevel() {
    connection_.on_output_change({});
    frame_.reset();
    decor_.reset();
    DecorationOwners::all().detach(this);
}

// libdecor says on stderr, and nowhere else, that it found no plugin to draw title bars. Its
// words are taken while it starts, when no other thread of ours runs, so that the game can
// give them as one line of its own.
void Toplevel::decorate(const std::string& application_id) {
    // It may tell of an error before it hands over the context it names.
    DecorationOwners::all().attach(nullptr, this);
    // With WAYLAND_DEBUG set, libwayland writes its trace there too: it is left to whoever
    // asked for it, libdecor's words with it.
    std::optional<posix::StderrCapture> capture;
    if (std::getenv("WAYLAND_DEBUG") == nullptr) {
        capture.emplace();
    }
    decor_.reset(libdecor_new(connection_.display(), &kDecorInterface));
    if (capture) {
        decoration_notice_ = capture->words();
    }
    // Only libdecor_new's words are taken: stderr is the game's again from here.
    capture.reset();
    // A constructor that throws runs no destructor: the entry goes here.
    if (!decor_) {
        DecorationOwners::all().detach(this);
        throw WindowError("cannot decorate a window on this Wayland compositor");
    }
    DecorationOwners::all().attach(decor_.get(), this);
    frame_.reset(libdecor_decorate(decor_.get(), surface_.get(), &kFrameInterface, this));
    if (!frame_) {
        DecorationOwners::all().detach(this);
        throw WindowError("cannot make a window on this Wayland compositor");
    }
    if (!application_id.empty()) {
        libdecor_frame_set_app_id(frame_.get(), application_id.c_str());
    }
}

void Toplevel::on_decoration_error(libdecor* context, libdecor_error, const char* message) {
    if (Toplevel* self = DecorationOwners::all().owner_of(context)) {
        self->connection_.fail(std::string("the Wayland compositor cannot show the window: ") +
                               (message ? message : "no reason given"));
    }
}

void Toplevel::set_title(const std::string& title) {
    libdecor_frame_set_title(frame_.get(), title.c_str());
}

void Toplevel::set_content_size(Size size, Size minimum) {
    wanted_ = size;
    minimum_ = minimum;
    if (!configured_) {
        content_ = size;
    }
    libdecor_frame_set_min_content_size(frame_.get(), minimum.width, minimum.height);
}

void Toplevel::show() {
    if (!mapped_) {
        libdecor_frame_map(frame_.get());
        mapped_ = true;
    }
}

void Toplevel::on_enter(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<Toplevel*>(data);
    self->entered_.push_back(output);
    self->refit();
}

void Toplevel::on_leave(void* data, wl_surface*, wl_output* output) {
    auto* self = static_cast<Toplevel*>(data);
    std::erase(self->entered_, output);
    self->refit();
}

void Toplevel::on_preferred_scale(void* data, wp_fractional_scale_v1*, std::uint32_t per_120) {
    auto* self = static_cast<Toplevel*>(data);
    if (per_120 > 0) {
        self->preferred_scale_ = static_cast<int>(per_120);
        self->refit();
    }
}

void Toplevel::output_changed(const Output& output) {
    if (!output.present()) {
        std::erase(entered_, output.proxy.get());
    }
    refit();
}

// The surface is drawn for the densest output it is on; before it is on any, for the
// densest there is, so that the first picture is already sharp there.
SurfaceScale Toplevel::wanted_scale() const {
    if (preferred_scale_ && viewport_) {
        return SurfaceScale::fractional(*preferred_scale_);
    }
    int densest = 1;
    for (const Output& output : connection_.outputs()) {
        const bool counts = entered_.empty() || std::find(entered_.begin(), entered_.end(),
                                                          output.proxy.get()) != entered_.end();
        if (output.present() && counts) {
            densest = std::max(densest, output.scale);
        }
    }
    return SurfaceScale::whole(densest);
}

// A new scale, or an output's new mode, asks for a picture of another size.
void Toplevel::refit() {
    const Size before = pixels();
    const SurfaceScale scale = wanted_scale();
    const bool rescaled = scale != scale_;
    scale_ = scale;
    if (rescaled || pixels() != before) {
        repaint();
    }
}

// A window asked to be larger than any output shows no more of itself.
Size Toplevel::largest_output() const {
    Size largest;
    for (const Output& output : connection_.outputs()) {
        if (output.present() && output.mode.width > 0) {
            const Size logical = scale_.logical_of_output(output.mode, output.scale);
            largest = {std::max(largest.width, logical.width),
                       std::max(largest.height, logical.height)};
        }
    }
    return largest.width > 0 ? largest : kLargestUnknownOutput;
}

Size Toplevel::pixels() const {
    const Size largest = largest_output();
    return scale_.pixels(
        {std::min(content_.width, largest.width), std::min(content_.height, largest.height)});
}

void Toplevel::on_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                            void* data) {
    auto* self = static_cast<Toplevel*>(data);
    Size asked;
    if (!libdecor_configuration_get_content_size(configuration, frame, &asked.width,
                                                 &asked.height) ||
        asked.width <= 0 || asked.height <= 0) {
        asked = self->configured_ ? self->content_ : self->wanted_;
    }
    const Size largest = self->largest_output();
    const Size minimum = self->minimum_;
    const Size content{
        std::clamp(asked.width, minimum.width, std::max(minimum.width, largest.width)),
        std::clamp(asked.height, minimum.height, std::max(minimum.height, largest.height))};
    libdecor_state* state = libdecor_state_new(content.width, content.height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    if (!self->configured_ || content != self->content_) {
        self->content_ = content;
        self->repaint();
    }
    self->configured_ = true;
}

void Toplevel::on_close(libdecor_frame*, void* data) {
    static_cast<Toplevel*>(data)->events_.close();
}

void Toplevel::on_commit(libdecor_frame*, void* data) {
    wl_surface_commit(static_cast<Toplevel*>(data)->surface_.get());
}

void Toplevel::present(wl_buffer* buffer, const Region& changed) {
    wl_surface* surface = surface_.get();
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_set_buffer_scale(surface, scale_.buffer_scale());
    if (scale_.through_viewport() && viewport_size_ != content_) {
        wp_viewport_set_destination(viewport_.get(), content_.width, content_.height);
        viewport_size_ = content_;
    }
    for (const PixelRect& area : changed.areas()) {
        wl_surface_damage_buffer(surface, area.x, area.y, area.width, area.height);
    }
    wl_surface_commit(surface);
}

}  // namespace toolkit::wayland
