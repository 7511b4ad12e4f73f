#pragma once
#include "platform/web/page_results.h"

namespace zirk {

// The page's kept results, for its life: loaded from the browser's store at start-up.
PageResults& PageKeptResults();

}  // namespace zirk
