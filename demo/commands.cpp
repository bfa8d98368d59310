#include "demo/demo.h"

bool apply_key(uint16_t key) {
    // Only the character code counts, matched exactly: upper case and extended keys do nothing.
    switch (static_cast<uint8_t>(key)) {
        case 'b':
            return true;
        case 'c':
            ++bg_color;
            break;
        case 'd':
            sprite_x = static_cast<int16_t>(sprite_x + 1);
            break;
        case 'a':
            sprite_x = static_cast<int16_t>(sprite_x - 1);
            break;
        case 'w':
            sprite_y = static_cast<int16_t>(sprite_y - 1);
            break;
        case 'x':
            sprite_y = static_cast<int16_t>(sprite_y + 1);
            break;
        default:
            break;
    }
    return false;
}
