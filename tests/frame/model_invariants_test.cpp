// A model test of who owns each value of two instances in one process: random sequences of
// runs (the trim, the zero point, the density calibration, the display language wizard, a page
// read) and stores from outside (set, save, upload, download, export, import, close and open,
// the program's end), some on a line that refuses or falls silent from a random answer, checked
// after every act against a small model of what each row, each mark, the converter and the
// file must hold. A failing seed prints its sequence as rows of the action table;
// DTM_MODEL_SEED and DTM_MODEL_COUNT run other seeds (block 0 runs them).
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commands_ui.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "frame/frame_app.h"
#include "frame/parameter_view.h"
#include "framework/ctl_read_write.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "platform/variant.h"
#include "session.h"
#include "two_sessions_fixture.h"
#include "ui/methods/method_template.h"
#include "ui/pages/page_template.h"

// A named namespace: the test executables are built in unity batches.
namespace model_invariants {

using demo::testing::TwoSessions;
using Converter = device::SimulatedDevice;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number a row or a document shows (its unit after a blank is left out); NaN for none.
double Number(const std::string& text) {
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return std::nan("");
    }
}

// The data-set part of the last status bar the output shows ("" none).
std::string LastDataSetStatus(const std::string& out) {
    const size_t bar = out.rfind("status bar:");
    if (bar == std::string::npos) return {};
    const std::string line = out.substr(bar, out.find('\n', bar) - bar);
    const size_t part = line.rfind(" | ");
    return part == std::string::npos ? line : line.substr(part + 3);
}

// --- What the model watches ---------------------------------------------------------------------

// A value the model follows: its path, the converter's object holding it, the factor from the
// converter's number to the row's (the trim points: A on the wire, mA in the row), the page a
// read of which brings it (0 "Current output A", 1 "Units", -1 none). A list value (Texts
// given) is followed by its code: `set` types one of the texts, or the code itself (Coded: the
// display language, whose texts its wizard's read replaces). A read-only value is neither set
// nor downloaded.
struct Watched {
    const char* Name;
    const char* Path;
    uint16_t Object;
    uint8_t Sub;
    int Position;
    double Scale;
    int Page;
    const char* TrimLabel;  // the trim's row for it ("" none)
    double Reset;           // what the trim's start gives it
    std::array<const char*, 4> Texts;
    bool Coded = false;
    bool ReadOnly = false;
    bool List() const { return Texts[0] != nullptr || Coded; }
    bool Trimmed() const { return *TrimLabel != 0; }
};

constexpr std::array<const char*, 4> kNumber{};
constexpr std::array<Watched, 7> kWatched{{
    {"point1", "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1",
     23557, 33, 5, 1000.0, 0, "Current output A customer trim point 1 (4 mA)", 4.0, kNumber},
    {"point2", "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2",
     23558, 33, 5, 1000.0, 0, "Current output A customer trim point 2 (20 mA)", 20.0, kNumber},
    {"mass flow unit",
     "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
     42210,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"kg/s", "lb/min", "kg/h", "t/h"}},
    {"volume flow unit",
     "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
     42206,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"m3/h", "L/s", "L/min", "m3/s"}},
    {"temperature unit",
     "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur",
     42214,
     33,
     5,
     1.0,
     1,
     "",
     0,
     {"degC", "degF", "K", "degC"}},
    {"density point 1", "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", 53208,
     33, 5, 1.0, -1, "", 0, kNumber, false, true},
    {"display language", "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache", 14336, 33,
     5, 1.0, -1, "", 0, kNumber, true},
}};
constexpr size_t kDensity = 5;   // the density calibration's read-back point 1
constexpr size_t kLanguage = 6;  // the display language's index
// The working copy's point 1, which the density calibration's step 2 shows and writes.
constexpr const char* kDensityWorking =
    "p53208_32_f_density_pt1_value_t/p53208_32_f_density_pt1_value_t";
// The pages a read reads; the last shows the zero point's offset, which that run marks.
constexpr std::array<const char*, 3> kPages{"Current output A", "Units", "Information"};
constexpr size_t kCount = kWatched.size();
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kNotSaved = "not saved";
// The marks a run sets by itself ("not used"), each with the run whose own it is: none of them
// outlasts its run.
constexpr std::array<const char*, 8> kDensityReadBack{
    "p53206_32_uc_density_pt1_type_r/p53206_32_uc_density_pt1_type_r",
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r",
    "p53209_32_f_density_pt1_dfc_r/p53209_32_f_density_pt1_dfc_r",
    "p53210_32_f_density_pt1_temp_corr_r/p53210_32_f_density_pt1_temp_corr_r",
    "p53211_32_uc_density_pt2_type_r/p53211_32_uc_density_pt2_type_r",
    "p53216_32_f_density_pt2_value_r/p53216_32_f_density_pt2_value_r",
    "p53217_32_f_density_pt2_dfc_r/p53217_32_f_density_pt2_dfc_r",
    "p53218_32_f_density_pt2_temp_corr_r/p53218_32_f_density_pt2_temp_corr_r"};

// A value as the model knows it: any of the alternatives (none: not checked), and whether the
// project holds no valid value for it (a refused load entry).
struct Value {
    std::vector<double> Alts;
    bool Invalid = false;

    static Value Of(double v) { return {{v}, false}; }
    static Value Unknown() { return {}; }
    bool Known() const { return !Alts.empty(); }
    bool Holds(double v) const {
        return std::any_of(Alts.begin(), Alts.end(),
                           [&](double a) { return std::fabs(a - v) <= 1e-3 * (1 + std::fabs(a)); });
    }
    // Either this or other (an exchange cut off half-way).
    Value Or(const Value& other) const {
        if (!Known() || !other.Known()) return Unknown();
        Value v = *this;
        for (double a : other.Alts) {
            if (!v.Holds(a)) v.Alts.push_back(a);
        }
        v.Invalid = false;
        return v;
    }
    std::string Text() const {
        if (Invalid) return "no valid value";
        if (!Known()) return "?";
        std::string t;
        for (double a : Alts) t += (t.empty() ? "" : "|") + fmt::format("{:g}", a);
        return t;
    }
};
using Values = std::array<Value, kCount>;

// --- The action table ---------------------------------------------------------------------------

enum class Act {
    Set,          // set Elem Value
    Save,         // save
    Upload,       // upload
    Download,     // download
    Export,       // export a document (kept for a later import)
    Import,       // import the Elem-th document exported so far (either instance's)
    Read,         // read the Elem-th page (kPages)
    ReadStart,    // start a read of the Elem-th page, run until two requests are answered
    ReadEnd,      // run until that read ends
    TrimStart,    // the trim of output A started: its 4 mA step
    TrimEnter,    // its row of Elem given Value
    TrimNext,     // Next (on the done step: Finish)
    TrimCancel,   // Cancel
    ZeroStart,    // the zero point started: its measured step
    ZeroCancel,   // Cancel
    CloseOpen,    // close and open again (refused while a run is at work or a read on the line)
    ProgramEnd,   // the program ends and starts again
    DensStart,    // the density calibration started in mode 3 (edit): its points step
    DensEnter,    // its working point 1 given Value
    DensNext,     // Next: writes the working copy; on the done step Finish
    DensCancel,   // Cancel; Elem 1: the instance's close, then open, releases the method
    LangStart,    // the display language wizard's Next: its read of the index and the codes
    LangChoose,   // its row given the Value-th language
    LangNext,     // Next: writes the index; on the done step Finish
    LangCancel,   // Cancel; Elem 1 as for DensCancel
    LangReadEnd,  // run until the wizard's read LangStart left on the line (Elem 1) ends
};

