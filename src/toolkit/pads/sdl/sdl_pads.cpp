// SDL's game controllers, pumped at the loop's steps: SDL starts no thread for them and gives
// nothing to wait on, so they are read when the loop wakes for its own reasons, and at least
// every kPadLook while a pad is connected. SDL keeps every event of a pad's in the order it came
// until it is read, a press let go before the read among them.
#include "toolkit/pads/sdl/sdl_pads.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>

#include "toolkit/system/sdl/sdl_library.hpp"

namespace toolkit::sdl {

namespace {

constexpr std::uint32_t kSubsystems = SDL_INIT_GAMECONTROLLER;
// Events taken per read, so that a pad that floods cannot hold the loop: the rest wait for the
// next, which comes at once.
constexpr int kEventsPerRead = 64;

double axis_value(Sint16 value) {
    return std::clamp(value / 32767.0, -1.0, 1.0);
}

Uint16 motor(double strength) {
    return static_cast<Uint16>(std::clamp(strength, 0.0, 1.0) * 0xFFFF);
}

std::optional<PadButton> mapped_button(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::south;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::east;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::west;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::north;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::left_shoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::right_shoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::right;
        default:
            return std::nullopt;
    }
}

// A pad of no known layout: most number their buttons as the kernel does for a pad of the
// common shape, face buttons first, then shoulders, then back and start.
std::optional<PadButton> guessed_button(Uint8 button) {
    constexpr std::array<PadButton, 8> kFirst{
        PadButton::south,         PadButton::east,           PadButton::west, PadButton::north,
        PadButton::left_shoulder, PadButton::right_shoulder, PadButton::back, PadButton::start};
    if (button < kFirst.size()) {
        return kFirst[button];
    }
    return std::nullopt;
}

// One pad, opened as a game controller where SDL knows its layout, as a joystick elsewhere.
struct OpenPad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    // The hat's arrows last seen down, of a pad of no known layout.
    Uint8 hat = SDL_HAT_CENTERED;
    double x = 0.0;
    double y = 0.0;

    OpenPad(SDL_GameController* c, SDL_Joystick* j) : controller(c), joystick(j) {}
    OpenPad(const OpenPad&) = delete;
    OpenPad& operator=(const OpenPad&) = delete;
    ~OpenPad() {
        if (controller != nullptr) {
            SDL_GameControllerClose(controller);
        } else if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
    }
    void rumble(Uint16 light, Uint16 heavy, Uint32 ms) const {
        // SDL's low-frequency motor is the heavy one.
        if (controller != nullptr) {
            SDL_GameControllerRumble(controller, heavy, light, ms);
        } else {
            SDL_JoystickRumble(joystick, heavy, light, ms);
        }
    }
};

class SdlPads final : public Pads {
  public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads() override {
        stop_rumble();
        pads_.clear();
        sdl_library::end(kSubsystems);
    }

    bool read(std::vector<PadEvent>& into) override {
        SDL_PumpEvents();
        std::array<SDL_Event, kEventsPerRead> taken{};
        const int count = SDL_PeepEvents(taken.data(), kEventsPerRead, SDL_GETEVENT,
                                         SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        for (int i = 0; i < count; ++i) {
            translate(taken[static_cast<std::size_t>(i)], into);
        }
        // What else SDL queues (its sound's devices coming and going) is none of the pads'.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_JOYAXISMOTION - 1);
        SDL_FlushEvents(SDL_CONTROLLERSENSORUPDATE + 1, SDL_LASTEVENT);
        return count == kEventsPerRead &&
               SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_JOYAXISMOTION,
                              SDL_CONTROLLERSENSORUPDATE) > 0;
    }

    bool connected() const override { return !pads_.empty(); }

    void rumble(double light, double heavy, std::chrono::milliseconds length) override {
        for (const auto& [id, pad] : pads_) {
            pad->rumble(motor(light), motor(heavy), static_cast<Uint32>(length.count()));
        }
        rumbling_ = !pads_.empty();
    }

    void stop_rumble() override {
        if (!rumbling_) {
            return;
        }
        for (const auto& [id, pad] : pads_) {
            pad->rumble(0, 0, 0);
        }
        rumbling_ = false;
    }

