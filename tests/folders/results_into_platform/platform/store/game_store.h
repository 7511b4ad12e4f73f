#pragma once
#include "results/splits.h"
