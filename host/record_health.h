#pragma once
#include <string>

namespace zirk {

// What a host asks, once a frame, of the --record file of the game it plays: whether a write
// has failed, and for the one message outside the grid, the file's name and why.
class RecordHealth {
public:
    virtual ~RecordHealth() = default;
    virtual bool RecordFailed() const = 0;
    virtual std::string RecordName() const = 0;  // quoted as messages quote a path
    virtual std::string RecordFailureReason() const = 0;
};

}  // namespace zirk
