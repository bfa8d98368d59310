// A recording of what the display shows, as an animated GIF (giflib): every frame the program
// shows, each with its true duration in machine time, so the GIF keeps the program's pace.
// Written under a temporary name and renamed when finished (output_file), so a recording on
// disk is always whole.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/virtual/picture.h"
#include "machine/virtual/ticks.h"

struct GifFileType;
class output_file;

class gif_recording : public frame_sink {
  public:
    // Starts a recording at path, or into a file already opened; throws host_failure when it
    // cannot be written (or power_off when a stop signal ends a FIFO's wait for its reader).
    explicit gif_recording(const std::string& path);
    explicit gif_recording(std::unique_ptr<output_file> file);
    // A recording never finished is abandoned: no file is left.
    ~gif_recording() override;
    gif_recording(const gif_recording&) = delete;
    gif_recording& operator=(const gif_recording&) = delete;

    // frame_shown is what the display shows from machine time t on. The first frame sets the
    // recording's size; one of another size (the text screen's 720 x 400 against mode 13h's
    // 320 x 200) is scaled to it.
    void add_frame(const indexed_image& frame_shown, ticks t) override;
    // The last frame lasts until t; writes the file. Throws host_failure when it cannot.
    void finish(ticks t);

    const std::string& path() const;

    // The longest delay a GIF frame holds, in its 1/100 s.
    static constexpr int max_delay_cs = 65535;

  private:
    void write_frame(ticks until);
    void write_image(int delay);
    void write_unchanged(int delay);
    void put_control(int delay);
    [[noreturn]] void fail(int error);

    std::unique_ptr<output_file> file_;
    GifFileType* gif_ = nullptr;
    int canvas_width_ = 0, canvas_height_ = 0;
    indexed_image pending_;  // shown but not written: its duration is not known yet
    ticks pending_at_ = 0;
    bool has_pending_ = false;
    palette first_colors_{};  // the GIF's own colour table
    indexed_image written_;   // the last frame written, which the next one is drawn over
    bool has_written_ = false;
    ticks started_at_ = 0;
    int64_t centiseconds_ = 0;  // the delays written so far, in GIF's 1/100 s
};

// Reads a GIF back as whole frames with their delays (for tests and tools): false if the file
// is missing or no GIF.
struct gif_frame {
    indexed_image image;
    int delay_cs = 0;
};
bool read_gif(const std::string& path, std::vector<gif_frame>& frames);
