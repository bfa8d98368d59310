// The window's files: Ctrl+F5 screenshots and the clips Shift+Ctrl+F5 records, numbered in the
// capture folder, and the whole run's recording (--record). A capture key's failure is said in
// one line and the program goes on; the whole run's recording failing ends the run (status 3).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/files/gif_recording.h"
#include "desktop/files/output_file.h"
#include "machine/virtual/front/presenting.h"
#include "machine/virtual/ticks.h"
#include "machine/virtual/vga.h"

class window_captures {
  public:
    explicit window_captures(std::string capture_dir) : dir_(std::move(capture_dir)) {}

    // Records the whole run to path, from what display shows at t; throws host_failure.
    void record_run(const std::string& path, const vga& display, ticks t);
    // Saves what display shows as NAME_NNN.png in the capture folder.
    void save_screenshot(const vga& display, ticks t) const;
    // Starts a clip NAME_NNN.gif in the capture folder, or finishes the one being recorded.
    void toggle_clip(const vga& display, ticks t);
    // The display shows a new frame from t on.
    void frame_shown(const vga& display, ticks t);
    // The text screen, which has no frames, is recorded whenever it has changed.
    void note_text_screen(const vga& display, ticks t);
    // Finishes every recording, each lasting until t and ending on what display shows then;
    // throws host_failure when the whole run's cannot be written (a clip's failure is only
    // said).
    void finish(const vga& display, ticks t);
    // The files being recorded, for the title.
    std::vector<std::string> recording() const;
    // Counts every change of what is being recorded: a start, a stop, a failure.
    uint64_t changes() const { return changes_; }

    // A new file NAME_NNN.EXT in the capture folder, at the first number whose file does not
    // exist and is not the whole run's recording; the name is taken at once (created
    // exclusively), so that a capture in another process, or one of this, never gets the same.
    // A temporary file left by a run that was killed (NAME_NNN.EXT.XXXXXX) takes no number.
    std::unique_ptr<output_file> new_capture(const char* extension) const;

  private:
    void add_frame(const indexed_image& frame, ticks t);
    void finish_clip(ticks t);

    std::string dir_;
    std::optional<gif_recording> run_, clip_;
    text_screen_note text_screen_;
    uint64_t changes_ = 0;
};
