#include "host/../viewer/replay_viewer.h"
