#pragma once
#include "state/clock.h"
