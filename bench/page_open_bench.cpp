// Opening the user interface as a plant engineer does: the navigation container with its tree
// (function 10), and each parameter page (general, output, input and interface pages) by
// selecting its node in the open container. An instance uploaded from the simulated converter
// with the service password entered is configured six ways (terminal functions, counter
// selection, concentration, density, interface), so that every parameter page of the tree
// shows in one of them; each page is measured in the first configuration that shows it.
//
// Times are the wall time and the thread's processor time (the latter does not count time the
// thread waits while other processes run on a busy machine).
//
// A page is opened with the previous page already released (a folder node is selected first,
// which hosts nothing); the figure is the selection with the loop run afterwards. Change
// notices are what a listener registered with the GUI manager receives during the opening
// (element notices and whole-set notices). Memory is the heap in use after the opening less
// before it; every page is opened once beforehand, so what is built once and shared (pictures,
// the dictionary, text tables) is not part of it. The container's memory includes the start
// page it selects when it opens, and is given without that page too.
//
// A page whose Init fails stays hosted but unregistered; the table marks it.
//
// Goals: page opening <= 5 ms median and <= 20 ms worst, container <= 20 ms, memory <= 200 kB
// per open page and <= 1 MB for the container.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "frame/frame_app.h"
#include "frame/user_interfaces.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/parameters.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"
#include "platform/xml.h"
#include "rules/service_access.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/observe/page_simulation.h"
#include "ui/pages/page_template.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTag = "FT-BENCH";
constexpr int kOpenings = 25;  // timed openings per page

// Device configurations: element path and value, set after the upload as the device
// identification sets them (value in place, then announced).
using Setting = std::pair<const char*, int32_t>;
constexpr const char* kSlotA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kSlotB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kSlotC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kSlotD = "p42099_32_hardware_d/p42099_32_hardware_d";
constexpr const char* kCounter1 = "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
constexpr const char* kConcentration =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
constexpr const char* kDensity = "p53637_32_density_available/p53637_32_density_available";
constexpr const char* kInterface = "p43333_32_communication_select/p43333_32_communication_select";
const std::vector<std::vector<Setting>> kConfigurations = {
    {{kSlotA, 1},
     {kSlotB, 1},
     {kSlotC, 1},
     {kSlotD, 2},
     {kCounter1, 1},
     {kConcentration, 1},
     {kDensity, 1}},
    {{kSlotA, 2}, {kSlotB, 2}, {kSlotC, 4}, {kSlotD, 3}, {kCounter1, 2}, {kInterface, 6}},
    {{kSlotA, 3}, {kSlotB, 3}, {kSlotC, 5}, {kSlotD, 4}},
    {{kSlotA, 4}, {kSlotB, 4}, {kSlotD, 5}},
    {{kSlotA, 5}, {kSlotB, 5}},
    {{kSlotA, 6}, {kSlotB, 6}},
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Counts the notices the GUI manager broadcasts to the user interfaces.
class NoticeCounter final : public framework::IPrivateGUI {
  public:
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr&) override { ++Count; }
    void IPrivateGUI_ParameterSetChanged() override { ++Count; }
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}
    int Count = 0;
};

struct Node {
    std::string Key;
    std::string Ctl;
};

void CollectShown(const platform::XmlNode& parent, std::vector<Node>& nodes) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        nodes.push_back(
            {node.GetAttribute("key").value_or(""), node.GetAttribute("ctl").value_or("")});
        CollectShown(node, nodes);
    }
}

// One instance uploaded from a converter of the order code, service password entered, with
// its navigation container open.
class OpenNavigation {
  public:
    explicit OpenNavigation(const std::vector<Setting>& settings = {})
        : m_Folder(fs::temp_directory_path() /
                   ("page_open_bench_" + platform::NewGuidString(false))) {
        platform::SetHost(m_Host);
        m_Converter =
            std::make_unique<frame::SimulatedConverter>(device::DeviceOptions{}, true, m_Loop);
        m_Frame = std::make_unique<frame::ReferenceFrame>(frame::FrameSettings{}, m_Loop);
        m_Ok = m_Frame->NewProject(m_Folder) && m_Frame->NewInstance(kTag) &&
               m_Frame->Connect(kTag, m_Converter->Line.MasterEnd()) && m_Frame->Upload(kTag) &&
               m_Frame->SetParameter(kTag, "ServicePassword", rules::ServiceAccessCode());
        m_Ok = m_Ok && Configure(settings);
        m_Interfaces = std::make_unique<frame::UserInterfaces>(*m_Frame);
        m_Ok = m_Ok && OpenContainer();
        if (!m_Ok) return;
        m_Frame->Dtm(kTag)->DTMContext()->GUIManager()->AddGUI("bench.notices$", m_Notices, false);
    }
    ~OpenNavigation() {
        if (m_Ok) m_Frame->Dtm(kTag)->DTMContext()->GUIManager()->RemoveGUI("bench.notices$");
        m_Interfaces.reset();
        m_Frame.reset();
        m_Converter.reset();
        platform::SetHost(nullptr);
        std::error_code ec;
        fs::remove_all(m_Folder, ec);
    }

