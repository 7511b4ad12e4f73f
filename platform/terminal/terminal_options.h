#pragma once
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class KeyRecord;
class RecordFile;

// How the terminal game runs, from its command line.
struct TerminalOptions {
    bool ShowPanel = true;  // the side panel where the terminal has room; --no-panel clears it
    bool PlayAgain = true;  // the report box offers another game; one game with --record or --replay
    ReplayOptions Replay;   // --replay
    KeyBindings Keys = DefaultKeyBindings();  // from zirk.conf
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // --record: the record, watched for its first failed write, its file, which knows why,
    // and the file's name as messages quote it, for the title to show then.
    const KeyRecord* Record = nullptr;
    const RecordFile* RecordSink = nullptr;
    std::string RecordName;
};

}  // namespace zirk
