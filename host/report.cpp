#include "host/report.h"

#include "game/player_state.h"

namespace zirk {

const char16_t ReportCaption[] = u"ZIRK Game Over";
const char16_t GradeNames[18][2] = {};
const char16_t* const MedalNames[4] = {u"None", u"Bronze", u"Silver", u"Gold"};
const uint8_t FrameHundredths[60] = {};

size_t FormatReport(const PlayerState& player, char16_t (&text)[ReportCapacity]) {
    (void)player;
    text[0] = 0;
    return 0;
}

}  // namespace zirk
