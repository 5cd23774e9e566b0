// The communication monitor's time per line: appending a line to an empty log, and to a log of
// about 4,990,000 characters, where the oldest 20 lines go each time the log passes 4,999,000
// characters. The two should cost about the same.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/host_services.h"
#include "platform/scripted_host.h"
#include "ui/frame/ctl_monitor.h"

namespace {

// A protocol line as an upload writes it (40 characters and its line break).
const std::string kLine = " Data  = 0000000000--0102030405060708090A";

// A monitor whose log holds whole lines up to at least length characters.
std::shared_ptr<ui::ctlMonitor> MonitorWithLog(size_t length) {
    auto monitor = std::make_shared<ui::ctlMonitor>();
    monitor->Initialize();
    std::string text;
    text.reserve(length + kLine.size() + 2);
    while (text.size() < length) text += kLine + "\r\n";
    monitor->Log()->SetText(text);
    // A log that has been full for a while: every line of it has been cut once, so the box's
    // buffers have reached their working size (one-time growth is not timed).
    if (length > 0) {
        for (size_t added = 0; added < length + length / 10; added += kLine.size() + 2) {
            monitor->MessageLine(kLine, 0, false);
        }
    }
    return monitor;
}

void BM_MonitorLine(benchmark::State& state) {
    platform::SetHost(std::make_shared<platform::ScriptedHost>());
    const auto start = static_cast<size_t>(state.range(0));
    const auto monitor = MonitorWithLog(start);
    int lines = 0;
    for (auto _ : state) {
        monitor->MessageLine(kLine, 0, false);
        // The empty log stays small: cleared every 10,000 lines (about 430,000 characters).
        if (start == 0 && ++lines == 10000) {
            state.PauseTiming();
            monitor->Clear();
            lines = 0;
            state.ResumeTiming();
        }
    }
    state.counters["log_chars"] = static_cast<double>(monitor->LogText().size());
    platform::SetHost(nullptr);
}
BENCHMARK(BM_MonitorLine)->Arg(0)->Arg(4990000)->Unit(benchmark::kMicrosecond);

}  // namespace
