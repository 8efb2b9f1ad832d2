#pragma once

// Owning handles for the Wayland, libdecor and xkbcommon objects the game makes.
#include <libdecor.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace toolkit::wayland {

template <typename T, typename Deleter>
using Owned = std::unique_ptr<T, Deleter>;

// The protocol's requests are inline functions of the generated headers: each deleter calls
// its own, so that the handles may be members of classes in other files.
struct Disconnect {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
struct Destroy {
    void operator()(wl_registry* proxy) const { wl_registry_destroy(proxy); }
    void operator()(wl_compositor* proxy) const { wl_compositor_destroy(proxy); }
    void operator()(wl_shm* proxy) const { wl_shm_destroy(proxy); }
    void operator()(wl_shm_pool* proxy) const { wl_shm_pool_destroy(proxy); }
    void operator()(wl_surface* proxy) const { wl_surface_destroy(proxy); }
    void operator()(wl_buffer* proxy) const { wl_buffer_destroy(proxy); }
    void operator()(wp_viewporter* proxy) const { wp_viewporter_destroy(proxy); }
    void operator()(wp_viewport* proxy) const { wp_viewport_destroy(proxy); }
    void operator()(wp_fractional_scale_manager_v1* proxy) const {
        wp_fractional_scale_manager_v1_destroy(proxy);
    }
    void operator()(wp_fractional_scale_v1* proxy) const { wp_fractional_scale_v1_destroy(proxy); }
    void operator()(libdecor* context) const { libdecor_unref(context); }
    void operator()(libdecor_frame* frame) const { libdecor_frame_unref(frame); }
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// Seats, keyboards and outputs bound at a version with a release request are released, so
// that the compositor frees its side too; older ones are only forgotten on ours.
struct Release {
    static bool can_release(void* proxy, std::uint32_t since) {
        return wl_proxy_get_version(static_cast<wl_proxy*>(proxy)) >= since;
    }
    void operator()(wl_seat* seat) const {
        can_release(seat, WL_SEAT_RELEASE_SINCE_VERSION) ? wl_seat_release(seat)
                                                         : wl_seat_destroy(seat);
    }
    void operator()(wl_keyboard* keyboard) const {
        can_release(keyboard, WL_KEYBOARD_RELEASE_SINCE_VERSION) ? wl_keyboard_release(keyboard)
                                                                 : wl_keyboard_destroy(keyboard);
    }
    void operator()(wl_output* output) const {
        can_release(output, WL_OUTPUT_RELEASE_SINCE_VERSION) ? wl_output_release(output)
                                                             : wl_output_destroy(output);
    }
};

using DisplayPtr = Owned<wl_display, Disconnect>;
using RegistryPtr = Owned<wl_registry, Destroy>;
using CompositorPtr = Owned<wl_compositor, Destroy>;
using ShmPtr = Owned<wl_shm, Destroy>;
using ShmPoolPtr = Owned<wl_shm_pool, Destroy>;
using SeatPtr = Owned<wl_seat, Release>;
using KeyboardPtr = Owned<wl_keyboard, Release>;
using OutputPtr = Owned<wl_output, Release>;
using SurfacePtr = Owned<wl_surface, Destroy>;
using BufferPtr = Owned<wl_buffer, Destroy>;
using ViewporterPtr = Owned<wp_viewporter, Destroy>;
using ViewportPtr = Owned<wp_viewport, Destroy>;
using FractionalManagerPtr = Owned<wp_fractional_scale_manager_v1, Destroy>;
using FractionalScalePtr = Owned<wp_fractional_scale_v1, Destroy>;
using DecorPtr = Owned<libdecor, Destroy>;
using DecorFramePtr = Owned<libdecor_frame, Destroy>;
using XkbContextPtr = Owned<xkb_context, Destroy>;
using XkbKeymapPtr = Owned<xkb_keymap, Destroy>;
using XkbStatePtr = Owned<xkb_state, Destroy>;

}  // namespace toolkit::wayland
