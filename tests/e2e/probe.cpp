// Reads the pixels of a real X window, for the end-to-end tests.
//   probe WINDOW cells                 the board as 20 rows of 30 letters, one per cell centre:
//                                      S segment, F food, W white, . background, ? other
//   probe WINDOW white X1 Y1 X2 Y2     the number of white pixels in the box
//   probe WINDOW region X1 Y1 X2 Y2    a fingerprint of the pixels in the box
//   probe WINDOW other RRGGBB[,RRGGBB...] X1 Y1 X2 Y2
//                                      how many pixels in the box have none of the colours
//   probe WINDOW sharp                 checks every segment in one grab: every pixel of its cell
//                                      is the outline, in a ring of the outline's width, or the
//                                      fill; prints "N segments, M blended pixels", exits 0 only
//                                      when M is 0
//   probe WINDOW save PATH             the whole window as a PNG
//   probe 0 wait-visible TITLE         waits until a window whose title holds TITLE is mapped,
//                                      then prints its id
//   probe 0 set-dpi DPI                sets the desktop's Xft.dpi, as a desktop scaled up would
//   probe WINDOW close                 asks the window to close, as a window manager does
//   probe WINDOW light X1 Y1 X2 Y2     how many pixels in the box are light enough to be text
//   probe WINDOW changes X1 Y1 X2 Y2 SECONDS
//                                      watches the box, in board coordinates, for that long and
//                                      prints how often its pixels changed
//   probe WINDOW picture               where the game's picture lies in the window, "X Y W H":
//                                      the box around its background colour; in a compositor's
//                                      output window, PROBE_AREA="X Y W H" then makes every
//                                      other command look only there
//   probe WINDOW text X Y POINTS TEXT X1 Y1 X2 Y2
//                                      how many pixels in the box differ from the game's own
//                                      painting of that white Arial text on the background;
//                                      exits 0 only when none do
// Boxes of white, region and other are in window pixels; those of cells and text are in board
// coordinates, scaled and offset the way the game fits its picture to the window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/canvas.hpp"
#include "toolkit/paint.hpp"
#include "toolkit/pixels.hpp"

namespace {

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// An 8-bit channel from the bits of a pixel under `mask`.
int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    const int shift = __builtin_ctzl(mask);
    const unsigned long top = mask >> shift;
    return static_cast<int>((((pixel & mask) >> shift) * 255 + top / 2) / top);
}

struct Grab {
    Display* display = nullptr;
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
    Visual* visual = nullptr;
    // Screens of fewer than 24 bits cannot hold the game's colours exactly.
    bool exact = true;

