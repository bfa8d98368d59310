#include "desktop/window/fullscreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool on_x11(SDL_Window* window, SDL_SysWMinfo& system) {
    SDL_VERSION(&system.version);
    return SDL_GetWindowWMInfo(window, &system) && system.subsystem == SDL_SYSWM_X11;
}

// The window that _NET_SUPPORTING_WM_CHECK on of names; None where it has none, or is gone.
Window supporting_window(Display* display, Window of) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return named;
}

// A window manager that follows EWMH names a window of its own on the root window, and that
// window names itself the same way. One that has ended leaves the root's property behind,
// naming a window that is gone.
bool window_manager_runs(Display* display) {
    const Window named = supporting_window(display, DefaultRootWindow(display));
    return named != None && supporting_window(display, named) == named;
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

void ask_window_manager(Display* display, Window window, bool full) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = full ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    event.xclient.data.l[1] = static_cast<long>(atom(display, "_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[3] = 1;  // from a normal application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

// With no window manager to keep it, the window's _NET_WM_STATE is its own to write: it holds
// fullscreen while the window covers the display, so that a window manager started meanwhile
// keeps it so (and one that ended with the window fullscreen leaves nothing stale behind).
void note_own_state(Display* display, Window window, bool full) {
    const Atom state = atom(display, "_NET_WM_STATE");
    const Atom fullscreen = atom(display, "_NET_WM_STATE_FULLSCREEN");
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_ATOM && format == 32) {
        const auto* held = reinterpret_cast<const unsigned long*>(data);
        atoms.assign(held, held + count);
    }
    if (data) XFree(data);
    atoms.erase(std::remove(atoms.begin(), atoms.end(), fullscreen), atoms.end());
    if (full) atoms.push_back(fullscreen);
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

}  // namespace

void fullscreen_switch::set(bool full) {
    if (full == on_) return;
    SDL_SysWMinfo system = {};
    if (!on_x11(window_, system)) {
        if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            on_ = full;
        }
        return;
    }
    if (full) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    Display* display = system.info.x11.display;
    const Window window = system.info.x11.window;
    const bool managed = window_manager_runs(display);
    if (managed) {
        ask_window_manager(display, window, full);
    } else {
        note_own_state(display, window, full);
    }
    // Also back from covering the display under a window manager started meanwhile: it never
    // knew where the window was.
    if (!managed || covering_) cover_display(full);
    covering_ = full && !managed;
    on_ = full;
}

void fullscreen_switch::cover_display(bool full) {
    SDL_Rect to = windowed_;
    if (full && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &to) != 0) return;
    SDL_SetWindowSize(window_, to.w, to.h);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    // SDL waits for a move that does not happen, so only a real one is asked for.
    if (x != to.x || y != to.y) SDL_SetWindowPosition(window_, to.x, to.y);
}

void set_size_limits(SDL_Window* window, picture_shape shape) {
    const window_size smallest = window_size_at(1, shape);
    // Where SDL knows of no display, a bound of its own.
    SDL_Rect all = {0, 0, max_texture, max_texture};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (i == 0) all = bounds;
        SDL_UnionRect(&all, &bounds, &all);
    }
    SDL_SetWindowMinimumSize(window, smallest.width, smallest.height);
    SDL_SetWindowMaximumSize(window, std::max(all.w, smallest.width),
                             std::max(all.h, smallest.height));
}

void keep_size_limits(SDL_Window* window) {
    // A window manager has the last word (a tiling one may make the window smaller still, and
    // asking again would only stall the loop in SDL's wait for a resize that does not come).
    SDL_SysWMinfo system = {};
    if (!on_x11(window, system) || window_manager_runs(system.info.x11.display)) return;
    window_size size = {}, smallest = {}, largest = {};
    SDL_GetWindowSize(window, &size.width, &size.height);
    SDL_GetWindowMinimumSize(window, &smallest.width, &smallest.height);
    SDL_GetWindowMaximumSize(window, &largest.width, &largest.height);
    if (largest.width == 0) largest = {INT_MAX, INT_MAX};  // none set
    const window_size kept = size_within(size, smallest, largest);
    if (kept.width != size.width || kept.height != size.height) {
        SDL_SetWindowSize(window, kept.width, kept.height);
    }
}

void clear_on_resize(SDL_Window* window) {
    SDL_SysWMinfo system = {};
    if (!on_x11(window, system)) return;
    XSetWindowAttributes attributes = {};
    attributes.background_pixel = 0;  // black in the true-colour visuals SDL's windows have
    attributes.bit_gravity = ForgetGravity;
    XChangeWindowAttributes(system.info.x11.display, system.info.x11.window,
                            CWBackPixel | CWBitGravity, &attributes);
}
