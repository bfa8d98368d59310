#include "demo/demo.h"

// The scene starts with the sprite at (10, 10) on colour 0.
int16_t sprite_y = 10;
int16_t sprite_x = 10;
uint8_t bg_color = 0;
