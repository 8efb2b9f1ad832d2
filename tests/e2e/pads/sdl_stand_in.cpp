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
// What is asked of a pad's motors is written to $PAD_RUMBLES: "N low high" a line.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct VirtualPad {
    SDL_JoystickID id = -1;
    SDL_Joystick* held = nullptr;
    bool attached = false;
};

std::mutex pads_lock;
std::vector<VirtualPad> pads;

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

void attach(const std::string& kind) {
    const bool xbox = kind == "xbox";
    const std::lock_guard<std::mutex> lock(pads_lock);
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
    desc.userdata = reinterpret_cast<void*>(static_cast<std::intptr_t>(pads.size()));
    desc.Rumble = write_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    VirtualPad pad;
    if (index >= 0) {
        pad.id = SDL_JoystickGetDeviceInstanceID(index);
        pad.held = SDL_JoystickOpen(index);
        pad.attached = pad.held != nullptr;
    }
    pads.push_back(pad);
}

void detach(std::size_t n) {
    const std::lock_guard<std::mutex> lock(pads_lock);
    if (n >= pads.size() || !pads[n].attached) {
        return;
    }
    SDL_JoystickClose(pads[n].held);
    const int index = device_index_of(pads[n].id);
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
    pads[n].attached = false;
}

SDL_Joystick* pad(std::size_t n) {
    return n < pads.size() && pads[n].attached ? pads[n].held : nullptr;
}

void obey(const char* line) {
    char word[16] = {};
    unsigned long n = 0;
    int which = 0;
    int value = 0;
    if (std::sscanf(line, "attach %15s", word) == 1) {
        attach(word);
    } else if (std::sscanf(line, "detach %lu", &n) == 1) {
        detach(n);
    } else if (std::sscanf(line, "%15s %lu %d %d", word, &n, &which, &value) == 4) {
        const std::lock_guard<std::mutex> lock(pads_lock);
        SDL_Joystick* joystick = pad(n);
        if (joystick == nullptr) {
            return;
        }
        if (std::strcmp(word, "button") == 0) {
            SDL_JoystickSetVirtualButton(joystick, which, static_cast<Uint8>(value));
        } else if (std::strcmp(word, "axis") == 0) {
            SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(value));
        } else if (std::strcmp(word, "hat") == 0) {
            SDL_JoystickSetVirtualHat(joystick, which, static_cast<Uint8>(value));
        }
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

DECLSPEC int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    static const auto init = real<int (*)(Uint32)>("SDL_InitSubSystem");
    const int result = init(flags);
    if (result == 0) {
        start_listening(flags);
    }
    return result;
}
}
