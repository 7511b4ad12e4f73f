#pragma once
#include <string>

#include "host/key_bindings.h"
#include "script/replay.h"

namespace zirk {

class ConsoleRecordFile;
class KeyRecord;

// How the console game runs, from its command line; the defaults are the plain game.
struct ConsoleOptions {
    ReplayOptions Replay;  // --replay
    // --record: a close, logoff or shutdown event holds the process until Close, so that
    // the main thread can finish the record first.
    bool HoldCloseUntilClosed = false;
    KeyBindings Keys = DefaultKeyBindings();  // from zirk.conf
    PracticeSettings Practice;  // --practice; a replay plays its record's own
    // --record: the record, watched for its first failed write, its file, which knows why,
    // and the file's name as messages quote it, for the title to show then.
    const KeyRecord* Record = nullptr;
    const ConsoleRecordFile* RecordFile = nullptr;
    std::string RecordName;
};

}  // namespace zirk
