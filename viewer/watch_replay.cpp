#include "viewer/watch_replay.h"

#include "host/console_host.h"
#include "host/main_loop.h"
#include "host/program_run.h"
#include "host/report.h"
#include "host/running.h"
#include "state/player_state.h"

namespace zirk {
namespace {

void Report(ConsoleHost& host, bool box) {
    char16_t text[ReportCapacity];
    FormatReport(Players[0], text);
    if (box) {
        host.ShowReport(text);
    } else {
        host.KeepReport(text);
    }
}

void Watch(ConsoleHost& host, ViewerConsole& console, ReplayViewer& viewer) {
    EndGameOnExit endOnExit(host);
    host.Open();
    if (Running.load() != 1 || !viewer.Begin()) return;
    for (;;) {
        host.WaitForFrame();
        host.SampleKeys();
        // The game keys do nothing here; Escape ends the watching at the frame shown.
        if (host.Controls.Has(ControlEvent::Escape) || Running.load() != 1) {
            Report(host, false);
            return;
        }
        const ViewerCommands& commands = console.ViewerKeys();
        for (int i = 0; i < commands.Count; ++i) viewer.Apply(commands.Commands[i]);
        console.ShowViewerStatus(StatusOf(viewer));
        host.Present(viewer.Shown());
        if (viewer.Advance() == ViewerTick::Ended) {
            Report(host, viewer.End() == WatchedEnd::GameOver && Running.load() == 1);
            return;
        }
        // Between frames: the first frame showed at once, the rest of the game is looked through now.
        viewer.TakeSnapshots();
    }
}

}  // namespace

int WatchReplayAsProgram(ConsoleHost& host, ViewerConsole& console, ReplayViewer& viewer) {
    auto watch = [&]() { Watch(host, console, viewer); };
    return RunAsProgram(host, watch);
}

}  // namespace zirk
