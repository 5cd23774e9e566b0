// Smoke program of the platform layer: reads the installation files beside the component and
// runs a timer on the event loop. Replaced by the reference frame once the DTM exists.
#include <fmt/core.h>

#include <memory>

#include "platform/clock.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/ini_file.h"
#include "platform/timer.h"
#include "platform/vb_date.h"
#include "platform/xml.h"

int main() {
    using namespace platform;
    fmt::print("component folder: {}\n", App().Path.string());

    const auto ini = ComponentPath("\\Resources\\DTM.ini");
    fmt::print("AutoConnect = '{}'\n", ReadIniString(ini, "DTMOptions", "AutoConnect"));

    auto doc = XmlDocument::Create();
    if (doc->Load(ComponentPath("\\XMLData\\DTMInformation.xml"))) {
        auto node = doc->SelectSingleNode(
            "FDT/DtmInfo/DtmDeviceTypes/fdt:DtmDeviceType/fdt:VersionInformation");
        fmt::print("DTM name = '{}'\n", node ? node.GetAttribute("name").value_or("") : "");
    } else {
        fmt::print("DTMInformation.xml: {}\n", doc->ParseError().Reason);
    }
    fmt::print("invoke id = {}\n", NewGuidString(false));

    auto clock = std::make_shared<ManualClock>();
    EventLoop loop(clock);
    EventLoop::ScopedCurrent current(loop);
    int ticks = 0;
    Timer timer(loop);
    timer.OnTimer = [&] {
        ++ticks;
        fmt::print("tick {} at {}\n", ticks, FormatGeneralDate(clock->NowOleDate()));
        if (ticks == 3) timer.SetEnabled(false);
    };
    timer.SetInterval(1000);
    loop.RunUntil([&] { return ticks == 3; }, 10000);
    return ticks == 3 ? 0 : 1;
}
