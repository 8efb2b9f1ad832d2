/* The cheapest client of X11 that does the game's visible work, for the measure beside it: a
 * 600 x 400 window whose "snake" of one cell steps right ten times a second, each tick putting
 * the two cells that changed (the new head, the old one cleared) with XPutImage, and sleeping
 * in poll() on the display's descriptor until the next tick. No toolkit, no text, no sound.
 *   bare_x11 [SECONDS]     runs that long (for ever without), then exits 0 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { WIDTH = 600, HEIGHT = 400, CELL = 20, TICK_MS = 100 };

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void fill_cell(uint32_t* words, uint32_t colour) {
    for (int i = 0; i < CELL * CELL; ++i) {
        words[i] = colour;
    }
}

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? atof(argv[1]) : 0.0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "bare_x11: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, WIDTH, HEIGHT,
                                        0, 0, 0x1a1a1a);
    XStoreName(display, window, "bare-x11");
    XSelectInput(display, window, ExposureMask | KeyPressMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, NULL);
    static uint32_t segment[CELL * CELL];
    static uint32_t ground[CELL * CELL];
    fill_cell(segment, 0x4caf50);
    fill_cell(ground, 0x1a1a1a);
    XImage* head = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                (char*)segment, CELL, CELL, 32, CELL * 4);
    XImage* tail = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                (char*)ground, CELL, CELL, 32, CELL * 4);
    XFlush(display);

    const double started = now_ms();
    double next_tick = started;
    int column = 0;
    struct pollfd watched = {ConnectionNumber(display), POLLIN, 0};
    while (seconds <= 0.0 || now_ms() - started < seconds * 1000.0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const double now = now_ms();
        if (now >= next_tick) {
            const int old = column;
            column = (column + 1) % (WIDTH / CELL);
            XPutImage(display, window, gc, tail, 0, 0, old * CELL, 5 * CELL, CELL, CELL);
            XPutImage(display, window, gc, head, 0, 0, column * CELL, 5 * CELL, CELL, CELL);
            XFlush(display);
            next_tick = now + TICK_MS;
        }
        const int wait = (int)(next_tick - now_ms() + 0.999);
        poll(&watched, 1, wait < 0 ? 0 : wait);
    }
    head->data = NULL;
    tail->data = NULL;
    XDestroyImage(head);
    XDestroyImage(tail);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
