#include "uefi/stroke_keys.h"

void stroke_keys::stroke(int key, std::optional<uint16_t> word, ticks t) {
    if (held_ && key == key_) {
        repeated_ = true;
        return;
    }
    const bool continues = !held_ && let_go_at_ && key == key_ && t - *let_go_at_ <= late_repeat;
    // A hold that continues gives its word now, as the repeat it is, and the next a period on.
    keys_.key_down(key, word, continues ? t - typematic::delay + typematic::period : t);
    held_ = true;
    key_ = key;
    word_ = word;
    repeated_ = false;
    let_go_at_.reset();
}

void stroke_keys::deliver(ticks t) {
    for (std::optional<ticks> due; held_ && (due = keys_.next_repeat()) && *due <= t;) {
        if (!repeated_) {
            keys_.key_up(key_);
            held_ = false;
            let_go_at_ = *due;
            return;
        }
        repeated_ = false;
        keys_.deliver_repeats(*due);
    }
}
