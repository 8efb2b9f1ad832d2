// A stand-in for SDL, found first on LD_LIBRARY_PATH: every call goes on to the system's own
// SDL, loaded beside it, and once the program starts SDL's joysticks a pad of SDL's own virtual
// kind is attached, so that SDL's mapping, events, hot-plug and rumble all run as for a pad in
// the kernel, which this machine cannot make. The check drives it through a FIFO
// ($PAD_FIFO), a line each:
//   attach xbox|plain    a pad (an Xbox 360 pad SDL maps, or a joystick it maps by no layout)
//   detach N             the Nth pad attached, from 0
//   button N B 0|1       its SDL button B up or down (the controller's: 0 A ... 11-14 the d-pad)
//   axis N A V           its axis A at V, from -32768 to 32767
//   hat N H V            its hat H at SDL's hat value V
//   wait MS              the next line only MS milliseconds on, timed here, as a thumb times it
//   played               a line "played" in $PAD_PLAYED, once every line before it is played
// Each pad the program opens is written to $PAD_OPENS, "opened ID" a line (SDL's instance ID),
// so that a check knows the pad is the program's before it presses anything on it.
// What is asked of a pad's motors is written to $PAD_RUMBLES: "N low high" a line. As a
// kernel's events wait to be read, each change waits here for SDL to read the pad, and each
// reading of it takes one, in the order they came; when the program pumps SDL's events, all
// that came since are read, each an event of its own, so that two changes, or a press and its
// release, can both come within one read of the program's, as a real pad's do.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum class Part { button, axis, hat };

struct Change {
    Part part;
    int which;
    int value;
};

struct VirtualPad {
    SDL_JoystickID id = -1;
    SDL_Joystick* held = nullptr;
    bool attached = false;
    std::deque<Change> changes;
};

// Held while the pads are attached, detached or changed, and by SDL's reading of them.
std::recursive_mutex pads_lock;
std::deque<VirtualPad> pads;

void apply(SDL_Joystick* joystick, const Change& change) {
    switch (change.part) {
        case Part::button:
            SDL_JoystickSetVirtualButton(joystick, change.which, static_cast<Uint8>(change.value));
            break;
        case Part::axis:
            SDL_JoystickSetVirtualAxis(joystick, change.which, static_cast<Sint16>(change.value));
            break;
        case Part::hat:
            SDL_JoystickSetVirtualHat(joystick, change.which, static_cast<Uint8>(change.value));
            break;
    }
}

// Called by SDL as it reads the pad: the first change that came since.
void SDLCALL take_change(void* userdata) {
    const std::lock_guard<std::recursive_mutex> lock(pads_lock);
    const auto n = static_cast<std::size_t>(reinterpret_cast<std::intptr_t>(userdata));
    if (n >= pads.size() || !pads[n].attached || pads[n].changes.empty()) {
        return;
    }
    apply(pads[n].held, pads[n].changes.front());
    pads[n].changes.pop_front();
}

std::size_t changes_waiting() {
    const std::lock_guard<std::recursive_mutex> lock(pads_lock);
    std::size_t waiting = 0;
    for (const VirtualPad& pad : pads) {
        waiting += pad.attached ? pad.changes.size() : 0;
    }
    return waiting;
}

// The stand-in's own hold on a pad it attaches is none of the program's.
thread_local bool attaching = false;

void tell_opened(int index) {
    const char* path = std::getenv("PAD_OPENS");
    if (path == nullptr || attaching) {
        return;
    }
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "opened %d\n", static_cast<int>(SDL_JoystickGetDeviceInstanceID(index)));
        std::fclose(out);
    }
}

void tell_played() {
    if (const char* path = std::getenv("PAD_PLAYED")) {
        if (FILE* out = std::fopen(path, "a")) {
            std::fputs("played\n", out);
            std::fclose(out);
        }
    }
}

template <typename Opened>
Opened* told_if_opened(Opened* opened, int index) {
    if (opened != nullptr) {
        tell_opened(index);
    }
    return opened;
}

int SDLCALL write_rumble(void* userdata, Uint16 low, Uint16 high) {
    if (const char* path = std::getenv("PAD_RUMBLES")) {
        if (FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "%d %u %u\n",
                         static_cast<int>(reinterpret_cast<std::intptr_t>(userdata)), low, high);
            std::fclose(out);
        }
    }
    return 0;
}

int device_index_of(SDL_JoystickID id) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            return index;
        }
    }
    return -1;
}

