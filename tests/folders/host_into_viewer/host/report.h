#pragma once
#include "state/player_state.h"
#include "viewer/replay_viewer.h"