const char* ActName(Act a) {
    static constexpr const char* kNames[] = {
        "Set",        "Save",       "Upload",     "Download",  "Export",     "Import",
        "Read",       "ReadStart",  "ReadEnd",    "TrimStart", "TrimEnter",  "TrimNext",
        "TrimCancel", "ZeroStart",  "ZeroCancel", "CloseOpen", "ProgramEnd", "DensStart",
        "DensEnter",  "DensNext",   "DensCancel", "LangStart", "LangChoose", "LangNext",
        "LangCancel", "LangReadEnd"};
    return kNames[static_cast<int>(a)];
}

// One row: an act on instance Inst (0 A, 1 B); a list value is set by the Value-th text. Fault: the
// exchange's line refuses (> 0) or falls silent (< 0) from the |Fault|-th answer on; 0 a sound
// line.
struct Action {
    Act What;
    int Inst = 0;
    int Elem = 0;
    double Value = 0;
    int Fault = 0;
};

std::string RowText(const Action& a) {
    return fmt::format("{{Act::{}, {}, {}, {:g}, {}}}", ActName(a.What), a.Inst, a.Elem, a.Value,
                       a.Fault);
}

// How an instance begins: the converter's trim points (A), its density point 1 and display
// language (0: as the converter comes), and whether the project's entry of point 1 is refused
// by the load (a damaged file).
struct Start {
    std::array<double, kCount> Device;  // mA for the trim points
    bool Uploaded = true;               // new, upload, save; else new, save
    bool RefusedEntry = false;
};

struct Sequence {
    std::string Name;
    std::array<Start, 2> Starts;
    std::vector<Action> Actions;
};

std::string SequenceText(const Sequence& s) {
    std::string text = fmt::format("sequence {}\n  starts:", s.Name);
    for (const Start& st : s.Starts) {
        // The converter's values up to the last one given.
        size_t given = 2;
        for (size_t e = given; e < kCount; ++e) {
            if (st.Device[e] != 0) given = e + 1;
        }
        std::string device;
        for (size_t e = 0; e < given; ++e) {
            device += fmt::format("{}{:g}", e == 0 ? "" : ", ", st.Device[e]);
        }
        text += fmt::format(" {{{{{}}}, {}, {}}}", device, st.Uploaded, st.RefusedEntry);
    }
    text += "\n";
    for (const Action& a : s.Actions) text += "  " + RowText(a) + ",\n";
    return text;
}

// --- The model ----------------------------------------------------------------------------------

enum class Run { None, Trim, Zero, Density, Language };

struct Instance {
    Values Project, File, Device;
    Run Running = Run::None;
    // The trim: 1 (4 mA), 2 (20 mA), 3 (done); the density calibration: 1 (points), 7 (done);
    // the display language: 1 (choice), 2 (done).
    int Step = 0;
    Values Before, DeviceBefore;
    std::array<bool, kCount> Outside{};
    bool Reading = false;  // a read started and not yet ended
    int ReadPage = 0;
    std::array<bool, kCount> StoredDuringRead{};
    Value Working;                    // the density calibration's working point 1
    std::optional<Value> ChoiceNote;  // the language before the wizard's choice, while noted
    bool LangReading = false;         // the wizard's read on the line
    bool LangStoredDuringRead = false;
    int LangReadFault = 0;
};

struct Document {
    std::string File;
    Values Carries;
};

// --- Drawing a sequence -------------------------------------------------------------------------

class Draw {
  public:
    explicit Draw(uint64_t seed) : m_Random(seed) {}