// SDL's own lock is held as SDL reads a pad, which takes the pads' lock: the pads' lock is
// never held while SDL is called here, so that neither waits on the other.
void attach(const std::string& kind) {
    const bool xbox = kind == "xbox";
    std::size_t n = 0;
    {
        const std::lock_guard<std::recursive_mutex> lock(pads_lock);
        n = pads.size();
        pads.emplace_back();
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = xbox ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = xbox ? 6 : 2;
    desc.nbuttons = xbox ? 15 : 4;
    desc.nhats = xbox ? 0 : 1;
    desc.vendor_id = xbox ? 0x045e : 0x1234;
    desc.product_id = xbox ? 0x028e : 0x5678;
    // Unnamed, an Xbox pad is mapped by SDL's rule for virtual pads, its buttons in the order of
    // SDL's controller buttons; a name of SDL's database would map it as the kernel numbers it.
    desc.name = xbox ? nullptr : "Stand-in pad of no known layout";
    desc.userdata = reinterpret_cast<void*>(static_cast<std::intptr_t>(n));
    desc.Rumble = write_rumble;
    desc.Update = take_change;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    attaching = true;
    SDL_Joystick* held = SDL_JoystickOpen(index);
    attaching = false;
    const std::lock_guard<std::recursive_mutex> lock(pads_lock);
    pads[n].id = id;
    pads[n].held = held;
    pads[n].attached = held != nullptr;
}

void detach(std::size_t n) {
    SDL_Joystick* held = nullptr;
    SDL_JoystickID id = -1;
    {
        const std::lock_guard<std::recursive_mutex> lock(pads_lock);
        if (n >= pads.size() || !pads[n].attached) {
            return;
        }
        held = pads[n].held;
        id = pads[n].id;
        pads[n].attached = false;
    }
    SDL_JoystickClose(held);
    const int index = device_index_of(id);
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
}

void obey(const char* line) {
    char word[16] = {};
    unsigned long n = 0;
    int which = 0;
    int value = 0;
    if (std::sscanf(line, "wait %d", &value) == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(value));
    } else if (std::strncmp(line, "played", 6) == 0) {
        tell_played();
    } else if (std::sscanf(line, "attach %15s", word) == 1) {
        attach(word);
    } else if (std::sscanf(line, "detach %lu", &n) == 1) {
        detach(n);
    } else if (std::sscanf(line, "%15s %lu %d %d", word, &n, &which, &value) == 4) {
        const std::lock_guard<std::recursive_mutex> lock(pads_lock);
        if (n >= pads.size() || !pads[n].attached) {
            return;
        }
        const Part part = std::strcmp(word, "axis") == 0  ? Part::axis
                          : std::strcmp(word, "hat") == 0 ? Part::hat
                                                          : Part::button;
        pads[n].changes.push_back({part, which, value});
    }
}

// Opened for writing too, so that it never reads an end when a check's writer closes.
void listen() {
    const char* path = std::getenv("PAD_FIFO");
    const int fd = path ? open(path, O_RDWR) : -1;
    FILE* in = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (in == nullptr) {
        return;
    }
    char line[128];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        obey(line);
    }
}

void start_listening(Uint32 flags) {
    static std::once_flag once;
    if ((flags & (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)) != 0) {
        std::call_once(once, [] { std::thread(listen).detach(); });
    }
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

DECLSPEC int SDLCALL SDL_Init(Uint32 flags) {
    static const auto init = real<int (*)(Uint32)>("SDL_Init");
    const int result = init(flags);
    if (result == 0) {
        start_listening(flags);
    }
    return result;
}

// Every change that came since the program last read its pads, each read as SDL reads a pad,
// before SDL's own reading of its devices.
DECLSPEC void SDLCALL SDL_PumpEvents(void) {
    static const auto pump = real<void (*)()>("SDL_PumpEvents");
    static const auto update = real<void (*)()>("SDL_JoystickUpdate");
    // Until none is left, or SDL no longer reads the pads (its joysticks ended).
    for (std::size_t left = changes_waiting(), before = left + 1; left > 0 && left < before;
         before = left, left = changes_waiting()) {
        update();
    }
    pump();
}

DECLSPEC SDL_GameController* SDLCALL SDL_GameControllerOpen(int index) {
    static const auto open = real<SDL_GameController* (*)(int)>("SDL_GameControllerOpen");
    return told_if_opened(open(index), index);
}

DECLSPEC SDL_Joystick* SDLCALL SDL_JoystickOpen(int index) {
    static const auto open = real<SDL_Joystick* (*)(int)>("SDL_JoystickOpen");
    return told_if_opened(open(index), index);
}

// With $PAD_REFUSE set, SDL's joysticks cannot start, as on a system whose SDL was built
// without them. The pads' moves are still made, as a player's are, and read by no one.
DECLSPEC int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    static const auto init = real<int (*)(Uint32)>("SDL_InitSubSystem");
    if (std::getenv("PAD_REFUSE") != nullptr &&
        (flags & (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)) != 0) {
        start_listening(flags);
        return SDL_SetError("the stand-in refuses to start joysticks");
    }
    const int result = init(flags);
    if (result == 0) {
        start_listening(flags);
    }
    return result;
}
}
