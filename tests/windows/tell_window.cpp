// Tells the game's window what Windows itself would:
//   coilrun_tell dpi DPI   its monitor's DPI changed, as when the window moves to a monitor of
//                          another scale or the scale is changed in Settings; Wine never says so
//   coilrun_tell close     the person asked it to close, as its title bar's button does
//   coilrun_tell size W H  the person made its client W x H pixels, as by dragging its edge
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int tell_dpi(HWND game, UINT dpi) {
    // The rectangle Windows suggests: the same place, the client the canvas at the new DPI.
    RECT suggested{0, 0, MulDiv(600, static_cast<int>(dpi), 96),
                   MulDiv(400, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&suggested, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    RECT now{};
    GetWindowRect(game, &now);
    OffsetRect(&suggested, now.left - suggested.left, now.top - suggested.top);
    // The message carries a pointer, which Windows does not carry over to another process: the
    // rectangle is written into the game's own memory, where the pointer then points.
    DWORD process_id = 0;
    GetWindowThreadProcessId(game, &process_id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, process_id);
    if (process == nullptr) {
        std::fprintf(stderr, "coilrun_tell: cannot reach the game's process\n");
        return 1;
    }
    void* there = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                 PAGE_READWRITE);
    const bool written = there != nullptr &&
                         WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr);
    if (written) {
        SendMessageW(game, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(there));
    }
    if (there != nullptr) {
        VirtualFreeEx(process, there, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return written ? 0 : 1;
}

int tell_size(HWND game, int width, int height) {
    RECT wanted{0, 0, width, height};
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongW(game, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(game, GWL_EXSTYLE)));
    return SetWindowPos(game, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    HWND game = FindWindowW(L"Coilrun", nullptr);
    if (game == nullptr) {
        std::fprintf(stderr, "coilrun_tell: no game window\n");
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "dpi") == 0 && std::atoi(argv[2]) >= 48) {
        return tell_dpi(game, static_cast<UINT>(std::atoi(argv[2])));
    }
    if (argc == 4 && std::strcmp(argv[1], "size") == 0 && std::atoi(argv[2]) > 0 &&
        std::atoi(argv[3]) > 0) {
        return tell_size(game, std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc == 2 && std::strcmp(argv[1], "close") == 0) {
        return PostMessageW(game, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: coilrun_tell dpi DPI | coilrun_tell close | coilrun_tell size W H\n");
    return 2;
}
