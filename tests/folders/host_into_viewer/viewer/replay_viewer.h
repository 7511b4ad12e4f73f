#pragma once
#include "host/report.h"
