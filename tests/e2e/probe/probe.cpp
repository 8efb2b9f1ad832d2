// Reads a picture of the game for the end-to-end tests: an X window's pixels (a compositor's
// output window too), or a PNG saved by a driver that cannot be read as a window (a browser).
//   probe SOURCE COMMAND ...           SOURCE: a window id, or png:PATH
//   probe SOURCE cells                 the board as 20 rows of 30 letters, one per cell centre:
//                                      S segment, F food, W white, . background, ? other
//   probe SOURCE white X1 Y1 X2 Y2     the number of white pixels in the box
//   probe SOURCE region X1 Y1 X2 Y2    a fingerprint of the pixels in the box
//   probe SOURCE other RRGGBB[,RRGGBB...] X1 Y1 X2 Y2
//                                      how many pixels in the box have none of the colours
//   probe SOURCE sharp                 checks every segment in one look: every pixel of its cell
//                                      is the outline, in a ring of the outline's width, or the
//                                      fill; prints "N segments, M blended pixels", exits 0 only
//                                      when M is 0
//   probe SOURCE save PATH             the whole picture as a PNG
//   probe SOURCE outside_circle PERCENT RRGGBB
//                                      how many pixels outside the circle about the centre, of
//                                      PERCENT of the side as its radius, are not that colour;
//                                      exits 0 only when none are
//   probe SOURCE light X1 Y1 X2 Y2     how many pixels in the box are light enough to be text
//   probe SOURCE picture               where the game's picture lies in the source, "X Y W H":
//                                      the box around its background colour; in a compositor's
//                                      output window, PROBE_AREA="X Y W H" then makes every
//                                      other command look only there
//   probe SOURCE like PPM X1 Y1 X2 Y2  how many pixels in the box, in board coordinates, differ
//                                      from a picture of the same size (paint_text's, made
//                                      where the game paints); exits 0 only when none do
//   probe SOURCE text X Y POINTS TEXT X1 Y1 X2 Y2
//                                      how many pixels in the box differ from the game's own
//                                      painting of that white Arial text on the background;
//                                      exits 0 only when none do
// Of the game itself, as it starts, for the checks to take its geometry from it:
//   probe game size                    "WIDTH HEIGHT COLUMNS ROWS" of its board
//   probe game title                   the title it gives its window
//   probe game label score|sound       where a label's text is centred and its size, "X Y POINTS"
// Of an X window alone:
//   probe 0 wait-visible TITLE         waits until a window whose title holds TITLE is mapped,
//                                      then prints its id
//   probe 0 set-dpi DPI                sets the desktop's Xft.dpi, as a desktop scaled up would
//   probe WINDOW close                 asks the window to close, as a window manager does
//   probe WINDOW changes X1 Y1 X2 Y2 SECONDS
//                                      watches the box, in board coordinates, for that long and
//                                      prints how often its pixels changed
// Boxes of white, region, light and other are in picture pixels; those of cells and text are in
// board coordinates, scaled and offset the way the game fits its picture to the window. The
// analyses are picture.cpp's, the same whatever the source.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/coilrun.hpp"
#include "picture.hpp"
#include "toolkit/paint/fit.hpp"
#include "toolkit/window.hpp"

namespace {

// An 8-bit channel from the bits of a pixel under `mask`.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = __builtin_ctzl(mask);
    const unsigned long top = mask >> shift;
    return static_cast<int>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// PROBE_AREA, when set: where the game's picture lies in a larger one.
std::optional<Box> probe_area() {
    const char* area = std::getenv("PROBE_AREA");
    Box box;
    if (area == nullptr || *area == '\0' ||
        std::sscanf(area, "%d %d %d %d", &box.x, &box.y, &box.width, &box.height) != 4) {
        return std::nullopt;
    }
    return box;
}

bool within(const Box& box, int width, int height) {
    return box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0 &&
           box.x + box.width <= width && box.y + box.height <= height;
}

// The window's pixels, or only those of PROBE_AREA within it.
bool grab(e2e::Picture& picture, Window window) {
    const DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "probe: no display\n");
        return false;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display.get(), window, &attributes)) {
        return false;
    }
    const Box box = probe_area().value_or(Box{0, 0, attributes.width, attributes.height});
    if (!within(box, attributes.width, attributes.height)) {
        std::fprintf(stderr, "probe: PROBE_AREA is not within the window\n");
        return false;
    }
    const ImagePtr image(XGetImage(display.get(), window, box.x, box.y,
                                   static_cast<unsigned>(box.width),
                                   static_cast<unsigned>(box.height), AllPlanes, ZPixmap));
    if (!image) {
        return false;
    }
    const Visual* visual = attributes.visual;
    picture = e2e::Picture(box.width, box.height, attributes.depth >= 24);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            // The game's windows are TrueColor or DirectColor.
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            picture.set(x, y,
                        {channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                         channel(pixel, visual->blue_mask)});
        }
    }
    return true;
}