    Sequence Make(uint64_t seed, int length) {
        Sequence s;
        s.Name = fmt::format("seed {}", seed);
        constexpr std::array<std::array<double, kCount>, 4> kDevice{
            {{4.3, 20.2}, {3.8, 19.7}, {5.8, 20.1}, {4.15, 20.35}}};
        for (Start& st : s.Starts) {
            st.Device = kDevice[Pick(kDevice.size())];
            st.Uploaded = Pick(4) != 0;
            st.RefusedEntry = Pick(5) == 0;
            st.Device[kDensity] = std::array{0.0, 1003.5, 995.25}[Pick(3)];
            st.Device[kLanguage] = static_cast<double>(Pick(3));
        }
        std::array<Run, 2> running{};
        std::array<int, 2> step{};
        std::array<bool, 2> reading{};
        std::array<bool, 2> langReading{};
        int exports = 0;
        for (int n = 0; n < length; ++n) {
            Action a;
            a.Inst = static_cast<int>(Pick(2));
            Run& run = running[a.Inst];
            std::vector<Act> allowed{Act::Set,    Act::Save, Act::Upload,   Act::Download,
                                     Act::Export, Act::Read, Act::ReadStart};
            if (exports > 0) allowed.push_back(Act::Import);
            if (reading[a.Inst]) {
                // A page read on the line: a quick user's stores, saves and close beside it.
                allowed = {Act::Set,     Act::Save,    Act::Export,
                           Act::ReadEnd, Act::ReadEnd, Act::CloseOpen};
            } else if (langReading[a.Inst]) {
                // The wizard's read on the line: stores beside it, or a close that releases it.
                allowed = {Act::Set,       Act::Save,        Act::Export,
                           Act::CloseOpen, Act::LangReadEnd, Act::LangReadEnd};
            } else if (run == Run::None) {
                allowed.insert(allowed.end(), {Act::TrimStart, Act::TrimStart, Act::ZeroStart,
                                               Act::CloseOpen, Act::DensStart, Act::LangStart});
            } else if (run == Run::Trim) {
                allowed.insert(allowed.end(),
                               {Act::TrimNext, Act::TrimNext, Act::TrimCancel, Act::TrimEnter});
            } else if (run == Run::Density) {
                allowed.insert(allowed.end(), {Act::DensNext, Act::DensNext, Act::DensCancel,
                                               Act::DensEnter, Act::CloseOpen});
            } else if (run == Run::Language) {
                allowed.insert(allowed.end(), {Act::LangNext, Act::LangNext, Act::LangCancel,
                                               Act::LangChoose, Act::CloseOpen});
            } else {
                allowed.push_back(Act::ZeroCancel);
            }
            if (Pick(25) == 0) allowed = {Act::ProgramEnd};
            a.What = allowed[Pick(allowed.size())];
            // On the done step only Finish is left.
            const bool done = (run == Run::Density && step[a.Inst] == 7) ||
                              (run == Run::Language && step[a.Inst] == 2);
            if (done && (a.What == Act::DensEnter || a.What == Act::DensCancel)) {
                a.What = Act::DensNext;
            }
            if (done && (a.What == Act::LangChoose || a.What == Act::LangCancel)) {
                a.What = Act::LangNext;
            }
            switch (a.What) {
                case Act::Set:
                    // The values a user sets (not the density calibration's read-back point).
                    a.Elem = static_cast<int>(Pick(kCount + 1) % kCount);
                    if (a.Elem == kDensity) a.Elem = kLanguage;
                    a.Value = PointValue(a.Elem);
                    break;
                case Act::DensEnter:
                    a.Elem = kDensity;
                    a.Value = PointValue(a.Elem);
                    break;
                case Act::LangChoose:
                    a.Elem = kLanguage;
                    a.Value = PointValue(a.Elem);
                    break;
                case Act::DensCancel:
                case Act::LangCancel:
                    a.Elem = static_cast<int>(Pick(2));
                    break;
                case Act::LangStart:
                    // Elem 1: the read left on the line after its first answer.
                    a.Elem = Pick(3) == 0 ? 1 : 0;
                    [[fallthrough]];
                case Act::DensStart:
                case Act::DensNext:
                case Act::LangNext:
                    // The read or write of a start or a Next fails from one of its answers.
                    if (Pick(3) == 0 && (a.What != Act::DensNext || step[a.Inst] == 1) &&
                        (a.What != Act::LangNext || step[a.Inst] == 1)) {
                        const size_t answers = a.What == Act::LangNext    ? 1
                                               : a.What == Act::LangStart ? 2
                                                                          : 9;
                        const int answer = 1 + static_cast<int>(Pick(answers + 1));
                        a.Fault = Pick(2) == 0 ? answer : -answer;
                    }
                    break;
                case Act::TrimEnter:
                    if (step[a.Inst] == 3) {
                        a.What = Act::TrimNext;
                        break;
                    }
                    a.Elem = step[a.Inst] - 1;
                    a.Value = PointValue(a.Elem);
                    break;
                case Act::Upload:
                case Act::Download:
                case Act::Read:
                case Act::ReadStart:
                    if (a.What != Act::Upload && a.What != Act::Download)
                        a.Elem = static_cast<int>(Pick(kPages.size()));
                    if (Pick(a.What == Act::ReadStart ? 2 : 3) == 0) {
                        const int answer =
                            1 + static_cast<int>(Pick(a.What == Act::Read ? 12 : 40));
                        a.Fault = Pick(2) == 0 ? answer : -answer;
                    }
                    break;
                case Act::Import:
                    a.Elem = static_cast<int>(Pick(static_cast<size_t>(exports)));
                    break;
                default:
                    break;
            }
            switch (a.What) {
                case Act::Export:
                    ++exports;
                    break;
                case Act::ReadStart:
                    reading[a.Inst] = true;
                    break;
                case Act::ReadEnd:
                    reading[a.Inst] = false;
                    break;
                case Act::TrimStart:
                    run = Run::Trim;
                    step[a.Inst] = 1;
                    break;
                case Act::TrimNext:
                    if (++step[a.Inst] > 3) run = Run::None;
                    break;
                case Act::TrimCancel:
                case Act::ZeroCancel:
                    run = Run::None;
                    break;
                case Act::ZeroStart:
                    run = Run::Zero;
                    break;
                case Act::ProgramEnd:
                    running = {};
                    reading = {};
                    langReading = {};
                    break;
                case Act::CloseOpen:
                    langReading[a.Inst] = false;
                    break;
                case Act::LangReadEnd:
                    langReading[a.Inst] = false;
                    run = Run::Language;
                    step[a.Inst] = 1;
                    break;
                case Act::DensStart:
                    run = Run::Density;
                    step[a.Inst] = 1;
                    break;
                case Act::DensNext:
                    if (step[a.Inst] == 7) run = Run::None;
                    step[a.Inst] = 7;
                    break;
                case Act::LangStart:
                    langReading[a.Inst] = a.Elem == 1;
                    if (a.Elem == 1) break;
                    run = Run::Language;
                    step[a.Inst] = 1;
                    break;
                case Act::LangNext:
                    if (step[a.Inst] == 2) run = Run::None;
                    step[a.Inst] = 2;
                    break;
                case Act::DensCancel:
                case Act::LangCancel:
                    run = Run::None;
                    break;
                default:
                    break;
            }
            s.Actions.push_back(a);
        }
        // Every run ends, so the checks of a settled set apply.
        for (int i = 0; i < 2; ++i) {
            if (reading[i]) s.Actions.push_back({Act::ReadEnd, i});
            if (langReading[i]) {
                s.Actions.push_back({Act::LangReadEnd, i});
                running[i] = Run::Language;
                step[i] = 1;
            }
            // On its done step the trim has no Cancel: Finish ends it.
            if (running[i] == Run::Trim) {
                s.Actions.push_back({step[i] == 3 ? Act::TrimNext : Act::TrimCancel, i});
            }
            if (running[i] == Run::Zero) s.Actions.push_back({Act::ZeroCancel, i});
            if (running[i] == Run::Density) {
                s.Actions.push_back({step[i] == 7 ? Act::DensNext : Act::DensCancel, i});
            }
            if (running[i] == Run::Language) {
                s.Actions.push_back({step[i] == 2 ? Act::LangNext : Act::LangCancel, i});
            }
        }
        return s;
    }

  private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_Random); }
    double PointValue(int elem) {
        static constexpr std::array<std::array<double, 4>, 2> kValues{
            {{3.9, 4.1, 4.2, 4.45}, {19.8, 20.05, 20.3, 20.45}}};
        static constexpr std::array<double, 4> kDensities{997.5, 1001.25, 1012.5, 990.75};
        if (elem == kDensity) return kDensities[Pick(4)];
        return kWatched[elem].List() ? static_cast<double>(Pick(4)) : kValues[elem][Pick(4)];
    }

    std::mt19937_64 m_Random;
};

// --- Running a sequence against the model -------------------------------------------------------

class ModelRunner {
  public:
    explicit ModelRunner(const Sequence& sequence) : m_Sequence(sequence) {}

    // Runs the sequence; the first act after which a check fails ends it. True when all held.
    bool Run() {
        demo::SessionOptions options;
        m_Sessions.Start(options, options);
        for (int i = 0; i < 2; ++i) {
            if (!Begin(i)) return Fail(-1, "the start failed:\n" + m_Sessions.Err(i));
        }
        if (!Check(-1)) return false;
        for (size_t n = 0; n < m_Sequence.Actions.size(); ++n) {
            Apply(m_Sequence.Actions[n]);
            if (!Check(static_cast<int>(n))) return false;
        }
        for (int i = 0; i < 2; ++i) EndOpenRun(i);
        return CheckSettled();
    }

    const std::string& Failure() const { return m_Failure; }

