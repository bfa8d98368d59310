// load_program_image on the firmware (machine/virtual/program_image.h): the machine runs once a
// start, so the program's data is as the firmware loaded it.
#include "machine/virtual/program_image.h"

void load_program_image() {}
