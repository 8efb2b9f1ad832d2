/* The cheapest client of Wayland that does the game's visible work, for the measure beside it:
 * a 600 x 400 toplevel in two shared-memory buffers, taken in turn as the compositor lets go
 * of them, whose "snake" of one cell steps right ten times a second, each tick writing the two
 * cells that changed into the buffer and committing only them. No toolkit, no decorations, no
 * text, no sound.
 *   bare_wayland watch|timer [SECONDS]
 * watch: sleeps in poll() on the display's descriptor until the next tick, so that a buffer's
 * release wakes it, as a toolkit's loop is woken; timer: sleeps until the next tick alone and
 * reads what came then. Runs SECONDS (for ever without), then exits 0. */
#define _GNU_SOURCE
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum { WIDTH = 600, HEIGHT = 400, CELL = 20, TICK_MS = 100, ROW = 5 };

struct buffer {
    struct wl_buffer* buffer;
    uint32_t* words;
    int busy;
    /* Where this buffer shows the head, which may lag behind the other's. */
    int head;
};

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static int configured;

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static void on_global(void* data, struct wl_registry* registry, uint32_t name,
                      const char* interface, uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    }
}
static void on_global_gone(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const struct wl_registry_listener registry_listener = {on_global, on_global_gone};

static void on_ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {on_ping};

static void on_surface_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
    (void)data;
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}
static const struct xdg_surface_listener surface_listener = {on_surface_configure};

static void on_toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                                  int32_t height, struct wl_array* states) {
    (void)data;
    (void)toplevel;
    (void)width;
    (void)height;
    (void)states;
}
static void on_toplevel_close(void* data, struct xdg_toplevel* toplevel) {
    (void)data;
    (void)toplevel;
}
/* Bound at version 1: the later events never come. */
static const struct xdg_toplevel_listener toplevel_listener = {.configure = on_toplevel_configure,
                                                               .close = on_toplevel_close};

static void on_release(void* data, struct wl_buffer* buffer) {
    (void)buffer;
    ((struct buffer*)data)->busy = 0;
}
static const struct wl_buffer_listener buffer_listener = {on_release};

static int make_buffer(struct buffer* made) {
    const int stride = WIDTH * 4;
    const size_t size = (size_t)stride * HEIGHT;
    const int fd = memfd_create("bare-wayland", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, (off_t)size) != 0) {
        return 0;
    }
    made->words = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (made->words == MAP_FAILED) {
        return 0;
    }
    for (size_t i = 0; i < size / 4; ++i) {
        made->words[i] = 0x1a1a1a;
    }
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, (int32_t)size);
    made->buffer =
        wl_shm_pool_create_buffer(pool, 0, WIDTH, HEIGHT, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(made->buffer, &buffer_listener, made);
    made->busy = 0;
    made->head = -1;
    return 1;
}

static void fill_cell(uint32_t* words, int column, uint32_t colour) {
    for (int y = ROW * CELL; y < (ROW + 1) * CELL; ++y) {
        for (int x = column * CELL; x < (column + 1) * CELL; ++x) {
            words[y * WIDTH + x] = colour;
        }
    }
}

/* Reads and dispatches what came, without waiting. */
static int read_what_came(struct wl_display* display, int readable) {
    while (wl_display_prepare_read(display) != 0) {
        wl_display_dispatch_pending(display);
    }
    if (readable) {
        if (wl_display_read_events(display) < 0) {
            return 0;
        }
    } else {
        wl_display_cancel_read(display);
    }
    return wl_display_dispatch_pending(display) >= 0;
}

int main(int argc, char** argv) {
    const int watch = argc > 1 && strcmp(argv[1], "timer") != 0;
    const double seconds = argc > 2 ? atof(argv[2]) : 0.0;
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "bare_wayland: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base) {
        fprintf(stderr, "bare_wayland: the compositor lacks what a toplevel needs\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
    xdg_toplevel_set_title(toplevel, "bare-wayland");
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    struct buffer buffers[2];
    if (!make_buffer(&buffers[0]) || !make_buffer(&buffers[1])) {
        fprintf(stderr, "bare_wayland: no shared memory\n");
        return 1;
    }
    wl_surface_attach(surface, buffers[0].buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, WIDTH, HEIGHT);
    wl_surface_commit(surface);
    buffers[0].busy = 1;
    wl_display_flush(display);

    const int columns = WIDTH / CELL;
    const double started = now_ms();
    double next_tick = started + TICK_MS;
    int column = 0;
    struct pollfd watched = {wl_display_get_fd(display), POLLIN, 0};
    while (seconds <= 0.0 || now_ms() - started < seconds * 1000.0) {
        const int wait = (int)(next_tick - now_ms() + 0.999);
        int readable = 0;
        if (watch) {
            readable = poll(&watched, 1, wait < 0 ? 0 : wait) > 0;
        } else if (wait > 0) {
            poll(NULL, 0, wait);
            readable = 1;
        } else {
            readable = 1;
        }
        if (!read_what_came(display, readable)) {
            return 1;
        }
        if (now_ms() < next_tick) {
            continue;
        }
        next_tick += TICK_MS;
        struct buffer* target = !buffers[0].busy ? &buffers[0] : !buffers[1].busy ? &buffers[1] : NULL;
        if (target == NULL) {
            continue;
        }
        /* The head this buffer still holds cleared, the new one drawn; what changed on screen
         * is the head shown before and the new one. */
        if (target->head >= 0) {
            fill_cell(target->words, target->head, 0x1a1a1a);
        }
        wl_surface_damage_buffer(surface, column * CELL, ROW * CELL, CELL, CELL);
        column = (column + 1) % columns;
        fill_cell(target->words, column, 0x4caf50);
        target->head = column;
        wl_surface_attach(surface, target->buffer, 0, 0);
        wl_surface_damage_buffer(surface, column * CELL, ROW * CELL, CELL, CELL);
        wl_surface_commit(surface);
        target->busy = 1;
        wl_display_flush(display);
    }
    wl_display_disconnect(display);
    return 0;
}
