// A full upload of one instance from the simulated converter through the reference frame's HART
// channel: the number of transactions, the bytes on the wire in both directions, the wire time
// at 1200 bit/s and the DTM's own CPU time per transaction (the converter and the line run on
// a manual clock, so the wire time costs no real time).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/frame_app.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

namespace {

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void BM_FullUpload(benchmark::State& state) {
    platform::SetHost(std::make_shared<platform::ScriptedHost>());
    platform::EventLoop loop(std::make_shared<platform::ManualClock>());
    platform::EventLoop::ScopedCurrent current(loop);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tqz410-upload-bench-" + platform::NewGuidString(false));

    frame::ReferenceFrame frame({}, loop);
    frame::SimulatedConverter converter({}, true, loop);
    if (!frame.NewProject(folder) || !frame.NewInstance("FT-101") ||
        !frame.Connect("FT-101", converter.Line.MasterEnd())) {
        state.SkipWithError("frame set-up failed");
        return;
    }
    double transactions = 0, bytesOut = 0, bytesIn = 0, wireMs = 0, cpu = 0;
    for (auto _ : state) {
        converter.Line.ResetStats();
        const double start = CpuSeconds();
        if (!frame.Upload("FT-101")) state.SkipWithError("upload failed");
        cpu = CpuSeconds() - start;
        const auto out = converter.Line.SentFrom(hart::PipeSide::Master);
        const auto in = converter.Line.SentFrom(hart::PipeSide::Slave);
        transactions = static_cast<double>(out.Blocks);
        bytesOut = static_cast<double>(out.Bytes);
        bytesIn = static_cast<double>(in.Bytes);
        wireMs = out.WireTimeMs + in.WireTimeMs;
    }
    state.counters["transactions"] = transactions;
    state.counters["bytes_to_device"] = bytesOut;
    state.counters["bytes_from_device"] = bytesIn;
    state.counters["wire_time_s"] = wireMs / 1000.0;
    state.counters["cpu_us_per_transaction"] = transactions > 0 ? cpu * 1e6 / transactions : 0;
    frame.CloseInstance("FT-101");
    std::filesystem::remove_all(folder);
    platform::SetHost(nullptr);
}
BENCHMARK(BM_FullUpload)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
