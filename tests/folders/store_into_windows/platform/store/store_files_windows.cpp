#include "platform/windows/win32.h"
