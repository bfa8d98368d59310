#include "desktop/window/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "desktop/window/fullscreen.h"
#include "desktop/window/geometry.h"
#include "desktop/window/window.h"
#include "machine/virtual/diagnostics.h"

namespace {

bool set(const char* name) { return getenv(name) && *getenv(name); }

// What the window does not use, left out of SDL's start: the screensaver's inhibition and the
// input method's window, the window manager's pings, and signal handlers (signals are the
// program's; SDL would turn two of them into a quit).
void leave_out_what_the_window_does_not_use() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    // Keys reach the program as key words made from the keys themselves, never as composed
    // text, so Xlib's compose table (thousands of lines, read when SDL opens its input method)
    // is left empty.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    // SDL connects to the D-Bus session bus as it starts; with none running, libdbus would fork
    // to run dbus-launch and start one, for nothing the window needs. Told that the bus is where
    // none is, it gives up at once.
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const std::string user_bus = std::string(runtime ? runtime : "/nonexistent") + "/bus";
    if (!set("DBUS_SESSION_BUS_ADDRESS") && access(user_bus.c_str(), F_OK) != 0) {
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + user_bus).c_str(), 1);
    }
}

XID our_window = 0;  // the X window the program shows in
last_words_routine last_words_of = nullptr;
void* last_words_context = nullptr;

// Xlib ends the process after this, so the program says its last words and exits itself. The
// trace is line-buffered, so it ends on a whole line.
[[noreturn]] void display_gone() {
    if (last_words_of) {
        const last_words_routine routine = last_words_of;
        last_words_of = nullptr;  // once, even if they fail
        routine(last_words_context);
    }
    fprintf(stderr, "%s: the display went away\n", program_name);
    _exit(display_lost_status);
}
int display_lost(Display* /*display*/) { display_gone(); }
// A request on our window failing because it no longer exists means it was destroyed under us;
// other errors (SDL's own, harmless ones, on other resources) are passed over.
int display_error(Display* /*display*/, XErrorEvent* error) {
    const bool ours = our_window != 0 && error->resourceid == our_window;
    if (ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        display_gone();
    }
    return 0;
}

// Tried only once SDL could not start: then the display it could not reach is named.
bool x_display_answers() {
    Display* display = XOpenDisplay(nullptr);
    if (display) XCloseDisplay(display);
    return display != nullptr;
}

}  // namespace

sdl_video::sdl_video() {
    leave_out_what_the_window_does_not_use();
    const bool asked = set("SDL_VIDEODRIVER");
    if (!asked && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        failure_ = "no display";
        return;
    }
    // With only an X display named, only X is tried: SDL would go on to Wayland (whose library
    // says on stderr that it found none) and then to a driver that shows nothing.
    const bool x_only = !asked && set("DISPLAY") && !set("WAYLAND_DISPLAY");
    if (x_only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Before SDL starts, so that SDL's own handler passes errors on to ours, and restores ours
    // (not Xlib's, which ends the process with status 1) when it quits.
    XSetErrorHandler(display_error);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const bool x_asked = asked && strcmp(getenv("SDL_VIDEODRIVER"), "x11") == 0;
        failure_ = (x_only || (x_asked && set("DISPLAY"))) && !x_display_answers()
                       ? std::string("no X display answers at ") + XDisplayName(nullptr)
                       : SDL_GetError();
        return;
    }
    started_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!asked && driver != "x11" && driver != "wayland") failure_ = "no display";
    x11_ = driver == "x11";
    if (x11_) XSetIOErrorHandler(display_lost);
}

sdl_video::~sdl_video() {
    if (started_) SDL_Quit();
}

window_handle open_window(const char* name, int scale, bool aspect) {
    const picture_shape shape = shape_of(aspect);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const int fits = fitting_scale(scale, shape, {usable.w, usable.h});
        if (fits < scale) {
            warn("scale %d is the largest that fits the screen (%d x %d), not %d", fits, usable.w,
                 usable.h, scale);
        }
        scale = fits;
    }
    const window_size size = window_size_at(scale, shape);
    window_handle w(SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN));
    if (w) set_size_limits(w.get(), shape);
    return w;
}

namespace {

// A software rasteriser (Mesa's llvmpipe) behind SDL's OpenGL renderer costs far more than
// SDL's own software renderer for a picture this size.
bool gl_is_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using get_string = const unsigned char* (*)(unsigned);
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = gl_get_string ? gl_get_string(0x1F01) : nullptr;  // GL_RENDERER
    const std::string renderer_name = name ? reinterpret_cast<const char*>(name) : "";
    return renderer_name.find("llvmpipe") != std::string::npos ||
           renderer_name.find("softpipe") != std::string::npos ||
           renderer_name.find("swrast") != std::string::npos;
}

}  // namespace

renderer_handle create_renderer(SDL_Window* window) {
    const bool gpu = access("/dev/dri", F_OK) == 0;
    const bool named = set("SDL_RENDER_DRIVER");
    if (gpu && !named) {
        renderer_handle accelerated(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
        if (accelerated && !gl_is_software(accelerated.get())) return accelerated;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_handle r(SDL_CreateRenderer(window, -1, named ? 0 : SDL_RENDERER_SOFTWARE));
    return r ? std::move(r) : renderer_handle(SDL_CreateRenderer(window, -1, 0));
}

x_event_wait::x_event_wait(SDL_Window* window) {
    SDL_SysWMinfo system = {};
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11) {
        display_ = system.info.x11.display;
    }
}

bool x_event_wait::sleep(int64_t ns) {
    // Events already read from the connection (with a reply, say) are not waited for; what the
    // window asked of the server goes out first.
    XFlush(display_);
    if (XEventsQueued(display_, QueuedAlready) > 0 ||
        SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return true;
    }
    if (ns <= 0) return false;
    pollfd connection = {ConnectionNumber(display_), POLLIN, 0};
    const timespec timeout = {static_cast<time_t>(ns / 1'000'000'000),
                              static_cast<long>(ns % 1'000'000'000)};
    return ppoll(&connection, 1, &timeout, nullptr) != 0;
}

void watch_display(SDL_Window* window, last_words_routine last_words, void* context) {
    SDL_SysWMinfo system = {};
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return;
    our_window = system.info.x11.window;
    last_words_of = last_words;
    last_words_context = context;
}

void stop_watching_display() {
    our_window = 0;
    last_words_of = nullptr;
    last_words_context = nullptr;
}
