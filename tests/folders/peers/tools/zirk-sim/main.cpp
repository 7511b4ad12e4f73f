#include "bench/frame_timer.h"
