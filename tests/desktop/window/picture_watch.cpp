// picture_watch WINDOW COLOUR SIZE: watches an X window showing the demo's one-colour picture
// (COLOUR, 6 hex digits, in 4:3) until it is SIZE (WxH) and shows the whole picture there, and
// exits 0; exits 1 as soon as the window shows anything else: an old picture at a new size or
// origin, cropped or in the wrong place. A window cleared to black (between its resize and the
// next picture) is allowed. Each sample is taken with the server grabbed, so its geometry and
// pixels are of one moment; what is not on the screen is not looked at. Says "watching" once the
// first sample is in, then each change of state, in milliseconds since it started; gives up after
// 20 s (status 1).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "machine/virtual/front/placement.h"
#include "machine/virtual/vga.h"

namespace {

double now_ms() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool request_failed = false;
int note_failure(Display* /*display*/, XErrorEvent* /*error*/) {
    request_failed = true;  // unmapped for a moment, say, while a window manager reparents it
    return 0;
}

enum class state { black, whole, wrong, unseen };
const char* name_of(state s) {
    switch (s) {
        case state::black:
            return "black";
        case state::whole:
            return "whole";
        case state::wrong:
            return "WRONG";
        case state::unseen:
            return "unseen";
    }
    return "";
}

struct sample {
    int width = 0, height = 0, x = 0, y = 0;
    state seen = state::unseen;
    std::string pixels;  // the colours looked at, for the record
};

// The part of window on the screen, in root coordinates: within each of its ancestors.
rectangle visible_part(Display* display, Window window) {
    rectangle part = {0, 0, INT_MAX, INT_MAX};
    for (Window w = window;;) {
        XWindowAttributes a = {};
        Window root = None, parent = None, child = None, *children = nullptr;
        unsigned count = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(display, w, &a) ||
            !XTranslateCoordinates(display, w, a.root, 0, 0, &x, &y, &child) ||
            !XQueryTree(display, w, &root, &parent, &children, &count)) {
            return {};
        }
        if (children) XFree(children);
        const int right = std::min(part.x + part.width, x + a.width);
        const int bottom = std::min(part.y + part.height, y + a.height);
        part.x = std::max(part.x, x);
        part.y = std::max(part.y, y);
        part.width = std::max(right - part.x, 0);
        part.height = std::max(bottom - part.y, 0);
        if (w == root || parent == None) return part;
        w = parent;
    }
}

// Points inside the picture's rectangle near each of its edges, which hold the colour, and in
// the middle of each bar beside it, which are black; a picture shown at another size or origin
// puts the wrong colour on at least one of them.
sample take_sample(Display* display, Window window, unsigned long colour) {
    sample s;
    request_failed = false;
    XGrabServer(display);
    XWindowAttributes a = {};
    Window child = 0;
    const bool viewable = XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable &&
                          XTranslateCoordinates(display, window, a.root, 0, 0, &s.x, &s.y, &child);
    std::vector<std::pair<int, int>> inside, bars;
    if (viewable) {
        s.width = a.width;
        s.height = a.height;
        const rectangle to = place_picture({a.width, a.height}, shape_of(true), vga::graphics_width,
                                           vga::graphics_height)
                                 .to;
        inside = {{to.x + to.width / 2, to.y + 2},
                  {to.x + to.width / 2, to.y + to.height - 3},
                  {to.x + 2, to.y + to.height / 2},
                  {to.x + to.width - 3, to.y + to.height / 2}};
        if (to.y > 0) bars = {{a.width / 2, to.y / 2}, {a.width / 2, a.height - 1 - to.y / 2}};
        if (to.x > 0) bars = {{to.x / 2, a.height / 2}, {a.width - 1 - to.x / 2, a.height / 2}};
    }
    // Points off the screen, or outside a window manager's frame (which may shrink before the
    // window inside it does), hold nothing of the window to see; they are left out.
    const rectangle seen = viewable ? visible_part(display, window) : rectangle{};
    const auto on_screen = [&](int x, int y) {
        return s.x + x >= seen.x && s.y + y >= seen.y && s.x + x < seen.x + seen.width &&
               s.y + y < seen.y + seen.height;
    };
    int black = 0, right = 0, looked = 0, to_look = 0;
    const auto look = [&](const std::vector<std::pair<int, int>>& points, unsigned long wanted) {
        for (const auto& [x, y] : points) {
            if (!on_screen(x, y)) continue;
            ++to_look;
            XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image) continue;
            const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
            ++looked;
            black += pixel == 0;
            right += pixel == wanted;
            char text[16];
            snprintf(text, sizeof text, " %06lx", pixel);
            s.pixels += text;
        }
    };
    look(inside, colour);
    look(bars, 0);
    XUngrabServer(display);
    XSync(display, False);
    if (!viewable || request_failed || looked < to_look || looked == 0) return s;
    s.seen = black == looked ? state::black : right == looked ? state::whole : state::wrong;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || sscanf(argv[3], "%dx%d", &width, &height) != 2) {
        fprintf(stderr, "usage: picture_watch WINDOW COLOUR WxH\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "picture_watch: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    XSetErrorHandler(note_failure);
    const Window window = strtoul(argv[1], nullptr, 0);
    const unsigned long colour = strtoul(argv[2], nullptr, 16);
    const double start = now_ms();
    std::string last;
    for (bool first = true; now_ms() - start < 20'000; first = false) {
        const sample s = take_sample(display, window, colour);
        char line[160];
        snprintf(line, sizeof line, "%dx%d+%d+%d %s%s", s.width, s.height, s.x, s.y,
                 name_of(s.seen), s.pixels.c_str());
        if (line != last) printf("%9.2f %s\n", now_ms() - start, line);
        if (first) printf("watching\n");
        fflush(stdout);
        last = line;
        if (s.seen == state::wrong) return 1;
        if (s.seen == state::whole && s.width == width && s.height == height) return 0;
        // A short rest between samples leaves the server to the others.
        const timespec rest = {0, 500'000};
        nanosleep(&rest, nullptr);
    }
    printf("not whole at %dx%d in 20 s\n", width, height);
    return 1;
}
