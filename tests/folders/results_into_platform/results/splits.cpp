#include "results/splits.h"
#include "platform/store/game_store.h"
