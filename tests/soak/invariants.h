#pragma once
#include <cstdint>
#include <string>

namespace zirk::soak {

// What must hold for the game's globals after every frame. Check returns false and names
// the first broken rule in Failure.
class InvariantChecker {
public:
    bool Check();
    const std::string& Failure() const { return failure_; }

    // Largest figures seen since construction, for the run's summary.
    uint16_t MaxLevel = 0;
    uint32_t MaxScore = 0;
    uint16_t MaxGrade = 0;
    int MaxDraws = 0;
    int MaxActors = 0;
    uint32_t MaxClockFrames = 0;
    bool SawLateGame = false;
    bool SawCompleted = false;

private:
    bool Fail(std::string message);
    bool CheckPlayer0();
    bool CheckField(int player);
    bool CheckShared();

    uint16_t lastLevel_ = 0;
    uint32_t lastScore_ = 0;
    uint16_t lastGrade_ = 0;
    std::string failure_;
};

}  // namespace zirk::soak