    ~Grab() {
        if (image) {
            XDestroyImage(image);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    toolkit::Fit fit() const { return toolkit::fit_picture(width, height, 600, 400, 20); }

    // A pixel of the window by the board's coordinates.
    Rgb board_at(double x, double y) const {
        const toolkit::Fit f = fit();
        return at(static_cast<int>(f.offset_x + x * f.scale),
                  static_cast<int>(f.offset_y + y * f.scale));
    }

    Rgb at(int x, int y) const {
        // The game's windows are TrueColor or DirectColor, as SDL makes them.
        const unsigned long pixel = XGetPixel(image, x, y);
        return {channel(pixel, visual->red_mask), channel(pixel, visual->green_mask),
                channel(pixel, visual->blue_mask)};
    }
};

bool grab(Grab& g, Window window) {
    g.display = XOpenDisplay(nullptr);
    if (!g.display) {
        std::fprintf(stderr, "probe: no display\n");
        return false;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(g.display, window, &attributes)) {
        return false;
    }
    int x = 0;
    int y = 0;
    g.width = attributes.width;
    g.height = attributes.height;
    if (const char* area = std::getenv("PROBE_AREA"); area != nullptr && *area != '\0') {
        int w = 0;
        int h = 0;
        if (std::sscanf(area, "%d %d %d %d", &x, &y, &w, &h) != 4 || x < 0 || y < 0 ||
            x + w > g.width || y + h > g.height || w <= 0 || h <= 0) {
            std::fprintf(stderr, "probe: PROBE_AREA %s is not within the window\n", area);
            return false;
        }
        g.width = w;
        g.height = h;
    }
    g.visual = attributes.visual;
    g.exact = attributes.depth >= 24;
    g.image = XGetImage(g.display, window, x, y, static_cast<unsigned>(g.width),
                        static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
    return g.image != nullptr;
}

// The game's colours; on a screen that cannot hold them exactly, the nearest within reach.
char classify(Rgb c, bool exact = true) {
    struct Known {
        Rgb colour;
        char letter;
    };
    constexpr Known kKnown[] = {{{0x4c, 0xaf, 0x50}, 'S'},
                                {{0xff, 0x52, 0x52}, 'F'},
                                {{0xff, 0xff, 0xff}, 'W'},
                                {{0x1a, 0x1a, 0x1a}, '.'}};
    const int reach = exact ? 0 : 60;
    for (const Known& known : kKnown) {
        if (std::abs(c.red - known.colour.red) <= reach &&
            std::abs(c.green - known.colour.green) <= reach &&
            std::abs(c.blue - known.colour.blue) <= reach) {
            return known.letter;
        }
    }
    return '?';
}

int print_cells(const Grab& g) {
    for (int row = 0; row < 20; ++row) {
        std::string line;
        for (int column = 0; column < 30; ++column) {
            line += classify(g.board_at(column * 20 + 10, row * 20 + 10), g.exact);
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// Pixels in the box, in window pixels, light enough to be text: every channel at least 0xc0.
int count_light(const Grab& g, char** box) {
    long light = 0;
    for (int y = std::atoi(box[1]); y < std::atoi(box[3]) && y < g.height; ++y) {
        for (int x = std::atoi(box[0]); x < std::atoi(box[2]) && x < g.width; ++x) {
            const Rgb c = g.at(x, y);
            light += std::min({c.red, c.green, c.blue}) >= 0xc0 ? 1 : 0;
        }
    }
    std::printf("%ld\n", light);
    return 0;
}

int box_walk(const Grab& g, char** box, bool count_white) {
    const int x1 = std::atoi(box[0]), y1 = std::atoi(box[1]);
    const int x2 = std::atoi(box[2]), y2 = std::atoi(box[3]);
    std::uint64_t hash = 1469598103934665603ull;
    long white = 0;
    for (int y = y1; y < y2 && y < g.height; ++y) {
        for (int x = x1; x < x2 && x < g.width; ++x) {
            const Rgb c = g.at(x, y);
            white += c == Rgb{0xff, 0xff, 0xff} ? 1 : 0;
            for (int channel : {c.red, c.green, c.blue}) {
                hash = (hash ^ static_cast<std::uint64_t>(channel)) * 1099511628211ull;
            }
        }
    }
    if (count_white) {
        std::printf("%ld\n", white);
    } else {
        std::printf("%016llx\n", static_cast<unsigned long long>(hash));
    }
    return 0;
}

int count_other(const Grab& g, const std::string& colours, char** box) {
    std::vector<Rgb> allowed;
    for (std::size_t at = 0; at + 6 <= colours.size(); at += 7) {
        const unsigned long value = std::strtoul(colours.substr(at, 6).c_str(), nullptr, 16);
        allowed.push_back({static_cast<int>((value >> 16) & 0xff),
                           static_cast<int>((value >> 8) & 0xff), static_cast<int>(value & 0xff)});
    }
    long other = 0;
    for (int y = std::atoi(box[1]); y < std::atoi(box[3]) && y < g.height; ++y) {
        for (int x = std::atoi(box[0]); x < std::atoi(box[2]) && x < g.width; ++x) {
            const Rgb c = g.at(x, y);
            other += std::find(allowed.begin(), allowed.end(), c) == allowed.end() ? 1 : 0;
        }
    }
    std::printf("%ld\n", other);
    return 0;
}

// The picture is the one wide run of the background colour in its rows; stray pixels of that
// colour elsewhere (a desktop's gradient, a shadow) make no such runs.
int print_picture_box(const Grab& g) {
    struct Run {
        int start = 0;
        int length = 0;
    };
    std::vector<Run> longest(static_cast<std::size_t>(g.height));
    int widest = 0;
    for (int y = 0; y < g.height; ++y) {
        Run current;
        for (int x = 0; x < g.width; ++x) {
            if (g.at(x, y) == Rgb{0x1a, 0x1a, 0x1a}) {
                current.length = current.length == 0 ? 1 : current.length + 1;
                current.start = current.length == 1 ? x : current.start;
                if (current.length > longest[y].length) {
                    longest[y] = current;
                }
            } else {
                current = {};
            }
        }
        widest = std::max(widest, longest[y].length);
    }
    int x1 = g.width, x2 = -1, y1 = -1, y2 = -1;
    for (int y = 0; y < g.height; ++y) {
        if (widest >= 100 && longest[y].length * 2 >= widest) {
            y1 = y1 < 0 ? y : y1;
            y2 = y;
            x1 = std::min(x1, longest[y].start);
            x2 = std::max(x2, longest[y].start + longest[y].length - 1);
        }
    }
    if (y1 < 0) {
        std::fprintf(stderr, "probe: no picture in the window\n");
        return 1;
    }
    std::printf("%d %d %d %d\n", x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    return 0;
}

// Every pixel of the segment's cell, edges included, is the fill or, in the ring of the
// outline's width along its edge, the outline: no blended pixel anywhere.
long blended_in_segment(const Grab& g, int column, int row) {
    const toolkit::Fit f = g.fit();
    const Rgb fill{0x4c, 0xaf, 0x50};
    const Rgb outline{0x2e, 0x7d, 0x32};
    const int line = f.line_width();
    const auto edge = [](double at, int offset) {
        return static_cast<int>(std::lround(offset + at));
    };
    const int x0 = edge(column * 20 * f.scale, f.offset_x);
    const int y0 = edge(row * 20 * f.scale, f.offset_y);
    const int x1 = edge((column + 1) * 20 * f.scale, f.offset_x);
    const int y1 = edge((row + 1) * 20 * f.scale, f.offset_y);
    long blended = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const bool ring = x < x0 + line || x >= x1 - line || y < y0 + line || y >= y1 - line;
            blended += g.at(x, y) == (ring ? outline : fill) ? 0 : 1;
        }
    }
    return blended;
}

int check_sharp(const Grab& g) {
    int checked = 0;
    long blended = 0;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 30; ++column) {
            if (classify(g.board_at(column * 20 + 10, row * 20 + 10)) != 'S') {
                continue;
            }
            blended += blended_in_segment(g, column, row);
            ++checked;
        }
    }
    std::printf("%d segments, %ld blended pixels\n", checked, blended);
    return checked > 0 && blended == 0 ? 0 : 1;
}

int compare_text(const Grab& g, char** args) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a", 20);
    canvas.create_text(std::atof(args[0]), std::atof(args[1]), args[3],
                       {"Arial", std::atoi(args[2])}, "white");
    toolkit::PixelBuffer painting;
    if (!painting.remake(g.width, g.height)) {
        return 2;
    }
    toolkit::Painter painter;
    painter.paint(canvas, painting.pixels());
    const toolkit::Fit f = g.fit();
    const auto device = [&f](const char* board, int offset) {
        return static_cast<int>(offset + std::atof(board) * f.scale);
    };
    long differing = 0;
    for (int y = device(args[5], f.offset_y); y < device(args[7], f.offset_y); ++y) {
        for (int x = device(args[4], f.offset_x); x < device(args[6], f.offset_x); ++x) {
            const std::uint32_t pixel = painting.rgb_at(x, y);
            const Rgb painted{static_cast<int>((pixel >> 16) & 0xff),
                              static_cast<int>((pixel >> 8) & 0xff),
                              static_cast<int>(pixel & 0xff)};
            differing += painted == g.at(x, y) ? 0 : 1;
        }
    }
    std::printf("%ld\n", differing);
    return differing == 0 ? 0 : 1;
}

int save(const Grab& g, const char* path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, g.width, g.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const Rgb c = g.at(x, y);
            const std::uint32_t pixel = (static_cast<std::uint32_t>(c.red) << 16) |
                                        (static_cast<std::uint32_t>(c.green) << 8) |
                                        static_cast<std::uint32_t>(c.blue);
            *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = pixel;
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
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
int count_changes(const Grab& g, Window window, char** args) {
    const toolkit::Fit f = g.fit();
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
        XImage* image = XGetImage(g.display, window, x1, y1, static_cast<unsigned>(x2 - x1),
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

int main(int argc, char** argv) {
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
        std::fprintf(stderr, "usage: probe WINDOW cells|white|region|save ...\n");
        return 2;
    }
    Grab g;
    if (!grab(g, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)))) {
        std::fprintf(stderr, "probe: cannot read window %s\n", argv[1]);
        return 1;
    }
    const std::string command = argv[2];
    if (command == "picture") {
        return print_picture_box(g);
    }
    if (command == "cells") {
        return print_cells(g);
    }
    if ((command == "white" || command == "region") && argc == 7) {
        return box_walk(g, argv + 3, command == "white");
    }
    if (command == "light" && argc == 7) {
        return count_light(g, argv + 3);
    }
    if (command == "sharp") {
        return check_sharp(g);
    }
    if (command == "other" && argc == 8) {
        return count_other(g, argv[3], argv + 4);
    }
    if (command == "text" && argc == 11) {
        return compare_text(g, argv + 3);
    }
    if (command == "changes" && argc == 8) {
        return count_changes(g, static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), argv + 3);
    }
    if (command == "save" && argc == 4) {
        return save(g, argv[3]);
    }
    std::fprintf(stderr, "probe: unknown command\n");
    return 2;
}