  private:
    void translate(const SDL_Event& event, std::vector<PadEvent>& into) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                open_controller(event.cdevice.which, into);
                break;
            case SDL_JOYDEVICEADDED:
                if (!SDL_IsGameController(event.jdevice.which)) {
                    open_joystick(event.jdevice.which, into);
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_JOYDEVICEREMOVED:
                close(event.jdevice.which, into);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto button = mapped_button(event.cbutton.button)) {
                    button_event(event.cbutton.which, *button,
                                 event.type == SDL_CONTROLLERBUTTONDOWN, into);
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                    event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    stick_event(event.caxis.which, event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX,
                                axis_value(event.caxis.value), into);
                }
                break;
            default:
                translate_joystick(event, into);
                break;
        }
    }

    // What a pad of no known layout sends; a game controller's joystick events are its
    // controller's, and already taken as such.
    void translate_joystick(const SDL_Event& event, std::vector<PadEvent>& into) {
        switch (event.type) {
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                if (const auto button = guessed_button(event.jbutton.button);
                    button && is_joystick(event.jbutton.which)) {
                    button_event(event.jbutton.which, *button, event.type == SDL_JOYBUTTONDOWN,
                                 into);
                }
                break;
            case SDL_JOYAXISMOTION:
                if (event.jaxis.axis < 2 && is_joystick(event.jaxis.which)) {
                    stick_event(event.jaxis.which, event.jaxis.axis == 0,
                                axis_value(event.jaxis.value), into);
                }
                break;
            case SDL_JOYHATMOTION:
                if (event.jhat.hat == 0 && is_joystick(event.jhat.which)) {
                    hat_event(event.jhat.which, event.jhat.value, into);
                }
                break;
            default:
                break;
        }
    }

    bool is_joystick(SDL_JoystickID id) const {
        const auto found = pads_.find(id);
        return found != pads_.end() && found->second->controller == nullptr;
    }

    void open_controller(int index, std::vector<PadEvent>& into) {
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) {
            return;
        }
        add(std::make_unique<OpenPad>(controller, SDL_GameControllerGetJoystick(controller)), into);
    }

    void open_joystick(int index, std::vector<PadEvent>& into) {
        if (SDL_Joystick* joystick = SDL_JoystickOpen(index)) {
            add(std::make_unique<OpenPad>(nullptr, joystick), into);
        }
    }

    void add(std::unique_ptr<OpenPad> pad, std::vector<PadEvent>& into) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad->joystick);
        // A pad already open (SDL tells of a controller twice at start) is the same pad.
        if (!pads_.emplace(id, std::move(pad)).second) {
            return;
        }
        into.push_back({PadEvent::Kind::arrived, id});
    }

    void close(SDL_JoystickID id, std::vector<PadEvent>& into) {
        if (pads_.erase(id) > 0) {
            into.push_back({PadEvent::Kind::gone, id});
        }
        rumbling_ = rumbling_ && !pads_.empty();
    }

    void button_event(SDL_JoystickID id, PadButton button, bool down,
                      std::vector<PadEvent>& into) const {
        if (pads_.count(id) > 0) {
            into.push_back({down ? PadEvent::Kind::pressed : PadEvent::Kind::released, id, button});
        }
    }

    void stick_event(SDL_JoystickID id, bool horizontal, double value,
                     std::vector<PadEvent>& into) {
        const auto found = pads_.find(id);
        if (found == pads_.end()) {
            return;
        }
        OpenPad& pad = *found->second;
        (horizontal ? pad.x : pad.y) = value;
        into.push_back({PadEvent::Kind::stick, id, PadButton::south, pad.x, pad.y});
    }

    void hat_event(SDL_JoystickID id, Uint8 value, std::vector<PadEvent>& into) {
        OpenPad& pad = *pads_.at(id);
        constexpr std::array<std::pair<Uint8, PadButton>, 4> kArrows{
            {{SDL_HAT_UP, PadButton::up},
             {SDL_HAT_DOWN, PadButton::down},
             {SDL_HAT_LEFT, PadButton::left},
             {SDL_HAT_RIGHT, PadButton::right}}};
        for (const auto& [bit, arrow] : kArrows) {
            const bool was = (pad.hat & bit) != 0;
            const bool is = (value & bit) != 0;
            if (was != is) {
                button_event(id, arrow, is, into);
            }
        }
        pad.hat = value;
    }

    std::map<SDL_JoystickID, std::unique_ptr<OpenPad>> pads_;
    bool rumbling_ = false;
};

}  // namespace

std::unique_ptr<Pads> open_pads(std::string& problem) {
    problem = sdl_library::start(kSubsystems);
    if (!problem.empty()) {
        return nullptr;
    }
    return std::make_unique<SdlPads>();
}

}  // namespace toolkit::sdl