    bool Ok() const { return m_Ok; }

    bool Configure(const std::vector<Setting>& settings) {
        const auto context = m_Frame->Dtm(kTag)->DTMContext();
        framework::Parameters& params = *context->Parameters();
        for (const auto& [path, value] : settings) {
            const auto element = params.Find(path);
            if (!element) return false;
            element->IPrivateDataElement_SetTransientValue(platform::Variant(value));
            params.DataChanged(element);
        }
        m_Loop.DoEvents();
        return true;
    }
    platform::EventLoop& Loop() { return m_Loop; }
    int Notices() const { return m_Notices->Count; }

    bool OpenContainer() {
        m_ContainerId = m_Interfaces->Open(kTag, 10);
        m_Loop.DoEvents();
        return Container() != nullptr;
    }
    bool CloseContainer() {
        const bool closed = m_Interfaces->Close(m_ContainerId);
        m_Loop.AdvanceTime(500);  // a deferred release of the hosted pages ends
        return closed;
    }
    std::shared_ptr<ui::ctlNavigContainer> Container() const {
        return std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            m_Interfaces->Control(m_ContainerId));
    }

    std::vector<Node> ShownNodes() const {
        std::vector<Node> nodes;
        const auto doc = platform::XmlDocument::Create();
        if (doc->LoadXml(Container()->GuiTreeStructure()))
            CollectShown(doc->DocumentElement(), nodes);
        return nodes;
    }

    bool Select(const std::string& key) {
        const bool selected = Container()->Browser()->GetNavTreeView()->SelectNode("key", key);
        m_Loop.DoEvents();
        return selected;
    }

    // The user interfaces registered with the GUI manager (the container, the notice counter
    // and a page that started, with the nested controls it started).
    size_t Registered() const { return m_Frame->Dtm(kTag)->DTMContext()->GUIManager()->Count(); }

    // The page hosted for the selected node; null while none is.
    std::shared_ptr<widgets::Control> HostedPage() const {
        const auto area = Container()->Browser()->GetNavContainer();
        if (!area || area->GUIControls().empty()) return nullptr;
        return area->GUIControls().back().object;
    }

  private:
    std::shared_ptr<platform::ManualClock> m_Clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop m_Loop{m_Clock};
    platform::EventLoop::ScopedCurrent m_Current{m_Loop};
    std::shared_ptr<platform::ScriptedHost> m_Host = std::make_shared<platform::ScriptedHost>();
    std::shared_ptr<NoticeCounter> m_Notices = std::make_shared<NoticeCounter>();
    fs::path m_Folder;
    std::unique_ptr<frame::SimulatedConverter> m_Converter;
    std::unique_ptr<frame::ReferenceFrame> m_Frame;
    std::unique_ptr<frame::UserInterfaces> m_Interfaces;
    std::string m_ContainerId;
    bool m_Ok = false;
};

// A parameter page: the page template, not the simulation page (observation) nor a method.
bool IsParameterPage(const std::shared_ptr<widgets::Control>& page) {
    return std::dynamic_pointer_cast<ui::pages::PageTemplate>(page) &&
           !std::dynamic_pointer_cast<ui::observe::simulation>(page);
}

