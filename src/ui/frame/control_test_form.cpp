/*
 * Builds small sample forms, each holding one control filled with fixed contents, and renders them
 * as pictures. A table pairs a control name with the form's size and a builder function; TestForm
 * looks up the name, has the control built, places it in a new form and sizes it. TestFormPicture
 * passes that form to ControlPicture. Nothing is kept between calls, so each call starts with a
 * fresh control.
 */
#include "ui/frame/control_test_form.h"

#include "dtm/main/monitor_sink.h"
#include "platform/vb_string.h"
#include "ui/controls/ctl_separator.h"
#include "ui/controls/ctl_vm_prog_bar.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/ctl_monitor.h"

namespace ui {

namespace {

// Unlike the registry's factories, Create here must return a control that is already initialised
// and filled, because TestForm only places and sizes it.
struct TestFormRow {
    const char* Name;
    int Width;  // of the form; the control takes it less 240 twips
    int Height;
    std::shared_ptr<widgets::UserControl> (*Create)();
};

std::shared_ptr<widgets::UserControl> Monitor() {
    auto monitor = std::make_shared<ctlMonitor>();
    monitor->Initialize();
    monitor->MessageLine("IDtm_Config()", dtm::kMonitorInterfaceColor, true);
    monitor->MessageLine("IFdtCommunication_OnTransactionResponse()", dtm::kMonitorEventColor,
                         false);
    monitor->MessageLine(" CmdNr = 128", dtm::kMonitorDataColor, false);
    return monitor;
}

std::shared_ptr<widgets::UserControl> Separator() {
    auto separator = std::make_shared<ctlSeparator>();
    separator->Initialize();
    separator->InitProperties();
    separator->SetBackColor(widgets::vbWhite);
    separator->SetCaption("Separator");
    return separator;
}

// ReadProperties comes before the setters, so that what it loads cannot replace the values set
// here. Next keeps the enabled state it has by then, as only Back and Cancel are switched on.
std::shared_ptr<widgets::UserControl> StepBar() {
    auto bar = std::make_shared<ctlVmProgBar>();
    bar->Initialize();
    bar->ReadProperties();
    bar->SetCmdBackCaption("Back");
    bar->SetCmdNextCaption("Next");
    bar->SetCmdCancelCaption("Cancel");
    bar->SetValue(2);
    bar->SetCmdBackEnabled(true);
    bar->SetCmdCancelEnabled(true);
    return bar;
}

constexpr TestFormRow kRows[] = {
    {"ctlMonitor", 9150, 5340, Monitor},
    {"ctlSeparator", 5040, 615, Separator},
    {"ctlVmProgBar", 6615, 555, StepBar},
};

}  // namespace

std::vector<std::string> TestFormControls() {
    std::vector<std::string> names;
    for (const TestFormRow& row : kRows) names.emplace_back(row.Name);
    return names;
}

std::shared_ptr<widgets::UserControl> TestForm(std::string_view controlName) {
    for (const TestFormRow& row : kRows) {
        if (!platform::SameText(row.Name, controlName)) continue;
        auto form = std::make_shared<widgets::UserControl>("TestForm");
        form->Move(0, 0, row.Width, row.Height);
        form->SetBackColor(widgets::vbWhite);
        auto control = row.Create();
        form->Add(control, row.Name);
        // Laid out once, as the frame's window does: a move that keeps the size raises no
        // Resize, so the first sizing raises it itself.
        const int width = row.Width - 240;
        // The 240 twips are a margin of 120 on each side: the monitor's form is 9150 by 5340, so
        // the control becomes 8910 by 5100.
        const int height = row.Height - 240;
        // Must be read before the Move, after which the sizes would agree in any case and Resize
        // could run twice.
        const bool sized = control->Width() == width && control->Height() == height;
        control->Move(120, 120, width, height);
        if (sized) control->RaiseEvent("Resize");
        return form;
    }
    return nullptr;
}

std::string TestFormPicture(std::string_view controlName) {
    const auto form = TestForm(controlName);
    // An unknown name gives an empty text in place of a picture.
    return form ? ControlPicture(*form) : std::string();
}

}  // namespace ui
