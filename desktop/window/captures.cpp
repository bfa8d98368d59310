#include "desktop/window/captures.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "desktop/files/png_file.h"
#include "desktop/files/quoted.h"
#include "machine/virtual/diagnostics.h"
#include "machine/virtual/front_end.h"
#include "machine/virtual/picture.h"

namespace {

// "./demo_000.gif" as the user calls it: "demo_000.gif".
// A capture's name without the "./" of the current folder, as the title shows it.
std::string plain_name(const std::string& path) {
    return path.rfind("./", 0) == 0 ? path.substr(2) : path;
}
// Quoted and on one line, as every name in a message is.
std::string shown_name(const std::string& path) { return quoted_name(plain_name(path)); }

}  // namespace

void window_captures::record_run(const std::string& path, const vga& display, ticks t) {
    run_.emplace(path);
    // A text screen is recorded when it changes (note_text_screen), so a recording started at
    // power-on does not begin with the blank screen the program is about to leave.
    if (display.graphics()) run_->add_frame(capture(display, t), t);
}

void window_captures::save_screenshot(const vga& display, ticks t) const {
    const std::string name = next_capture_name("png");
    errno = 0;
    if (write_png(capture(display, t), name)) {
        warn("saved %s", shown_name(name).c_str());
    } else {
        warn("cannot save %s: %s; the program goes on", shown_name(name).c_str(),
             errno ? strerror(errno) : "the PNG writer failed");
    }
}

void window_captures::toggle_clip(const vga& display, ticks t) {
    if (clip_) {
        finish_clip(t);
        return;
    }
    const std::string name = next_capture_name("gif");
    try {
        clip_.emplace(name);
        if (display.graphics()) clip_->add_frame(capture(display, t), t);
        warn("recording %s (Shift+Ctrl+F5 stops)", shown_name(name).c_str());
    } catch (const host_failure& failure) {
        clip_.reset();
        warn("%s; the program goes on", failure.what.c_str());
    }
}

void window_captures::frame_shown(const vga& display, ticks t) {
    if (!display.graphics() || (!run_ && !clip_)) return;
    add_frame(capture(display, t), t);
}

void window_captures::note_text_screen(const vga& display, ticks t) {
    if ((run_ || clip_) && text_screen_.changed(display)) add_frame(capture(display, t), t);
}

void window_captures::add_frame(const indexed_image& frame, ticks t) {
    if (clip_) {
        try {
            clip_->add_frame(frame, t);
        } catch (const host_failure& failure) {
            clip_.reset();
            warn("%s; the program goes on", failure.what.c_str());
        }
    }
    if (run_) run_->add_frame(frame, t);
}

void window_captures::finish_clip(ticks t) {
    const std::string name = plain_name(clip_->path());
    try {
        clip_->finish(t);
        warn("recorded %s", shown_name(name).c_str());
    } catch (const host_failure& failure) {
        warn("%s; the program goes on", failure.what.c_str());
    }
    clip_.reset();
}

void window_captures::finish(const vga& display, ticks t) {
    note_text_screen(display, t);
    if (clip_) finish_clip(t);
    if (!run_) return;
    const std::string name = run_->path();
    try {
        run_->finish(t);
    } catch (const host_failure&) {
        run_.reset();
        throw;
    }
    run_.reset();
    warn("recorded %s", shown_name(name).c_str());
}

std::vector<std::string> window_captures::recording() const {
    std::vector<std::string> names;
    if (run_) names.push_back(plain_name(run_->path()));
    if (clip_) names.push_back(plain_name(clip_->path()));
    return names;
}

std::string window_captures::next_capture_name(const char* extension) const {
    for (int n = 0;; ++n) {
        char name[32];
        snprintf(name, sizeof name, "%s_%03d.%s", program_name, n, extension);
        std::string path = dir_ + "/" + name;
        if (access(path.c_str(), F_OK) != 0) return path;
    }
}