  private:
    Converter& Device(int i) { return m_Sessions[i].EnsureConverter().Device; }
    double DeviceMa(int i, size_t e) {
        const Watched& w = kWatched[e];
        return m_Sessions.With(i, [&] {
            return platform::CDbl(Device(i).Value(w.Object, w.Sub, w.Position)) * w.Scale;
        });
    }
    Values DeviceValues(int i) {
        Values v;
        for (size_t e = 0; e < kCount; ++e) v[e] = Value::Of(DeviceMa(i, e));
        return v;
    }
    std::optional<frame::ParameterDetail> Detail(int i, size_t e) {
        return m_Sessions.With(
            i, [&] { return m_Sessions[i].Frame().Detail(m_Sessions.Tag(i), kWatched[e].Path); });
    }
    // The row's value as the model follows it: a number, or a list value's code.
    static double Shown(size_t e, const frame::ParameterDetail& detail) {
        if (!kWatched[e].List()) return Number(detail.Row.Value);
        for (const auto& [key, text] : detail.Choices) {
            if (text == detail.Row.Value) return key;
        }
        return std::nan("");
    }
    double Code(int i, size_t e, const std::string& text) {
        if (const auto detail = Detail(i, e)) {
            for (const auto& [key, choice] : detail->Choices) {
                if (choice == text) return key;
            }
        }
        return std::nan("");
    }
    // A store from outside into element e of instance i.
    void Stored(Instance& m, size_t e, const Value& v) {
        m.Project[e] = v;
        if (m.Running == Run::Trim) m.Outside[e] = true;
        if (m.Reading) m.StoredDuringRead[e] = true;
        if (e == kLanguage) m.ChoiceNote.reset();
        if (e == kLanguage && m.LangReading) m.LangStoredDuringRead = true;
    }
    // Clicks Next of instance i's open method and runs until the converter has answered one
    // more request; true while its exchange is still on the line then.
    bool ClickNext(int i) {
        return m_Sessions.With(i, [&] {
            demo::Session& s = m_Sessions[i];
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                s.Interfaces().Control(s.MethodId));
            if (!method || !method->ProgBar()->Button("cmdNext")->Click()) return false;
            const auto busy = [&] { return method->MousePointer() == ui::methods::kHourglass; };
            const size_t before = Device(i).Requests().size();
            s.Loop().RunUntil([&] { return !busy() || Device(i).Requests().size() > before; },
                              60000);
            return busy();
        });
    }
    // The wizard's read has ended: on its choice step the index is the converter's (final, a
    // store beside it during the read leaves either); a failed read leaves it, and the wizard
    // on its first step is released.
    void LanguageReadEnded(int i) {
        Instance& m = m_Model[i];
        const auto [type, state] = OpenMethod(i);
        if (type == "Display_Method" && state == 1) {
            m.Running = Run::Language;
            m.Step = 1;
            Stored(m, kLanguage,
                   m.LangStoredDuringRead ? m.Project[kLanguage].Or(m.Device[kLanguage])
                                          : m.Device[kLanguage]);
        } else if (type == "Display_Method") {
            Script(i, "close-method\n");
        }
    }
    // The type and the state of instance i's open device method ("", -1 none).
    std::pair<std::string, int> OpenMethod(int i) {
        demo::Session& s = m_Sessions[i];
        if (s.MethodId.empty() || !s.Interfaces().IsOpen(s.MethodId)) return {"", -1};
        const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
            s.Interfaces().Control(s.MethodId));
        if (!method) return {"", -1};
        return {method->TypeName(), method->IDDMethod_MethodState()};
    }
    // A run a failed Next left on a step the sequence did not expect ends as the sequence's
    // last rows end the others: Finish on its done step, Cancel on any other.
    void EndOpenRun(int i) {
        for (int tries = 0; tries < 3 && m_Model[i].Running != Run::None; ++tries) {
            const Instance& m = m_Model[i];
            const bool done = m.Step == (m.Running == Run::Density    ? 7
                                         : m.Running == Run::Language ? 2
                                                                      : 3);
            Apply({m.Running == Run::Density    ? (done ? Act::DensNext : Act::DensCancel)
                   : m.Running == Run::Language ? (done ? Act::LangNext : Act::LangCancel)
                   : m.Running == Run::Zero     ? Act::ZeroCancel
                                                : (done ? Act::TrimNext : Act::TrimCancel),
                   i});
        }
    }
    // The release of a method back on its start: close-method, or (how 1, no read on the line)
    // the instance's close, which saves it, and open.
    std::string Release(int i, int how) {
        Instance& m = m_Model[i];
        if (how != 1 || ReadOnTheLine(i)) return "close-method\n";
        m.File = m.Project;
        return "close\nopen\n";
    }
    // A read started and not yet ended (one of few requests may have ended at its start).
    bool ReadOnTheLine(int i) const {
        return m_Model[i].Reading && m_ReadResult[i] && !m_ReadResult[i]->has_value();
    }
    // Runs script on instance i with the act's fault on its converter's line.
    void Faulted(int i, int fault, const std::string& script) {
        Fault(i, fault);
        Script(i, script);
        ClearFault(i, fault);
    }
    std::string Script(int i, const std::string& script) {
        m_Sessions.Script(i, script);
        const std::string text = m_Sessions.Out(i) + m_Sessions.Err(i);
        m_Log += fmt::format("--- {}: {}", i == 0 ? "A" : "B", script) + text;
        return text;
    }

    bool Begin(int i) {
        const Start& st = m_Sequence.Starts[i];
        Instance& m = m_Model[i];
        m_Sessions.With(i, [&] {
            for (size_t e = 0; e < kCount; ++e) {
                const Watched& w = kWatched[e];
                if (e == kLanguage && st.Device[e] != 0) {
                    Device(i).SetValue({w.Object, w.Sub}, w.Position,
                                       platform::Variant(static_cast<uint8_t>(st.Device[e])));
                }
                if (!w.Trimmed() && e != kDensity) continue;
                if (e == kDensity && st.Device[e] == 0) continue;
                Device(i).SetValue({w.Object, w.Sub}, w.Position,
                                   platform::Variant(static_cast<float>(st.Device[e] / w.Scale)));
            }
            return 0;
        });
        m.Device = DeviceValues(i);
        Script(i, st.Uploaded ? "new\nupload\nsave\n" : "new\nsave\n");
        if (st.Uploaded) {
            m.Project = m.Device;
        } else {
            for (size_t e = 0; e < kCount; ++e) {
                const auto detail = Detail(i, e);
                m.Project[e] = kWatched[e].Trimmed() ? Value::Of(kWatched[e].Reset)
                               : detail              ? Value::Of(Shown(e, *detail))
                                                     : Value::Unknown();
            }
        }
        if (st.RefusedEntry) {
            Script(i, "close\n");
            const std::string key = kWatched[0].Path;
            std::ifstream in(m_Sessions.InstanceFile(i), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            in.close();
            const std::string edited = demo::testing::WithEntries(text.str(), {{key, 8, "abc"}});
            std::ofstream(m_Sessions.InstanceFile(i), std::ios::binary | std::ios::trunc) << edited;
            Script(i, "open\nconnect\n");
            m.Project[0] = Value::Unknown();
            m.Project[0].Invalid = true;
        }
        m.File = m.Project;
        return m_Sessions[i].Frame().IsOpen(m_Sessions.Tag(i));
    }

    // Installs the action's fault on instance i's converter: answers to command 128 from the
    // n-th on refused (> 0) or the line silent from it (< 0).
    void Fault(int i, int fault) {
        if (fault == 0) return;
        m_Sessions.With(i, [&] {
            Converter& d = Device(i);
            d.RewriteAnswers(
                device::Target::Command(128),
                [&d, fault, n = std::make_shared<int>(0)](Converter::Answer& a) {
                    if (++*n < std::abs(fault)) return;
                    if (fault < 0) {
                        d.SetSilent(true);
                    }
                    a.Code = 136;
                    a.Data.clear();
                },
                100000);
            return 0;
        });
    }
    void ClearFault(int i, int fault) {
        if (fault == 0) return;
        m_Sessions.With(i, [&] {
            Device(i).RewriteAnswers(device::Target::Command(128), nullptr, 0);
            Device(i).SetSilent(false);
            return 0;
        });
    }

    // Starts a read of the current page through its read/write bar, as the navigation's tool
    // bar does, and runs until the converter has answered two more requests (or the read ended).
    bool StartRead(int i) {
        return m_Sessions.With(i, [&] {
            demo::Session& s = m_Sessions[i];
            const auto control = demo::CurrentControl(s);
            const auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(control);
            const auto transfer =
                std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(control);
            m_ReadBar[i] = page ? page->ReadWriteBar() : nullptr;
            if (!transfer || !m_ReadBar[i]) return false;
            m_ReadResult[i] = std::make_shared<std::optional<platform::Variant>>();
            m_ReadSubscription[i] = m_ReadBar[i]->Subscribe(
                "TransferDone", [result = m_ReadResult[i]](widgets::EventParams& p) {
                    *result = p.size() > 1 ? p[1] : platform::Variant();
                });
            if (!transfer->IPrivateGUIReadWriteSaveLoad_ReadParameter()) return false;
            const auto answered = [&] { return Device(i).Requests().size(); };
            const size_t before = answered();
            s.Loop().RunUntil(
                [&] { return m_ReadResult[i]->has_value() || answered() >= before + 2; }, 60000);
            return true;
        });
    }
    // Runs until the read started ends; true when it read the page.
    bool EndRead(int i) {
        if (!m_ReadBar[i]) return false;
        return m_Sessions.With(i, [&] {
            m_Sessions[i].Loop().RunUntil([&] { return m_ReadResult[i]->has_value(); }, 600000);
            m_ReadBar[i]->Unsubscribe(m_ReadSubscription[i]);
            m_ReadBar[i] = nullptr;
            const auto& result = *m_ReadResult[i];
            if (!result) return false;
            try {
                return result->IsEmpty() || platform::CLng(*result) == 0;
            } catch (const platform::VbError&) {
                return false;
            }
        });
    }

    // The value a trim point goes back to at the run's end as Cancel (or the program's end in
    // its middle) ends it.
    Value GivenBack(const Instance& m, size_t e) const {
        return m.Outside[e] ? m.Project[e] : m.Before[e];
    }
    // What the project would keep if its run ended now as the program's end ends it.
    Values Kept(const Instance& m) const {
        Values v = m.Project;
        if (m.Running == Run::Trim && m.Step < 3) {
            for (size_t e = 0; e < kCount; ++e) {
                if (kWatched[e].Trimmed()) v[e] = GivenBack(m, e);
            }
        }
        if (m.ChoiceNote) v[kLanguage] = *m.ChoiceNote;
        return v;
    }
    // Does a run of the instance hold element e as its own?
    static bool Holds(const Instance& m, size_t e) {
        return m.Running == Run::Trim && kWatched[e].Trimmed();
    }

    void EndTrimAsCancel(Instance& m) {
        for (size_t e = 0; e < kCount; ++e) {
            if (!kWatched[e].Trimmed()) continue;
            m.Project[e] = GivenBack(m, e);
            m.Device[e] = m.DeviceBefore[e];
        }
        m.Running = Run::None;
    }

    void Apply(const Action& a) {
        const int i = a.Inst;
        const bool starts = a.What == Act::TrimStart || a.What == Act::ZeroStart ||
                            a.What == Act::DensStart || a.What == Act::LangStart;
        if (starts) EndOpenRun(i);
        Instance& m = m_Model[i];
        const std::string trim = "method Trim_Curr_Out_A\n";
        std::string out;
        switch (a.What) {
            case Act::Set: {
                const Watched& w = kWatched[a.Elem];
                const bool byText = w.List() && !w.Coded;
                const std::string text =
                    byText ? w.Texts[static_cast<size_t>(a.Value)] : fmt::format("{:g}", a.Value);
                Script(i, fmt::format("set {} {}\n", w.Path, text));
                Stored(m, a.Elem, Value::Of(byText ? Code(i, a.Elem, text) : a.Value));
                break;
            }
            case Act::Save:
                Script(i, "save\n");
                m.File = m.Project;
                break;
            case Act::Upload:
            case Act::Read: {
                Fault(i, a.Fault);
                const bool ok = m_Sessions.Script(
                    i, a.What == Act::Upload
                           ? "upload\n"
                           : fmt::format("nav\nnode \"{}\"\nread\n", kPages[a.Elem]));
                m_Log += fmt::format("--- {}: {} (fault {}) {}\n{}", i == 0 ? "A" : "B",
                                     ActName(a.What), a.Fault, ok ? "ok" : "failed",
                                     m_Sessions.Out(i) + m_Sessions.Err(i));
                ClearFault(i, a.Fault);
                for (size_t e = 0; e < kCount; ++e) {
                    if (Holds(m, e)) continue;
                    if (a.What == Act::Read && kWatched[e].Page != a.Elem) continue;
                    if (ok) {
                        Stored(m, e, m.Device[e]);
                    } else if (a.What == Act::Upload) {
                        // An upload broken off keeps what it stored before the break.
                        m.Project[e] = m.Project[e].Or(m.Device[e]);
                        if (e == kLanguage && m.ChoiceNote) {
                            m.ChoiceNote = m.ChoiceNote->Or(m.Project[e]);
                        }
                    }
                }
                break;
            }
            case Act::ReadStart:
                Script(i, fmt::format("connect\nnav\nnode \"{}\"\n", kPages[a.Elem]));
                Fault(i, a.Fault);
                m.Reading = StartRead(i);
                m.ReadPage = a.Elem;
                m.StoredDuringRead = {};
                m_ReadFault[i] = a.Fault;
                m_Log += fmt::format("--- {}: read started: {}\n", i == 0 ? "A" : "B", m.Reading);
                break;
            case Act::ReadEnd: {
                const bool ok = EndRead(i);
                ClearFault(i, m_ReadFault[i]);
                m_Log += fmt::format("--- {}: read ended: {}\n", i == 0 ? "A" : "B", ok);
                for (size_t e = 0; e < kCount && m.Reading; ++e) {
                    if (Holds(m, e) || kWatched[e].Page != m.ReadPage || !ok) continue;
                    m.Project[e] =
                        m.StoredDuringRead[e] ? m.Project[e].Or(m.Device[e]) : m.Device[e];
                }
                m.Reading = false;
                break;
            }
            case Act::Download: {
                Fault(i, a.Fault);
                const bool sends = std::none_of(m.Project.begin(), m.Project.end(),
                                                [](const Value& v) { return v.Invalid; });
                Script(i, "download\n");
                ClearFault(i, a.Fault);
                for (size_t e = 0; e < kCount && sends; ++e) {
                    if (kWatched[e].ReadOnly) continue;
                    m.Device[e] = a.Fault == 0 ? m.Project[e] : m.Device[e].Or(m.Project[e]);
                }
                break;
            }
            case Act::Export: {
                Document doc;
                doc.File =
                    (m_Sessions.Folder() / fmt::format("doc{}.xml", m_Documents.size())).string();
                Script(i, "export " + doc.File + "\n");
                doc.Carries = Kept(m);
                m_Documents.push_back(doc);
                CheckDocument(i, doc);
                break;
            }
            case Act::Import: {
                const Document& doc = m_Documents[static_cast<size_t>(a.Elem)];
                Script(i, "import " + doc.File + "\n");
                for (size_t e = 0; e < kCount; ++e) {
                    // A read-only value is locked against an import.
                    if (Holds(m, e) || kWatched[e].ReadOnly || doc.Carries[e].Invalid ||
                        !doc.Carries[e].Known()) {
                        continue;
                    }
                    Stored(m, e, doc.Carries[e]);
                }
                break;
            }
            case Act::TrimStart:
                Script(i, "set ServicePassword 5190\n" + trim + "press next\n");
                m.Running = Run::Trim;
                m.Step = 1;
                m.Before = m.Project;
                m.DeviceBefore = m.Device;
                m.Outside = {};
                for (size_t e = 0; e < kCount; ++e) {
                    if (!kWatched[e].Trimmed()) continue;
                    m.Project[e] = Value::Of(kWatched[e].Reset);
                    m.Device[e] = Value::Of(kWatched[e].Reset);
                }
                break;
            case Act::TrimEnter:
                Script(i, trim + fmt::format("enter \"{}\" {:g}\n", kWatched[a.Elem].TrimLabel,
                                             a.Value));
                m.Project[a.Elem] = Value::Of(a.Value);
                break;
            case Act::TrimNext:
                Script(i, trim + "press next\n" + (m.Step == 3 ? "close-method\n" : ""));
                if (m.Step == 2) {  // writes both entered points
                    for (size_t e = 0; e < kCount; ++e) {
                        if (kWatched[e].Trimmed()) m.Device[e] = m.Project[e];
                    }
                }
                if (++m.Step > 3) m.Running = Run::None;
                break;
            case Act::TrimCancel:
                Script(i, trim + "press cancel\nwait 10s\nclose-method\n");
                EndTrimAsCancel(m);
                break;
            case Act::ZeroStart:
                Script(i, "method Calib_Zero\npress next\n");
                m.Running = Run::Zero;
                break;
            case Act::ZeroCancel:
                Script(i, "method Calib_Zero\npress cancel\nclose-method\n");
                m.Running = Run::None;
                break;
            case Act::CloseOpen: {
                // A run at work or a read on the line refuses the close.
                const bool refused = ReadOnTheLine(i) || m.Running != Run::None;
                Script(i, refused ? "close\n" : "close\nopen\n");
                if (!refused) m.File = m.Project;
                // The close releases the wizard and cuts its read off: it stores nothing.
                if (!refused && m.LangReading) {
                    m.LangReading = false;
                    ClearFault(i, m.LangReadFault);
                }
                break;
            }
            case Act::ProgramEnd: {
                std::vector<TwoSessions::DeviceKey> kept;
                for (const Watched& w : kWatched) kept.emplace_back(w.Object, w.Sub, w.Position);
                // A read on the line is cut off: it stores nothing.
                for (int k = 0; k < 2; ++k) {
                    if (!m_ReadBar[k]) continue;
                    m_Sessions.With(k, [&] { m_ReadBar[k]->Unsubscribe(m_ReadSubscription[k]); });
                    m_ReadBar[k] = nullptr;
                    m_ReadFault[k] = 0;
                }
                const auto errors = m_Sessions.EndProgram(kept);
                m_Log += "--- the program's end\n" + errors[0] + errors[1];
                for (Instance& each : m_Model) {
                    if (each.Running == Run::Trim && each.Step < 3) EndTrimAsCancel(each);
                    // The language's choice step ends as Cancel, its done step as Finish.
                    if (each.ChoiceNote) each.Project[kLanguage] = *each.ChoiceNote;
                    each.ChoiceNote.reset();
                    each.Running = Run::None;
                    each.Reading = false;
                    each.LangReading = false;
                    each.File = each.Project;
                }
                for (int k = 0; k < 2; ++k) Script(k, "open\n");
                break;
            }
            case Act::DensStart: {
                Script(i,
                       "set ServicePassword 5190\nconnect\nmethod Calib_Density\n"
                       "enter \"Density calibration\" 3\n");
                Faulted(i, a.Fault, "press next\n");
                const auto [type, state] = OpenMethod(i);
                if (type == "Calib_Density" && state == 1) {
                    m.Running = Run::Density;
                    m.Step = 1;
                    m.Working = m.Device[kDensity];
                } else if (type == "Calib_Density") {
                    // A failed start stays on step 1: its release.
                    Script(i, "close-method\n");
                }
                break;
            }
            case Act::DensEnter:
                if (m.Running != Run::Density || m.Step != 1) break;
                Script(i, fmt::format("method Calib_Density\nenter {} {:g}\n", kDensityWorking,
                                      a.Value));
                m.Working = Value::Of(a.Value);
                break;
            case Act::DensNext:
                if (m.Running != Run::Density) break;
                if (m.Step == 7) {
                    Script(i, "method Calib_Density\npress next\nclose-method\n");
                    m.Running = Run::None;
                    break;
                }
                // The converter's points, and the data set's copy of those it took.
                Faulted(i, a.Fault, "method Calib_Density\npress next\n");
                m.Project[kDensity] = a.Fault == 0 ? m.Working : m.Project[kDensity].Or(m.Working);
                m.Device[kDensity] = a.Fault == 0 ? m.Working : m.Device[kDensity].Or(m.Working);
                if (OpenMethod(i).second == 6) m.Step = 7;
                break;
            case Act::DensCancel:
                if (m.Running != Run::Density) break;
                Script(i, "method Calib_Density\npress cancel\n" + Release(i, a.Elem));
                m.Running = Run::None;
                break;
            case Act::LangStart:
                Script(i, "connect\nmethod Display_Method\n");
                if (a.Elem == 1) {
                    Fault(i, a.Fault);
                    m.LangStoredDuringRead = false;
                    m.LangReadFault = a.Fault;
                    m.LangReading = OpenMethod(i).first == "Display_Method" && ClickNext(i);
                    m_Log += fmt::format("--- {}: the language's read on the line: {}\n",
                                         i == 0 ? "A" : "B", m.LangReading);
                    if (m.LangReading) break;
                    ClearFault(i, a.Fault);
                } else {
                    Faulted(i, a.Fault, "press next\n");
                }
                LanguageReadEnded(i);
                break;
            case Act::LangReadEnd:
                if (!m.LangReading) break;
                m_Sessions.With(i, [&] {
                    demo::Session& s = m_Sessions[i];
                    const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                        s.Interfaces().Control(s.MethodId));
                    if (!method) return false;
                    return s.Loop().RunUntil(
                        [&] { return method->MousePointer() != ui::methods::kHourglass; }, 600000);
                });
                ClearFault(i, m.LangReadFault);
                m.LangReading = false;
                LanguageReadEnded(i);
                break;
            case Act::LangChoose:
                if (m.Running != Run::Language || m.Step != 1) break;
                Script(i, fmt::format("method Display_Method\nenter {} {:g}\n",
                                      kWatched[kLanguage].Path, a.Value));
                if (!m.ChoiceNote) m.ChoiceNote = m.Project[kLanguage];
                m.Project[kLanguage] = Value::Of(a.Value);
                break;
            case Act::LangNext:
                if (m.Running != Run::Language) break;
                if (m.Step == 2) {
                    Script(i, "method Display_Method\npress next\nclose-method\n");
                    m.Running = Run::None;
                    break;
                }
                Faulted(i, a.Fault, "method Display_Method\npress next\n");
                m.Device[kLanguage] = a.Fault == 0 ? m.Project[kLanguage]
                                                   : m.Device[kLanguage].Or(m.Project[kLanguage]);
                // Written, the choice is the project's: the done step ends as Finish.
                if (OpenMethod(i).second == 2) {
                    m.Step = 2;
                    m.ChoiceNote.reset();
                }
                break;
            case Act::LangCancel:
                if (m.Running != Run::Language) break;
                if (m.ChoiceNote) m.Project[kLanguage] = *m.ChoiceNote;
                m.ChoiceNote.reset();
                Script(i, "method Display_Method\npress cancel\n" + Release(i, a.Elem));
                m.Running = Run::None;
                break;
        }
    }

    // The marks a run sets by itself that instance i's open run does not own now.
    static std::vector<const char*> MarksGivenBack(const Instance& m) {
        std::vector<const char*> paths;
        if (m.Running != Run::Zero) paths.push_back(kZeroOffset);
        if (m.Running != Run::Density) {
            paths.insert(paths.end(), kDensityReadBack.begin(), kDensityReadBack.end());
        }
        return paths;
    }

    // The parameter document carries what the model says the project keeps, every mark a run
    // set by itself as given back.
    void CheckDocument(int i, const Document& doc) {
        std::ifstream in(doc.File, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const char* path : MarksGivenBack(Instance{})) {
            if (std::regex_search(text.str(), std::regex("name=\"" + std::string(path) +
                                                         "\"[^>]*statusFlag=\"invalid\""))) {
                m_Problems.push_back(fmt::format("{}: the document exported carries {} invalid",
                                                 i == 0 ? "A" : "B", path));
            }
        }
        const auto variables = frame::ParseParameterDocument(text.str());
        for (size_t e = 0; e < kCount; ++e) {
            const Value& want = doc.Carries[e];
            // A list value by its code (the document carries the display language's number).
            if (!want.Known() || want.Invalid || (kWatched[e].List() && !kWatched[e].Coded)) {
                continue;
            }
            const std::string object = std::to_string(kWatched[e].Object);
            for (const auto& v : variables) {
                if (v.Name.find(object) == std::string::npos) continue;
                const double shown = Number(v.Text);
                if (!want.Holds(shown)) {
                    m_Problems.push_back(
                        fmt::format("{}: the document exported carries {} = {}, "
                                    "the project keeps {}",
                                    i == 0 ? "A" : "B", kWatched[e].Name, v.Text, want.Text()));
                }
            }
        }
    }

    // Every row, the converter and the download marks against the model.
    bool Check(int n) {
        for (int i = 0; i < 2; ++i) {
            const char* who = i == 0 ? "A" : "B";
            Instance& m = m_Model[i];
            auto& frame = m_Sessions[i].Frame();
            const std::string tag = m_Sessions.Tag(i);
            if (!frame.IsOpen(tag)) {
                m_Problems.push_back(fmt::format("{} is not open", who));
                continue;
            }
            for (const char* path : MarksGivenBack(m)) {
                const auto row = m_Sessions.With(i, [&] { return frame.Parameter(tag, path); });
                if (row && row->State.find("not used") != std::string::npos) {
                    m_Problems.push_back(fmt::format("{}: {} stays \"{}\"", who, path, row->State));
                }
            }
            for (size_t e = 0; e < kCount; ++e) {
                const Watched& w = kWatched[e];
                const auto detail = m_Sessions.With(i, [&] { return frame.Detail(tag, w.Path); });
                if (!detail) {
                    m_Problems.push_back(fmt::format("{}: no row {}", who, w.Name));
                    continue;
                }
                const double shown = Shown(e, *detail);
                if (m.Project[e].Known() && !m.Project[e].Holds(shown)) {
                    m_Problems.push_back(fmt::format("{}: {} shows {}, the model holds {}", who,
                                                     w.Name, detail->Row.Value,
                                                     m.Project[e].Text()));
                }
                const double device = DeviceMa(i, e);
                if (m.Device[e].Known() && !m.Device[e].Holds(device)) {
                    m_Problems.push_back(
                        fmt::format("{}: the converter holds {} = {:g}, the "
                                    "model {}",
                                    who, w.Name, device, m.Device[e].Text()));
                }
                if (detail->DeviceValue && detail->DiffersFromDevice && !detail->Row.Changed) {
                    m_Problems.push_back(fmt::format(
                        "{}: {} shows {} beside the device value {}, not yet downloaded: {}", who,
                        w.Name, detail->Row.Value, *detail->DeviceValue,
                        frame::DownloadStateText(detail->Row)));
                }
            }
        }
        return m_Problems.empty() ? true : Fail(n, "");
    }

    // With every run ended: no row is left hidden, the status bar says "saved" exactly when a
    // save would leave the file as it is, and what the close stores comes back on open.
    bool CheckSettled() {
        const int last = static_cast<int>(m_Sequence.Actions.size()) - 1;
        for (int i = 0; i < 2; ++i) {
            const char* who = i == 0 ? "A" : "B";
            const std::string nav = Script(i, "nav\n");
            const std::string status = LastDataSetStatus(m_Sessions.Out(i));
            // The instance's state entries ("DataStatus", "CommStatus", "DevState", the access
            // level and the running flag) and the records' headers are left out: they hold the
            // session's state and what the last exchange answered (the device's status bytes),
            // no value of the data set, and no save is owed for them; a save after the
            // navigation's close writes "DataStatus" 0 over the 1 an upload left, unmarked.
            const auto content = [&] {
                return std::regex_replace(
                    ReadText(m_Sessions.InstanceFile(i)),
                    std::regex(
                        R"re(<Property name="(DataStatus|CommStatus|DevState|AccessProtection|IsMethodRunning|[^"]*/header)"[^\n]*)re"),
                    "");
            };
            const std::string before = content();
            Script(i, "nav close\nsave\n");
            const std::string after = content();
            if (Verbose() && before != after) {
                // DTM_MODEL_LOG names a suffix of the files other than "1".
                const std::string log = std::getenv("DTM_MODEL_LOG");
                const std::string suffix = log == "1" ? "" : "_" + log;
                std::ofstream(fmt::format("/tmp/model_{}_before{}.xml", who, suffix)) << before;
                std::ofstream(fmt::format("/tmp/model_{}_after{}.xml", who, suffix)) << after;
            }
            // "saved" or "equals the device": no change that is not saved.
            const bool saved = status.find(kNotSaved) == std::string::npos;
            if (saved != (before == after)) {
                m_Problems.push_back(
                    fmt::format("{}: the status bar says \"{}\" and a save {} "
                                "the file",
                                who, status, before == after ? "leaves" : "changes"));
            }
            m_Model[i].File = m_Model[i].Project;
            Script(i, "close\nopen\n");
        }
        return Check(last);
    }

    bool Fail(int n, const std::string& text) {
        std::string problems = text;
        for (const std::string& p : m_Problems) problems += "  " + p + "\n";
        m_Failure = fmt::format("{}after {}:\n{}{}", SequenceText(m_Sequence),
                                n < 0 ? std::string("the start")
                                      : fmt::format("row {} {}", n, RowText(m_Sequence.Actions[n])),
                                problems, Verbose() ? "\n" + m_Log : "");
        return false;
    }
    static bool Verbose() { return std::getenv("DTM_MODEL_LOG") != nullptr; }

    Sequence m_Sequence;
    TwoSessions m_Sessions;
    std::array<Instance, 2> m_Model;
    std::vector<Document> m_Documents;
    std::array<std::shared_ptr<framework::ctlReadWrite>, 2> m_ReadBar;
    std::array<std::shared_ptr<std::optional<platform::Variant>>, 2> m_ReadResult;
    std::array<widgets::SubscriptionId, 2> m_ReadSubscription{};
    std::array<int, 2> m_ReadFault{};
    std::vector<std::string> m_Problems;
    std::string m_Failure;
    std::string m_Log;
};

// --- The tests ----------------------------------------------------------------------------------

// Seeds a block runs, and the length of a sequence.
constexpr int kSeedsPerBlock = 3;
constexpr int kBlocks = 5;
constexpr int kLength = 14;

std::optional<uint64_t> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    return std::strtoull(text, nullptr, 10);
}

