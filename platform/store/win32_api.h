#pragma once
// The one place the store takes in the Windows headers: the store sits below the backends
// and never reaches into the Windows backend's folder.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
