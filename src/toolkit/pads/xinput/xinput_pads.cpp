#include "toolkit/pads/xinput/xinput_pads.hpp"

#include <windows.h>
#include <xinput.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "toolkit/system/win32/win32_handles.hpp"

namespace toolkit::xinput {

namespace {

using GetState = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
using SetState = DWORD(WINAPI*)(DWORD, XINPUT_VIBRATION*);
using GetKeystroke = DWORD(WINAPI*)(DWORD, DWORD, XINPUT_KEYSTROKE*);

struct Library {
    win32::LibraryPtr module;
    GetState get_state = nullptr;
    SetState set_state = nullptr;
    // What the buttons did, in order, since the last call: where XInput keeps them, which
    // 9_1_0 does not.
    GetKeystroke get_keystroke = nullptr;
};

// XInput's function pointers come from GetProcAddress as a FARPROC of no arguments.
template <typename Function>
Function function_in(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Wine's XInput draws its keystrokes from the pad's state as it is read: a press let go before
// the next read makes none (five taps of 25 ms in eight, read ten times a second, under Wine 8),
// so there the state is read, often enough to see each.
bool keystrokes_drawn_from_states() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<Library> load_xinput() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        Library library{win32::LibraryPtr(LoadLibraryW(name))};
        if (!library.module) {
            continue;
        }
        library.get_state = function_in<GetState>(library.module.get(), "XInputGetState");
        library.set_state = function_in<SetState>(library.module.get(), "XInputSetState");
        if (!keystrokes_drawn_from_states()) {
            library.get_keystroke =
                function_in<GetKeystroke>(library.module.get(), "XInputGetKeystroke");
        }
        if (library.get_state != nullptr && library.set_state != nullptr) {
            return library;
        }
    }
    return std::nullopt;
}

// The d-pad, the face buttons by position, back, start and the shoulders, by their bit in a
// state and their key in a keystroke.
struct Button {
    WORD bit;
    WORD key;
    PadButton button;
};
constexpr std::array<Button, 12> kButtons{{
    {XINPUT_GAMEPAD_A, VK_PAD_A, PadButton::south},
    {XINPUT_GAMEPAD_B, VK_PAD_B, PadButton::east},
    {XINPUT_GAMEPAD_X, VK_PAD_X, PadButton::west},
    {XINPUT_GAMEPAD_Y, VK_PAD_Y, PadButton::north},
    {XINPUT_GAMEPAD_BACK, VK_PAD_BACK, PadButton::back},
    {XINPUT_GAMEPAD_START, VK_PAD_START, PadButton::start},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, VK_PAD_LSHOULDER, PadButton::left_shoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, VK_PAD_RSHOULDER, PadButton::right_shoulder},
    {XINPUT_GAMEPAD_DPAD_UP, VK_PAD_DPAD_UP, PadButton::up},
    {XINPUT_GAMEPAD_DPAD_DOWN, VK_PAD_DPAD_DOWN, PadButton::down},
    {XINPUT_GAMEPAD_DPAD_LEFT, VK_PAD_DPAD_LEFT, PadButton::left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, VK_PAD_DPAD_RIGHT, PadButton::right},
}};

// A state's buttons, each as pad_bit().
unsigned buttons_of(WORD state) {
    unsigned buttons = 0;
    for (const Button& button : kButtons) {
        if ((state & button.bit) != 0) {
            buttons |= pad_bit(button.button);
        }
    }
    return buttons;
}

std::optional<PadButton> button_of_key(WORD key) {
    for (const Button& button : kButtons) {
        if (button.key == key) {
            return button.button;
        }
    }
    return std::nullopt;
}

// Keystrokes taken from a pad per read, so that one that floods cannot hold the loop: the rest
// wait for the next, which comes at once.
constexpr int kStrokesPerRead = 64;

// The left stick within XInput's own dead zone reads as at rest; its y grows upward, the
// toolkit's downward.
std::pair<double, double> stick_of(const XINPUT_GAMEPAD& pad) {
    const double x = pad.sThumbLX;
    const double y = pad.sThumbLY;
    if (std::hypot(x, y) < XINPUT_GAMEPAD_LEFT_THUMB_DEADZONE) {
        return {0.0, 0.0};
    }
    return {std::clamp(x / 32767.0, -1.0, 1.0), std::clamp(-y / 32767.0, -1.0, 1.0)};
}

WORD motor(double strength) {
    return static_cast<WORD>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
}

struct Slot {
    bool connected = false;
    // Of a pad read by its state: the buttons down at the last look, each as pad_bit().
    unsigned buttons = 0;
    std::pair<double, double> stick{0.0, 0.0};
};

