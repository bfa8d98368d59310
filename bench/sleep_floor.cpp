// The least an idle page on the virtual PC can cost: a program that does nothing but sleep
// through Asyncify, about a pass (71 ms) at a time, as the demo sleeps when no key is pressed.
// bench/web_figures.mjs reads the page's idle figure against it.
#include <emscripten.h>

int main() {
    for (;;) emscripten_sleep(71);
}
