#include "desktop/window/captures.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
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

// Whether two names, neither of which need exist yet, are one file: the same name in the same
// folder.
bool same_file(const std::string& a, const std::string& b) {
    const auto place = [](const std::string& path) {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        char real[PATH_MAX];
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        return (realpath(folder.c_str(), real) ? std::string(real) : folder) + "/" + name;
    };
    return place(a) == place(b);
}

}  // namespace

void window_captures::record_run(const std::string& path, const vga& display, ticks t) {
    ++changes_;
    run_.emplace(path);
    // A text screen is recorded when it changes (note_text_screen), so a recording started at
    // power-on does not begin with the blank screen the program is about to leave.
    try {
        if (display.graphics()) run_->add_frame(capture(display, t), t);
    } catch (const host_failure&) {
        run_.reset();
        throw;
    }
}

void window_captures::save_screenshot(const vga& display, ticks t) const {
    const std::unique_ptr<output_file> file = new_capture("png");
    const std::string name = file->path();
    errno = 0;
    if (write_png(capture(display, t), *file)) {
        warn("saved %s", shown_name(name).c_str());
    } else {
        warn("cannot save %s: %s; the program goes on", shown_name(name).c_str(),
             errno ? strerror(errno) : "the PNG writer failed");
    }
}

void window_captures::toggle_clip(const vga& display, ticks t) {
    ++changes_;
    if (clip_) {
        finish_clip(t);
        return;
    }
    std::unique_ptr<output_file> file = new_capture("gif");
    const std::string name = file->path();
    try {
        clip_.emplace(std::move(file));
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
            ++changes_;
            warn("%s; the program goes on", failure.what.c_str());
        }
    }
    if (!run_) return;
    try {
        run_->add_frame(frame, t);
    } catch (const host_failure&) {
        // Gone: the clip is still finished as the run ends on this failure.
        run_.reset();
        ++changes_;
        throw;
    }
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
    ++changes_;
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

std::unique_ptr<output_file> window_captures::new_capture(const char* extension) const {
    for (int n = 0;; ++n) {
        char name[32];
        snprintf(name, sizeof name, "%s_%03d.%s", program_name, n, extension);
        std::string path = dir_ + "/" + name;
        if (access(path.c_str(), F_OK) == 0 || (run_ && same_file(path, run_->path()))) continue;
        auto file = std::make_unique<output_file>(path, write_mode::new_name);
        // Taken meanwhile, by a capture of another process: the next number.
        if (file->ok() || file->error() != EEXIST) return file;
    }
}