class XInputPads final : public Pads {
  public:
    explicit XInputPads(Library library) : xinput_(std::move(library)) {}
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;
    ~XInputPads() override { stop_rumble(); }

    bool read(std::vector<PadEvent>& into) override {
        bool more = false;
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            if (slots_[slot].connected || look_at_empty_slots_) {
                more = read_slot(slot, into) || more;
            }
        }
        look_at_empty_slots_ = false;
        return more;
    }

    // Keystrokes keep every press till they are read; a state shows only what is down as it is
    // read, so it is read often enough for a d-pad's quickest tap, while tones hold the game too.
    std::optional<std::chrono::milliseconds> read_within(bool held) const override {
        if (xinput_.get_keystroke == nullptr) {
            return kPadStateLook;
        }
        return Pads::read_within(held);
    }

    bool connected() const override {
        return std::any_of(slots_.begin(), slots_.end(),
                           [](const Slot& slot) { return slot.connected; });
    }

    // Windows keeps a pad shaking until told otherwise: the loop stops it when its time is up.
    void rumble(double light, double heavy, std::chrono::milliseconds length) override {
        // XInput's left motor is the heavy one.
        XINPUT_VIBRATION shake{motor(heavy), motor(light)};
        bool any = false;
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            if (slots_[slot].connected) {
                xinput_.set_state(slot, &shake);
                any = true;
            }
        }
        rumble_ends_ = any ? std::optional<Clock::time_point>(Clock::now() + length) : std::nullopt;
    }

    void stop_rumble() override {
        if (!rumble_ends_) {
            return;
        }
        XINPUT_VIBRATION still{0, 0};
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            if (slots_[slot].connected) {
                xinput_.set_state(slot, &still);
            }
        }
        rumble_ends_.reset();
    }

    std::optional<Clock::time_point> rumble_ends() const override { return rumble_ends_; }

    // Asking an empty slot costs XInput a search of the system's devices: only once they
    // changed.
    void devices_changed() override { look_at_empty_slots_ = true; }

  private:
    // The buttons by its keystrokes where XInput has them, else by its state; the stick by its
    // state. True when keystrokes are left to read.
    bool read_slot(DWORD slot, std::vector<PadEvent>& into) {
        Slot& known = slots_[slot];
        const int pad = static_cast<int>(slot);
        XINPUT_STATE state{};
        if (xinput_.get_state(slot, &state) != ERROR_SUCCESS) {
            if (known.connected) {
                known = {};
                into.push_back({PadEvent::Kind::gone, pad});
            }
            return false;
        }
        if (!known.connected) {
            known = {true, 0, {0.0, 0.0}};
            into.push_back({PadEvent::Kind::arrived, pad});
        }
        bool more = false;
        if (xinput_.get_keystroke != nullptr) {
            more = read_keystrokes(slot, into);
        } else {
            const unsigned buttons = buttons_of(state.Gamepad.wButtons);
            changes_between(pad, known.buttons, buttons, into);
            known.buttons = buttons;
        }
        const std::pair<double, double> stick = stick_of(state.Gamepad);
        if (stick != known.stick) {
            into.push_back(
                {PadEvent::Kind::stick, pad, PadButton::south, stick.first, stick.second});
            known.stick = stick;
        }
        return more;
    }

    bool read_keystrokes(DWORD slot, std::vector<PadEvent>& into) const {
        XINPUT_KEYSTROKE stroke{};
        for (int taken = 0; taken < kStrokesPerRead; ++taken) {
            if (xinput_.get_keystroke(slot, 0, &stroke) != ERROR_SUCCESS) {
                return false;
            }
            const std::optional<PadButton> button = button_of_key(stroke.VirtualKey);
            if (!button || (stroke.Flags & XINPUT_KEYSTROKE_REPEAT) != 0) {
                continue;
            }
            const bool down = (stroke.Flags & XINPUT_KEYSTROKE_KEYDOWN) != 0;
            into.push_back({down ? PadEvent::Kind::pressed : PadEvent::Kind::released,
                            static_cast<int>(slot), *button});
        }
        return true;
    }

    Library xinput_;
    std::array<Slot, XUSER_MAX_COUNT> slots_{};
    // At the start, as at a change of the system's devices.
    bool look_at_empty_slots_ = true;
    std::optional<Clock::time_point> rumble_ends_;
};

}  // namespace

std::unique_ptr<Pads> open_pads() {
    std::optional<Library> library = load_xinput();
    if (!library) {
        return nullptr;
    }
    return std::make_unique<XInputPads>(std::move(*library));
}

}  // namespace toolkit::xinput