bool read_source(e2e::Picture& picture, const std::string& source) {
    if (!source.starts_with("png:")) {
        if (!grab(picture, static_cast<Window>(std::strtoul(source.c_str(), nullptr, 0)))) {
            std::fprintf(stderr, "probe: cannot read window %s\n", source.c_str());
            return false;
        }
        return true;
    }
    picture = e2e::read_png(source.substr(4));
    if (picture.width() == 0) {
        std::fprintf(stderr, "probe: cannot read %s\n", source.c_str());
        return false;
    }
    const std::optional<Box> area = probe_area();
    if (area && !e2e::crop(picture, area->x, area->y, area->width, area->height)) {
        std::fprintf(stderr, "probe: PROBE_AREA is not within the picture\n");
        return false;
    }
    return true;
}

}  // namespace

int ask_to_close(Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 1;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}

bool title_holds(Display* display, Window window, const std::string& wanted) {
    XTextProperty property;
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    if (!XGetTextProperty(display, window, &property, net_name) || property.value == nullptr) {
        return false;
    }
    const std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title.find(wanted) != std::string::npos;
}

Window find_viewable(Display* display, const std::string& title) {
    Window root_return, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && title_holds(display, children[i], title)) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

int wait_visible(const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 1;
    }
    Window found = 0;
    for (int attempt = 0; attempt < 10000 && found == 0; ++attempt) {
        found = find_viewable(display, title);
        if (found == 0) {
            timespec pause{0, 1'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    XCloseDisplay(display);
    if (found == 0) {
        return 1;
    }
    std::printf("%lu\n", found);
    return 0;
}

int set_dpi(const char* dpi) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 1;
    }
    const std::string resources = std::string("Xft.dpi:\t") + dpi + "\n";
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.c_str()),
                    static_cast<int>(resources.size()));
    XCloseDisplay(display);
    return 0;
}

// Reads only the box, over and over, so that changes many times a second are all seen.
int count_changes(const e2e::Picture& picture, Window window, char** args) {
    const DisplayPtr display(XOpenDisplay(nullptr));
    if (!display) {
        return 1;
    }
    const toolkit::Fit f = picture.fit();
    int area_x = 0;
    int area_y = 0;
    if (const char* area = std::getenv("PROBE_AREA"); area != nullptr && *area != '\0') {
        std::sscanf(area, "%d %d", &area_x, &area_y);
    }
    const auto to_window = [&f](const char* board, int offset, int origin) {
        return origin + offset + static_cast<int>(std::atof(board) * f.scale);
    };
    const int x1 = to_window(args[0], f.offset_x, area_x);
    const int y1 = to_window(args[1], f.offset_y, area_y);
    const int x2 = to_window(args[2], f.offset_x, area_x);
    const int y2 = to_window(args[3], f.offset_y, area_y);
    const double seconds = std::atof(args[4]);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::string last;
    int changes = 0;
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (static_cast<double>(now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9 >
            seconds) {
            break;
        }
        XImage* image = XGetImage(display.get(), window, x1, y1, static_cast<unsigned>(x2 - x1),
                                  static_cast<unsigned>(y2 - y1), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 1;
        }
        const std::string pixels(image->data,
                                 static_cast<std::size_t>(image->bytes_per_line) * image->height);
        XDestroyImage(image);
        if (!last.empty() && pixels != last) {
            ++changes;
        }
        last = pixels;
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
    std::printf("%d\n", changes);
    return 0;
}

// What the game shows as it starts, read off a game in memory.
int describe_game(const std::vector<std::string>& asked) {
    toolkit::Window window{toolkit::Desktop::in_memory};
    // A seed whose first food lies away from the snake: no cue is played.
    const Coilrun game(window, 1234u);
    if (asked.size() == 1 && asked[0] == "size") {
        std::printf("%d %d %d %d\n", Coilrun::WIDTH, Coilrun::HEIGHT,
                    Coilrun::WIDTH / Coilrun::SIZE, Coilrun::HEIGHT / Coilrun::SIZE);
        return 0;
    }
    if (asked.size() == 1 && asked[0] == "title") {
        std::printf("%s\n", window.title().c_str());
        return 0;
    }
    if (asked.size() == 2 && asked[0] == "label" && (asked[1] == "score" || asked[1] == "sound")) {
        const toolkit::Item* label =
            game.canvas.find(asked[1] == "score" ? game.score_text : game.sound_label);
        if (label == nullptr || label->font == nullptr) {
            return 1;
        }
        std::printf("%g %g %d\n", label->x1, label->y1, label->font->points);
        return 0;
    }
    std::fprintf(stderr, "usage: probe game size|title|label score|sound\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "game") {
        return describe_game(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc == 4 && std::string(argv[2]) == "set-dpi") {
        return set_dpi(argv[3]);
    }
    if (argc == 4 && std::string(argv[2]) == "wait-visible") {
        return wait_visible(argv[3]);
    }
    if (argc == 3 && std::string(argv[2]) == "close") {
        return ask_to_close(static_cast<Window>(std::strtoul(argv[1], nullptr, 0)));
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: probe SOURCE cells|white|region|save ...\n");
        return 2;
    }
    e2e::Picture picture;
    if (!read_source(picture, argv[1])) {
        return 1;
    }
    const std::string command = argv[2];
    if (command == "changes" && argc == 8) {
        return count_changes(picture, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)),
                             argv + 3);
    }
    const int status =
        e2e::analyse(picture, command, std::vector<std::string>(argv + 3, argv + argc));
    if (status < 0) {
        std::fprintf(stderr, "probe: unknown command\n");
        return 2;
    }
    return status;
}