struct PageFigures {
    std::vector<double> Ms;
    std::vector<double> CpuMs;
    int Notices = 0;
    double Bytes = 0;
    bool Started = true;  // the page's Init succeeded (it registered with the GUI manager)
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Every parameter page, each in the first configuration that shows it.
void BM_OpenParameterPages(benchmark::State& state) {
    std::map<std::string, PageFigures> figures;  // by control name
    for (auto _ : state) {
        for (const std::vector<Setting>& settings : kConfigurations) {
            OpenNavigation nav(settings);
            if (!nav.Ok()) {
                state.SkipWithError("the navigation could not be opened");
                return;
            }
            const std::vector<Node> nodes = nav.ShownNodes();
            const auto folder = std::find_if(nodes.begin(), nodes.end(), [](const Node& n) {
                return n.Ctl.find("no_contents") != std::string::npos;
            });
            if (folder == nodes.end()) {
                state.SkipWithError("the tree shows no folder node");
                return;
            }
            // Every page once: the pages to measure, and what is shared is built.
            std::vector<Node> pages;
            for (const Node& node : nodes) {
                if (figures.contains(node.Ctl) || !ui::FindControlClass(node.Ctl)) continue;
                if (nav.Select(folder->Key) && nav.Select(node.Key) &&
                    IsParameterPage(nav.HostedPage())) {
                    pages.push_back(node);
                    figures[node.Ctl];
                }
            }
            for (const Node& page : pages) {
                PageFigures& f = figures[page.Ctl];
                nav.Select(folder->Key);
                const size_t before = HeapInUse();
                nav.Select(page.Key);
                f.Bytes = std::max(f.Bytes, static_cast<double>(HeapInUse()) - before);
            }
            for (int i = 0; i < kOpenings; ++i) {
                for (const Node& page : pages) {
                    PageFigures& f = figures[page.Ctl];
                    nav.Select(folder->Key);
                    const int notices = nav.Notices();
                    const double cpu = ThreadCpuMs();
                    const auto start = Clock::now();
                    const bool opened = nav.Select(page.Key);
                    f.Ms.push_back(Ms(Clock::now() - start));
                    f.CpuMs.push_back(ThreadCpuMs() - cpu);
                    f.Notices = std::max(f.Notices, nav.Notices() - notices);
                    f.Started = f.Started && nav.Registered() > 2;
                    if (!opened || !nav.HostedPage()) state.SkipWithError("a page did not open");
                }
            }
        }
    }
    double maxMedian = 0;
    double maxCpuMedian = 0;
    double worst = 0;
    double worstCpu = 0;
    double maxBytes = 0;
    int maxNotices = 0;
    std::printf("%-36s %9s %9s %9s %9s %7s %8s %s\n", "page", "median_ms", "worst_ms", "cpu_med",
                "cpu_worst", "notices", "heap_kB", "started");
    for (const auto& [ctl, f] : figures) {
        const std::string name = ctl.substr(ctl.find('.') + 1);
        std::printf("%-36s %9.3f %9.3f %9.3f %9.3f %7d %8.1f %s\n", name.c_str(), Median(f.Ms),
                    Max(f.Ms), Median(f.CpuMs), Max(f.CpuMs), f.Notices, f.Bytes / 1024,
                    f.Started ? "yes" : "NO (Init failed)");
        maxMedian = std::max(maxMedian, Median(f.Ms));
        maxCpuMedian = std::max(maxCpuMedian, Median(f.CpuMs));
        worst = std::max(worst, Max(f.Ms));
        worstCpu = std::max(worstCpu, Max(f.CpuMs));
        maxBytes = std::max(maxBytes, f.Bytes);
        maxNotices = std::max(maxNotices, f.Notices);
    }
    std::fflush(stdout);
    state.counters["pages"] = static_cast<double>(figures.size());
    state.counters["max_median_ms"] = maxMedian;
    state.counters["worst_ms"] = worst;
    state.counters["max_cpu_median_ms"] = maxCpuMedian;
    state.counters["cpu_worst_ms"] = worstCpu;
    state.counters["max_notices"] = maxNotices;
    state.counters["max_page_kB"] = maxBytes / 1024;
}
BENCHMARK(BM_OpenParameterPages)->Iterations(1)->Unit(benchmark::kSecond);

// The navigation container with its tree, opened by the frame (function 10) and closed again.
void BM_OpenNavigationContainer(benchmark::State& state) {
    OpenNavigation nav(kConfigurations[0]);
    if (!nav.Ok() || !nav.CloseContainer()) {
        state.SkipWithError("the navigation could not be opened");
        return;
    }
    std::vector<double> ms;
    std::vector<double> cpuMs;
    double bytes = 0;
    double bytesWithoutPage = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        const double cpu = ThreadCpuMs();
        const auto start = Clock::now();
        const bool opened = nav.OpenContainer();
        ms.push_back(Ms(Clock::now() - start));
        cpuMs.push_back(ThreadCpuMs() - cpu);
        state.PauseTiming();
        if (!opened) state.SkipWithError("the navigation could not be opened");
        bytes = std::max(bytes, static_cast<double>(HeapInUse()) - before);
        if (opened) {
            for (const Node& node : nav.ShownNodes()) {
                if (node.Ctl.find("no_contents") == std::string::npos) continue;
                nav.Select(node.Key);  // the start page released
                bytesWithoutPage =
                    std::max(bytesWithoutPage, static_cast<double>(HeapInUse()) - before);
                break;
            }
        }
        nav.CloseContainer();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = Median(ms);
    state.counters["worst_ms"] = Max(ms);
    state.counters["cpu_median_ms"] = Median(cpuMs);
    state.counters["cpu_worst_ms"] = Max(cpuMs);
    state.counters["heap_kB"] = bytes / 1024;
    state.counters["heap_kB_no_page"] = bytesWithoutPage / 1024;
}
BENCHMARK(BM_OpenNavigationContainer)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
