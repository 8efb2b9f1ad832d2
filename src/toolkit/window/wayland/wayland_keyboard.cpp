/*
 * Turns the seat's events into named key presses for the game and times the repeat of a held key.
 * The seat's capabilities create or drop the keyboard, whose keymap event builds the xkb state
 * that names each key. A press queues its key and arms a repeat. The event loop asks next_repeat
 * how long it may sleep, then calls repeat_if_due to queue what has fallen due.
 */
#include "toolkit/window/wayland/wayland_keyboard.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "toolkit/window/wayland/wayland_xkb_keys.hpp"

namespace toolkit::wayland {

namespace {

// The seat's name is ignored, but its entry can't be null: libwayland aborts on an event without a
// handler. It keeps the pointer to the table, so the table must outlive the proxy.
const wl_seat_listener kSeatListener{Keyboard::on_capabilities,
                                     [](void*, wl_seat*, const char*) {}};

const wl_keyboard_listener kKeyboardListener{Keyboard::on_keymap,    Keyboard::on_enter,
                                             Keyboard::on_leave,     Keyboard::on_key,
                                             Keyboard::on_modifiers, Keyboard::on_repeat_info};

// Evdev codes are X's keycodes less eight.
constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

void Keyboard::use_seat(wl_seat* seat, std::uint32_t name) {
    seat_.reset(seat);
    seat_name_ = name;
    wl_seat_add_listener(seat, &kSeatListener, this);
}

// Names of other globals are ignored. The keyboard goes before the seat it came from.
void Keyboard::global_gone(std::uint32_t name) {
    if (seat_ && name == seat_name_) {
        keyboard_.reset();
        seat_.reset();
        stop_repeat();
        focused_ = true;
    }
}

// Can come repeatedly with the same capabilities, so it acts only when a keyboard appears or
// disappears.
void Keyboard::on_capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<Keyboard*>(data);
    const bool has_keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (has_keyboard && !self->keyboard_) {
        self->keyboard_.reset(wl_seat_get_keyboard(seat));
        wl_keyboard_add_listener(self->keyboard_.get(), &kKeyboardListener, self);
        // Its enter says when the window has the focus.
        self->focused_ = false;
    } else if (!has_keyboard && self->keyboard_) {
        self->keyboard_.reset();
        self->stop_repeat();
        self->focused_ = true;
    }
}

// The descriptor is ours to close on every path; the mapping stays valid without it.
void Keyboard::on_keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                         std::uint32_t size) {
    auto* self = static_cast<Keyboard*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) {
        return;
    }
    // The map holds a string that ends with its size, nul included.
    const std::string keymap(static_cast<const char*>(text),
                             strnlen(static_cast<const char*>(text), size));
    munmap(text, size);
    self->use_keymap(keymap);
}

// Text that doesn't parse leaves the earlier keymap in use. With a new one the repeat stops, since
// the held keycode may mean another key there.
void Keyboard::use_keymap(const std::string& text) {
    XkbKeymapPtr parsed(xkb_keymap_new_from_string(
        xkb_.get(), text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!parsed) {
        return;
    }
    state_.reset(xkb_state_new(parsed.get()));
    latin_layout_ = latin_layout_of(parsed.get());
    keymap_ = std::move(parsed);
    stop_repeat();
}

void Keyboard::on_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                      std::uint32_t state) {
    auto* self = static_cast<Keyboard*>(data);
    const std::uint32_t keycode = key + kEvdevOffset;
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        self->pressed(keycode);
    } else if (self->repeat_key_ == keycode) {
        self->stop_repeat();
    }
}

// The latest press takes over the repeat; a key that doesn't repeat, as Shift usually doesn't,
// ends it.
void Keyboard::pressed(std::uint32_t keycode) {
    queue_key(keycode, false);
    if (keymap_ && repeat_rate_ > 0 && xkb_keymap_key_repeats(keymap_.get(), keycode)) {
        repeat_key_ = keycode;
        repeat_next_ = Clock::now() + std::chrono::milliseconds(repeat_delay_ms_);
    } else {
        stop_repeat();
    }
}

void Keyboard::queue_key(std::uint32_t keycode, bool repeat) {
    if (!state_) {
        return;
    }
    if (std::string name = key_name(state_.get(), keycode, latin_layout_); !name.empty()) {
        events_.key(std::move(name), repeat);
    }
}

void Keyboard::on_modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<Keyboard*>(data);
    if (self->state_) {
        // The compositor tracks the modifiers, so key events never update the state. Its group is
        // the effective layout, passed as the locked one.
        xkb_state_update_mask(self->state_.get(), depressed, latched, locked, 0, 0, group);
    }
}

void Keyboard::on_repeat_info(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* self = static_cast<Keyboard*>(data);
    self->repeat_rate_ = std::max(0, rate);
    self->repeat_delay_ms_ = std::max(0, delay);
    if (self->repeat_rate_ == 0) {
        self->stop_repeat();
    }
}

void Keyboard::on_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
    static_cast<Keyboard*>(data)->focused_ = true;
}

void Keyboard::on_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    auto* self = static_cast<Keyboard*>(data);
    // No release reaches us after the focus is lost, so the key would repeat forever.
    self->stop_repeat();
    self->focused_ = false;
}

std::optional<Keyboard::Clock::time_point> Keyboard::next_repeat() const {
    if (repeat_key_) {
        return repeat_next_;
    }
    return std::nullopt;
}

void Keyboard::repeat_if_due(Clock::time_point now) {
    if (!repeat_key_ || now < repeat_next_) {
        return;
    }
    queue_key(*repeat_key_, true);
    // 25 a second gives 40000 µs; microseconds keep 30 a second at 33333 rather than 33 ms.
    repeat_next_ = now + std::chrono::microseconds(1000000 / std::max(1, repeat_rate_));
}

}  // namespace toolkit::wayland