class ModelInvariantsTest : public ::testing::TestWithParam<int> {};

// Each block runs its fixed seeds; with DTM_MODEL_SEED block 0 runs DTM_MODEL_COUNT seeds (1 if
// unset) from there and the others nothing. Not run by default while the seams its fixed seeds
// find are open (a "not used" mark given back after a save during the run leaves the set
// "saved"; a unit copy saved in another subtype than the file holds): run it with
// --gtest_also_run_disabled_tests --gtest_filter='*ModelInvariantsTest*'.
TEST_P(ModelInvariantsTest, DISABLED_HoldForEverySeed) {
    const int block = GetParam();
    uint64_t first = static_cast<uint64_t>(block) * kSeedsPerBlock + 1;
    uint64_t count = kSeedsPerBlock;
    if (const auto seed = EnvNumber("DTM_MODEL_SEED")) {
        if (block != 0) GTEST_SKIP() << "DTM_MODEL_SEED runs in block 0";
        first = *seed;
        count = EnvNumber("DTM_MODEL_COUNT").value_or(1);
    }
    const int length = static_cast<int>(EnvNumber("DTM_MODEL_LENGTH").value_or(kLength));
    for (uint64_t seed = first; seed < first + count; ++seed) {
        Draw draw(seed);
        ModelRunner runner(draw.Make(seed, length));
        EXPECT_TRUE(runner.Run()) << runner.Failure() << "replay: DTM_MODEL_SEED=" << seed
                                  << " DTM_MODEL_LOG=1 --gtest_also_run_disabled_tests "
                                     "--gtest_filter=*ModelInvariantsTest*/0";
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ModelInvariantsTest, ::testing::Range(0, kBlocks));

// Fixed rows of the action table: seams found by hand, kept apart so the suite runs with and
// without them (--gtest_filter=-ModelFixedRowsTest.*).
std::vector<Sequence> FixedRows() {
    const Start uploaded{{4.0, 20.0}, true, false};
    const Start french{{4.0, 20.0, 0, 0, 0, 0, 2}, true, false};
    return {
        // The display language chosen in the wizard, saved, then written: the file holds what
        // the run keeps, so its end leaves the set "saved".
        {"LanguageSavedThenWritten",
         {french, uploaded},
         {{Act::LangStart, 0},
          {Act::LangChoose, 0, 6, 1},
          {Act::Save, 0},
          {Act::LangNext, 0},
          {Act::LangNext, 0}}},
        // A trim on one instance leaves another instance's trim points alone: B, whose
        // converter holds 4.3/20.2 mA, uploads, saves and downloads while A's trim runs.
        {"TrimOnAnotherInstance",
         {uploaded, Start{{4.3, 20.2}, false, false}},
         {{Act::TrimStart, 0},
          {Act::Upload, 1},
          {Act::Save, 1},
          {Act::Download, 1},
          {Act::TrimCancel, 0}}},
        // A save while a page read is on the line, then the read fails as the line falls
        // silent: the user's units stay, marked changed against the file the save wrote.
        {"SaveWhileAReadFails",
         {Start{{4.3, 20.2}, false, false}, uploaded},
         {{Act::Set, 0, 2, 1},
          {Act::Set, 0, 3, 1},
          {Act::Set, 0, 4, 1},
          {Act::Save, 0},
          {Act::ReadStart, 0, 1, 0, -3},
          {Act::Save, 0},
          {Act::ReadEnd, 0},
          {Act::CloseOpen, 0}}},
    };
}

class ModelFixedRowsTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(ModelFixedRowsTest, Hold) {
    ModelRunner runner(GetParam());
    EXPECT_TRUE(runner.Run()) << runner.Failure();
}

INSTANTIATE_TEST_SUITE_P(Rows, ModelFixedRowsTest, ::testing::ValuesIn(FixedRows()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace model_invariants
