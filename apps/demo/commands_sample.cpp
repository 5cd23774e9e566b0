/*
 * Writes the picture of one control, drawn on its own, to a file, or lists the names that can be
 * asked for. A fixed table pairs each name with a help text and a function that gives the picture
 * as a string. The command looks the name up, calls that function and hands the string to the
 * atomic file writer; the session serves the orientation diagrams, which take their texts from the
 * open instance.
 */
#include "commands_sample.h"

#include <fmt/core.h>

#include <string>

#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "platform/atomic_file.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/controls/control_samples.h"
#include "ui/frame/control_test_form.h"

namespace demo {

namespace {

// The orientation diagram takes the open instance's texts when there is one.
platform::ObjectPtr OpenDtm(Session& s) {
    return s.Frame().Dtm(s.Tag());
}

struct Sample {
    const char* Name;
    const char* Help;
    // A plain function pointer: the lambdas of the table capture nothing, so they convert to it
    // and the table can be constexpr. What a sample needs of the session has to come in as the
    // argument.
    std::string (*Picture)(Session&);
};

// The controls that the test form shows come first, then the pictures of their own.
constexpr Sample kSamples[] = {
    {"ctlMonitor", "communication monitor with a few lines",
     [](Session&) { return ui::TestFormPicture("ctlMonitor"); }},
    {"ctlSeparator", "separator with its caption",
     [](Session&) { return ui::TestFormPicture("ctlSeparator"); }},
    {"ctlVmProgBar", "wizard step bar on its second of five steps",
     [](Session&) { return ui::TestFormPicture("ctlVmProgBar"); }},
    {"ctlOrientationArea", "orientation diagram, one row",
     [](Session& s) { return ui::OrientationAreaSvg(OpenDtm(s), false); }},
    {"ctlOrientationArea2", "orientation diagram, two rows with the branch line",
     [](Session& s) { return ui::OrientationAreaSvg(OpenDtm(s), true); }},
    {"ctlVmScale", "scale standing", [](Session&) { return ui::ScaleSvg(0); }},
    {"ctlVmScaleH", "scale lying", [](Session&) { return ui::ScaleSvg(1); }},
};

}  // namespace

void DeclareSample(CLI::App& app, CommandArgs& args) {
    app.add_option("control", args.Path, "control name (without one: the names)");
    app.add_option("--svg", args.SvgFile, "file the picture is written to");
}

bool RunSample(Session& s, const CommandArgs& args) {
    // Listing needs no file name and succeeds; the file is asked for once the name is known to be
    // good.
    if (args.Path.empty()) {
        for (const Sample& sample : kSamples) {
            s.Out() << fmt::format("  {:<20} {}\n", sample.Name, sample.Help);
        }
        return true;
    }
    const Sample* found = nullptr;
    for (const Sample& sample : kSamples) {
        if (platform::SameText(sample.Name, args.Path)) found = &sample;
    }
    if (found == nullptr) return s.Error("no sample '" + args.Path + "' (sample lists them)");
    if (args.SvgFile.empty()) return s.Error("sample needs --svg FILE");
    std::string error;
    if (!platform::WriteFileAtomically(args.SvgFile, found->Picture(s), error))
        return s.Error(error);
    s.Out() << fmt::format("  picture of {} written to {}\n", found->Name, args.SvgFile);
    return true;
}

}  // namespace demo
