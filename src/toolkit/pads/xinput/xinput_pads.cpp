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

struct Library {
    win32::LibraryPtr module;
    GetState get_state = nullptr;
    SetState set_state = nullptr;
};

// XInput's function pointers come from GetProcAddress as a FARPROC of no arguments.
template <typename Function>
Function function_in(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::optional<Library> load_xinput() {
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}) {
        Library library{win32::LibraryPtr(LoadLibraryW(name))};
        if (!library.module) {
            continue;
        }
        library.get_state = function_in<GetState>(library.module.get(), "XInputGetState");
        library.set_state = function_in<SetState>(library.module.get(), "XInputSetState");
        if (library.get_state != nullptr && library.set_state != nullptr) {
            return library;
        }
    }
    return std::nullopt;
}

// The d-pad, the face buttons by position, back, start and the shoulders.
constexpr std::array<std::pair<WORD, PadButton>, 12> kButtons{{
    {XINPUT_GAMEPAD_A, PadButton::south},
    {XINPUT_GAMEPAD_B, PadButton::east},
    {XINPUT_GAMEPAD_X, PadButton::west},
    {XINPUT_GAMEPAD_Y, PadButton::north},
    {XINPUT_GAMEPAD_BACK, PadButton::back},
    {XINPUT_GAMEPAD_START, PadButton::start},
    {XINPUT_GAMEPAD_LEFT_SHOULDER, PadButton::left_shoulder},
    {XINPUT_GAMEPAD_RIGHT_SHOULDER, PadButton::right_shoulder},
    {XINPUT_GAMEPAD_DPAD_UP, PadButton::up},
    {XINPUT_GAMEPAD_DPAD_DOWN, PadButton::down},
    {XINPUT_GAMEPAD_DPAD_LEFT, PadButton::left},
    {XINPUT_GAMEPAD_DPAD_RIGHT, PadButton::right},
}};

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
    WORD buttons = 0;
    std::pair<double, double> stick{0.0, 0.0};
};

class XInputPads final : public Pads {
  public:
    explicit XInputPads(Library library) : xinput_(std::move(library)) {}
    XInputPads(const XInputPads&) = delete;
    XInputPads& operator=(const XInputPads&) = delete;
    ~XInputPads() override { stop_rumble(); }

    bool read(std::vector<PadEvent>& into) override {
        for (DWORD slot = 0; slot < XUSER_MAX_COUNT; ++slot) {
            if (slots_[slot].connected || look_at_empty_slots_) {
                read_slot(slot, into);
            }
        }
        look_at_empty_slots_ = false;
        return false;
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
    void read_slot(DWORD slot, std::vector<PadEvent>& into) {
        Slot& known = slots_[slot];
        const int pad = static_cast<int>(slot);
        XINPUT_STATE state{};
        if (xinput_.get_state(slot, &state) != ERROR_SUCCESS) {
            if (known.connected) {
                known = {};
                into.push_back({PadEvent::Kind::left, pad});
            }
            return;
        }
        if (!known.connected) {
            known = {true, 0, {0.0, 0.0}};
            into.push_back({PadEvent::Kind::arrived, pad});
        }
        const WORD buttons = state.Gamepad.wButtons;
        for (const auto& [bit, button] : kButtons) {
            if (((buttons ^ known.buttons) & bit) != 0) {
                const bool down = (buttons & bit) != 0;
                into.push_back(
                    {down ? PadEvent::Kind::pressed : PadEvent::Kind::released, pad, button});
            }
        }
        known.buttons = buttons;
        const std::pair<double, double> stick = stick_of(state.Gamepad);
        if (stick != known.stick) {
            into.push_back(
                {PadEvent::Kind::stick, pad, PadButton::south, stick.first, stick.second});
            known.stick = stick;
        }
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
