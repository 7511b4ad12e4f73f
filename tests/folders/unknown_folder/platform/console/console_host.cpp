#include "host/console_host.h"
