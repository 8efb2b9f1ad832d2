#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "toolkit/window/platform.hpp"
#include "toolkit/window/wayland/wayland_handles.hpp"

namespace toolkit::wayland {

// The seat's keyboard: its keymap through xkbcommon, each press named as the game knows keys,
// and the repeat of a held key, which a Wayland client does itself at the rate the
// compositor gives. A seat may have no keyboard at first, or lose it and get another: the
// game plays by itself meanwhile.
class Keyboard {
  public:
    using Clock = std::chrono::steady_clock;

    explicit Keyboard(Input& events) : events_(events) {}
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The first seat the compositor offers; `name` is its global's.
    void use_seat(wl_seat* seat, std::uint32_t name);
    bool has_seat() const { return seat_ != nullptr; }
    void global_gone(std::uint32_t name);

    // When the held key repeats next, if one is held.
    std::optional<Clock::time_point> next_repeat() const;
    // Queues the held key's repeat if it is due: one per interval, counted from when it was
    // queued, however long the loop was held.
    void repeat_if_due(Clock::time_point now);

    // Listeners, handed the keyboard as their data.
    static void on_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                          std::uint32_t size);
    static void on_key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                       std::uint32_t key, std::uint32_t state);
    static void on_modifiers(void* data, wl_keyboard*, std::uint32_t serial,
                             std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group);
    static void on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);
    static void on_leave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*);
    static void on_enter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface*,
                         wl_array* keys);

    // Whether the keyboard's focus is on the window: always, on a seat with no keyboard (a
    // handheld whose only input is its pad), where nothing else could have it.
    bool focused() const { return focused_; }

  private:
    void use_keymap(const std::string& text);
    void pressed(std::uint32_t keycode);
    void queue_key(std::uint32_t keycode, bool repeat);
    void stop_repeat() { repeat_key_.reset(); }

    Input& events_;
    SeatPtr seat_;
    std::uint32_t seat_name_ = 0;
    // Declared after its seat, so that it goes first.
    KeyboardPtr keyboard_;
    XkbContextPtr xkb_{xkb_context_new(XKB_CONTEXT_NO_FLAGS)};
    XkbKeymapPtr keymap_;
    XkbStatePtr state_;
    std::optional<int> latin_layout_;

    int repeat_rate_ = 25;
    int repeat_delay_ms_ = 600;
    std::optional<std::uint32_t> repeat_key_;
    Clock::time_point repeat_next_;
    bool focused_ = true;
};

}  // namespace toolkit::wayland
