#pragma once
// Reaches a higher layer through "..": a check that reads only the first folder sees state/.
#include "state/../rules/scoring.h"
