// The page as a desktop: one canvas filling the viewport within its safe areas, its backing
// store the device pixels it covers; keys, pointers, resizes and a change of ratio from the
// page's own events (page_window.js). The page's host owns the loop: its timers and events call the
// hosted program's steps, as its main thread may never sleep. The page holds the platform and
// the program it was handed, and gives them back with each call.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/frames/pixels.hpp"
#include "toolkit/window/web/web_canvas_bytes.hpp"
#include "toolkit/window/web/web_keys.hpp"
#include "toolkit/window/web/web_platform.hpp"

namespace toolkit::web {

namespace {

// clang-format off
EM_JS(void, page_open, (unsigned background, void* platform), {
    Toolkit.open(background, platform);
});
EM_JS(void, page_close, (), { Toolkit.platform = 0; });
EM_JS(void, page_host, (void* hosted), { Toolkit.host(hosted); });
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, page_set_icon, (const void* rgba, int width, int height), {
    Toolkit.setIcon(rgba, width, height);
});
EM_JS(void, page_show, (), { Toolkit.show(); });
EM_JS(int, page_css_width, (), { return Toolkit.cssWidth(); });
EM_JS(int, page_css_height, (), { return Toolkit.cssHeight(); });
EM_JS(int, page_device_width, (), { return Toolkit.deviceWidth(); });
EM_JS(int, page_device_height, (), { return Toolkit.deviceHeight(); });
// An area of the picture, whose RGBA bytes lie at `rgba`, `width` x `height`, onto the canvas.
EM_JS(void, page_put, (const void* rgba, int width, int height, int x, int y, int w, int h), {
    Toolkit.put(rgba, width, height, x, y, w, h);
});
// clang-format on

class WebPlatform final : public Platform {
  public:
    explicit WebPlatform(const Application& application) {
        page_open(word_of(Colour::parse(application.background)), this);
    }
    ~WebPlatform() override { page_close(); }
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void set_title(const std::string& title) override { page_set_title(title.c_str()); }
    void set_icon(const Pixels& icon) override {
        std::vector<std::uint32_t> rgba(static_cast<std::size_t>(icon.width) * icon.height);
        as_canvas_bytes(icon, icon.bounds(), rgba.data());
        page_set_icon(rgba.data(), icon.width, icon.height);
    }
    // The page is the window: the board fits whatever viewport the browser gives it.
    void set_content_size(Size, Size) override {}
    Size size() const override { return {page_css_width(), page_css_height()}; }
    void show() override { page_show(); }

    bool can_wait() const override { return false; }
    void host(Hosted& hosted) override { page_host(&hosted); }
    // Never called: nothing here may sleep.
    void wait(int) override {}
    bool end_requested() const override { return false; }
    std::optional<std::string> lost() const override { return std::nullopt; }

    Frame frame() override {
        return frame_in(buffer_, {page_device_width(), page_device_height()});
    }
    // Converted here, area by area, into the canvas's own byte order, which the page puts
    // from this memory as it is, through one image it keeps.
    void show_frame(const Region& changed) override {
        const Pixels pixels = buffer_.pixels();
        const std::size_t words =
            static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
        if (shown_.size() != words) {
            shown_.assign(words, 0);
        }
        for (const PixelRect& area : changed.areas()) {
            const PixelRect box = intersection(area, pixels.bounds());
            if (box.empty()) {
                continue;
            }
            as_canvas_bytes(pixels, box, shown_.data());
            page_put(shown_.data(), pixels.width, pixels.height, box.x, box.y, box.width,
                     box.height);
        }
    }

    // What the page's events hand in.
    Input& page_input() { return input(); }

  private:
    PixelBuffer buffer_;
    std::vector<std::uint32_t> shown_;
};

Input& page_input(void* platform) {
    return static_cast<WebPlatform*>(platform)->page_input();
}

}  // namespace

std::unique_ptr<Platform> open_platform(const Application& application) {
    return std::make_unique<WebPlatform>(application);
}

}  // namespace toolkit::web

// Called by the page's scripts, with the platform or the hosted program it was handed.
extern "C" {

// Whether the key is one the toolkit names; handed to the platform, when there is one, if so.
EMSCRIPTEN_KEEPALIVE int toolkit_key(void* platform, const char* key, const char* code, int upper,
                                     int right, int repeat) {
    std::string name = toolkit::web::page_key_name(key, code, upper != 0, right != 0);
    if (name.empty()) {
        return 0;
    }
    if (platform != nullptr) {
        toolkit::web::page_input(platform).key(std::move(name), repeat != 0);
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE void toolkit_pointer(void* platform, int phase, int pointer, double x,
                                          double y) {
    if (phase < 0 || phase > static_cast<int>(toolkit::PointerPhase::cancel)) {
        return;
    }
    toolkit::web::page_input(platform).pointer(static_cast<toolkit::PointerPhase>(phase), pointer,
                                               x, y);
}

EMSCRIPTEN_KEEPALIVE void toolkit_repaint(void* platform) {
    toolkit::web::page_input(platform).repaint();
}

// How long until the program next needs a step, in milliseconds: -1 when only an event can
// bring one, -2 once it has ended.
EMSCRIPTEN_KEEPALIVE int toolkit_step(void* hosted) {
    return toolkit::step_hosted(*static_cast<toolkit::Hosted*>(hosted));
}
}
