#pragma once
#include <cstdint>
// An absolute path names whatever file it likes.
#include "/usr/include/stdio.h"
