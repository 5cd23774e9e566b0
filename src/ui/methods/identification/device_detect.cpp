#include "ui/methods/identification/device_detect.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_response.h"
#include "datamodel/text_services.h"
#include "datamodel/transfer_gathering.h"
#include "datamodel/value_types.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/component_info.h"
#include "platform/variant.h"
#include "platform/vb_string.h"
#include "rules/cnumber_wizard.h"
#include "rules/io_config_tables.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "ui/methods/method_form_rows.h"
#include "widgets/common_controls.h"
#include "widgets/picture.h"

namespace ui::methods {

namespace {

using widgets::New;

constexpr const char* kOrderCode = "TC_C_Number_Detected/C_NUMBER_DETECTED";
constexpr const char* kOrderCodeRecord = "TC_C_Number_Detected/";
constexpr const char* kQuestionPrefix = "device_detect_cb_Question";

// The records option 1 reads, in this order.
const ExchangeItem kDeviceReads[] = {
    {kOrderCodeRecord, false},
    {"p39100_32_hardware_platform/", false},
    {"p42070_32_hardware_detekt_a/", false},
    {"p42060_32_hardware_detekt_b/", false},
    {"p42080_32_hardware_detekt_c/", false},
    {"p42050_32_hardware_detekt_d/", false},
    {"p42096_32_hardware_a/", false},
    {"p42097_32_hardware_b/", false},
    {"p42098_32_hardware_c/", false},
    {"p42099_32_hardware_d/", false},
    {"p43330_32_zaehler_1_auswahl/", false},
};

// States: 0 start, 1 options, 2 to 7 questions, 8 result, 9 comparison.
constexpr int16_t kFirstQuestion = 2;
constexpr int16_t kLastQuestion = 7;
constexpr int16_t kModuleQuestionA = 6;  // question 3: the module of terminal A
constexpr int16_t kResult = 8;
constexpr int16_t kComparison = 9;
constexpr StateButtons kStates[] = {{false, true, false}, {false, true, true}, {false, true, true},
                                    {false, true, true},  {false, true, true}, {false, true, true},
                                    {false, true, true},  {false, true, true}, {false, true, true},
                                    {false, true, true}};
// The question each question state shows.
constexpr int kQuestionOfState[] = {7, 8, 1, 2, 3, 4};

constexpr float kProgressStep = 10;
constexpr widgets::OleColor kRed = 0xFF;
constexpr widgets::OleColor kWhite = 0xFFFFFF;
constexpr widgets::OleColor kLightBlue = 0xF1E1CB;  // RGB(203,225,241)
// The label width of the tall position rows, whose form gives none: the row's own.
constexpr int32_t kDefLabel = framework::kDefaultLabelWidth;

// clang-format off
#define DETECT_LABEL(name, panel, left, top, width, height)                                   \
    {New<widgets::Label>, name, -1, panel, left, top, width, height, name,                     \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
#define DETECT_OPTION(name, top, width, value)                                                \
    {New<widgets::OptionButton>, name, -1, "picStep1", 1320, top, width, 255, name,             \
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"Value", value}}}
#define DETECT_CODE_BOX(name, panel, top, locked, visible)                                    \
    {New<widgets::TextBox>, name, -1, panel, 2520, top, 1575, 270, "",                         \
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"FontBold", true}, {"MaxLength", 10},         \
      {"Locked", locked}, {"Visible", visible}}}
#define DETECT_QUESTION(index, tag)                                                           \
    {New<framework::ctlParameter>, "ctlParameter", index, "picStep3", 240, 240 + 480 * index,  \
     7575, 735, "",                                                                            \
     {{"ParameterTag", tag}, {"ControlType", 3}, {"UnitWidth", 0}, {"BackColor", kWhite},       \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
#define DETECT_POSITION(index, tag, top, height, labelWidth)                                  \
    {New<framework::ctlParameter>, "ctlParameter", index, "picStep2", 5280, top, 4095, height, \
     "",                                                                                       \
     {{"ParameterTag", tag}, {"ControlType", 3}, {"UnitWidth", 0}, {"LabelWidth", labelWidth},  \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
#define DETECT_PANEL(name, top)                                                               \
    {New<widgets::PictureBox>, name, -1, "", 360, top, 9375, 5415, "",                         \
     {{"BackColor", kWhite}, {"BorderStyle", 0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 10230, 9555, ""},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 0, 0, 10095, 315, ""},
    {New<widgets::Shape>,
     "ShapeBackground",
     -1,
     "",
     135,
     435,
     9960,
     8775,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", kLightBlue}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     435,
     9855,
     1215,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", kWhite}}},
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     1725,
     9855,
     6450,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", kWhite}}},
    {New<widgets::Image>, "DeviceImage", -1, "", 360, 600, 855, 855, ""},
    DETECT_LABEL("lblIntro", "", 1560, 720, 6375, 735),
    // Step of state 1: the three options.
    DETECT_PANEL("picStep1", 2160),
    {New<widgets::Label>,
     "lblHowToDetect",
     -1,
     "picStep1",
     240,
     0,
     6495,
     375,
     "lblHowToDetect",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"FontBold", true}}},
    DETECT_OPTION("lblOption1", 720, 7695, true),
    DETECT_OPTION("lblOption2", 1200, 3975, false),
    {New<widgets::TextBox>,
     "txtEnteredCNumber",
     -1,
     "picStep1",
     1800,
     1560,
     1815,
     270,
     "",
     {{"FontName", "Arial"},
      {"FontSize", 9.0},
      {"FontBold", true},
      {"MaxLength", 10},
      {"Visible", false}}},
    DETECT_OPTION("lblOption3", 2040, 7695, false),
    {New<widgets::Label>,
     "lblWarning",
     -1,
     "picStep1",
     1320,
     3120,
     6375,
     1095,
     "lblWarning",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"Visible", false}}},
    // Step of state 8: the order code and its positions.
    DETECT_PANEL("picStep2", 1920),
    {New<widgets::Image>, "ElectronicImage", -1, "picStep2", 120, 480, 4935, 4455, ""},
    {New<framework::ctlParameter>,
     "ctlParameter",
     27,
     "picStep2",
     240,
     0,
     2175,
     615,
     "",
     {{"ParameterTag", kOrderCode}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    DETECT_POSITION(28, "cbCNumberDetectPos1", 240, 375, -50),
    DETECT_POSITION(29, "cbCNumberDetectPos5", 720, 375, -50),
    DETECT_POSITION(30, "cbCNumberDetectPos7", 1200, 375, -50),
    DETECT_POSITION(31, "cbCNumberDetectPos8", 1920, 735, kDefLabel),
    DETECT_POSITION(32, "cbCNumberDetectPos9", 2640, 735, kDefLabel),
    DETECT_POSITION(33, "cbCNumberDetectPos10", 3360, 735, kDefLabel),
    DETECT_POSITION(34, "cbCNumberDetectPos6", 4320, 735, kDefLabel),
    {New<widgets::Label>,
     "lblDetectionProgress",
     -1,
     "picStep2",
     2280,
     5280,
     2535,
     255,
     "lblDetectionProgress",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"Visible", false}}},
    {New<widgets::ProgressBar>,
     "ProgBar",
     -1,
     "picStep2",
     5280,
     5280,
     3735,
     255,
     "",
     {{"Min", 0}, {"Max", 110}, {"Visible", false}}},
    // Step of states 2 to 7: one question at a time.
    DETECT_PANEL("picStep3", 2040),
    DETECT_QUESTION(0, "device_detect_cb_Question1"),
    DETECT_QUESTION(1, "device_detect_cb_Question2"),
    DETECT_QUESTION(2, "device_detect_cb_Question3"),
    DETECT_QUESTION(3, "device_detect_cb_Question4"),
    DETECT_QUESTION(4, "device_detect_cb_Question5"),
    DETECT_QUESTION(5, "device_detect_cb_Question6"),
    DETECT_QUESTION(6, "device_detect_cb_Question7"),
    DETECT_QUESTION(7, "device_detect_cb_Question8"),
    // Step of state 9: the old and the new code.
    DETECT_PANEL("picStep4", 1920),
    DETECT_LABEL("lblTakeNewCNumber", "picStep4", 240, 360, 6375, 735),
    DETECT_LABEL("lblOldCNumber", "picStep4", 720, 1320, 1695, 255),
    DETECT_CODE_BOX("txtOldCNumber", "picStep4", 1320, true, true),
    DETECT_LABEL("lblNewCNumber", "picStep4", 720, 1920, 1695, 255),
    DETECT_CODE_BOX("txtNewCNumber", "picStep4", 1920, true, true),
    {New<widgets::Label>,
     "lblWarningCheckHardware",
     -1,
     "picStep4",
     720,
     2760,
     6375,
     1335,
     "lblWarningCheckHardware",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"ForeColor", kRed}, {"Visible", false}}},
    {New<ui::ctlVmProgBar>,
     "ctlVmProgBar",
     -1,
     "",
     240,
     8280,
     8415,
     315,
     "",
     {{"VmColorStyle", 1}, {"MaxValue", 9}}},
    {New<framework::ctlReadWrite>,
     "ctlReadWrite1",
     -1,
     "",
     5520,
     9000,
     2295,
     375,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     7920,
     9000,
     1935,
     375,
     "",
     {{"Visible", false}, {"AutoPosition", 15}}},
    DTM_METHOD_SITE};

void LoadPictureInto(widgets::UserControl& host, const char* name, const char* file) {
    try {
        host.Get<widgets::Image>(name)->SetPicture(
            widgets::LoadPicture(platform::ComponentPath(file)));
    } catch (const std::exception&) {
        // A picture that cannot be loaded is left out.
    }
}

// The element holds a value its list offers (or none, or one the project holds no valid value
// for, which stays so).
bool HeldByItsList(const datamodel::DataElementRef& element) {
    return !element || element->TransientValue.IsEmpty() || element->NoValidState() ||
           element->IsListChoice(element->TransientValue);
}

// The slots a mapping of the order code stores (one or two).
std::vector<datamodel::DataElementRef> TargetsOf(const framework::Parameters& parameters,
                                                 const rules::OrderCodeMapping& mapping) {
    std::vector<datamodel::DataElementRef> targets;
    for (const std::string_view path : {mapping.Target1, mapping.Target2}) {
        if (!path.empty()) {
            targets.push_back(datamodel::AsDataElement(parameters.Find(std::string(path))));
        }
    }
    return targets;
}

// Whether a door stored the element from outside the run: as things stand (the Cancel), or at
// the end the program's end would make now, which cuts a read on the line off first and so
// undoes its stores (what a save or a document beside the run holds).
using StoredFromOutside = bool (datamodel::RunNotes::*)(const datamodel::clsDataElement&) const;

// The converter answered the slot beside the run: an upload or a read stored its module and
// its function from outside, and both hold the converter's own values. A function the run's
// write sent is no such answer: its module stays the run's or what the run gave back.
bool AnsweredBesideTheRun(const datamodel::RunNotes& notes,
                          const std::vector<datamodel::DataElementRef>& targets,
                          StoredFromOutside outside) {
    return std::all_of(targets.begin(), targets.end(), [&](const auto& target) {
        return !target || ((notes.*outside)(*target) && target->HoldsConvertersValue());
    });
}

// The element's value is the one the converter holds, as last known: sent or answered (a value
// typed beside it is not). The mark of a change not yet sent does not tell it here: the rules
// following the give-back of a module set it on a function its list no longer offers.
bool HoldsWhatTheConverterHolds(const datamodel::clsDataElement& element) {
    return !element.DeviceValue.IsEmpty() &&
           platform::VariantsEqual(element.TransientValue, element.DeviceValue.Get());
}

// The Cancel maps the slots anew only where a door sent the converter a value beside the run
// (a page write, a download: the value is the converter's, and writable, so no answer of a
// read-only module) that its present list does not offer, with another value than the slot
// held before the run: the cancelled code's function reached the converter, and the code
// given back cannot hold it. Everything else stays as the give-back and the doors left it:
// what the run gave back (a function kept and marked before it, also beside a module stored
// beside the run that offers it no more), a slot a door stored back to what it held then, what
// the converter answered beside the run (both its module and its function, or a module whatever
// its code, a code no list is numbered by among them), and a value the user typed beside the
// run, which is not sent: kept as given, marked where the list does not offer it.
bool CancelMaps(const framework::Parameters& parameters, const datamodel::RunNotes& notes,
                const std::vector<datamodel::DataElementRef>& targets,
                StoredFromOutside outside = &datamodel::RunNotes::StoredFromOutside) {
    return !AnsweredBesideTheRun(notes, targets, outside) &&
           std::any_of(targets.begin(), targets.end(), [&](const auto& target) {
               return target && (notes.*outside)(*target) && notes.ChangedFromOutside(*target) &&
                      !HeldByItsList(target) && !target->IsReadOnly(parameters) &&
                      HoldsWhatTheConverterHolds(*target);
           });
}

// The Finish keeps of the run's mapping only what the order code the set holds maps. Where a
// door stored that code beside the run (an upload: as the program's end leaves it, so a read
// still on the line does not count), a slot the run still holds with other values than that
// code maps (the upload cut off, or answered with a failure, before it reached them) is the
// typed code's, beside the converter's code and the modules the door kept: it goes back.
bool FinishGivesBack(const framework::Parameters& parameters, const datamodel::RunNotes& notes,
                     const datamodel::DataElementRef& code, const rules::OrderCodeMapping& mapping,
                     const std::vector<datamodel::DataElementRef>& targets) {
    if (!code || !notes.StoredFromOutsideAtProgramsEnd(*code)) return false;
    const auto values = rules::MappedValues(mapping, parameters, code);
    for (size_t i = 0; i < targets.size(); ++i) {
        const datamodel::DataElementRef& target = targets[i];
        if (!target || !notes.Holds(*target)) continue;
        // A code that maps nothing maps no value the run holds.
        if (!values) return true;
        const platform::Variant& mapped = i == 0 ? values->first : values->second;
        if (!platform::StrictEquals(target->TransientValue, mapped)) return true;
    }
    return false;
}

// An order code's flags mark a failed read: a communication error, or a command error that is
// no warning.
bool ReadFailed(datamodel::StatusFlagValue flags) {
    const datamodel::StatusFlagValue commandClass = flags & datamodel::sfCmdErrorMask;
    return (flags & datamodel::sfCommErrorMask) != 0 ||
           (commandClass != 0 && commandClass != datamodel::kCmdClassWarning);
}

}  // namespace

device_detect::device_detect()
    : MethodTemplate(MethodDesign{"device_detect", kForm, 4, kStates, 1, false}) {
    if (const auto bar = ReadWriteBar()) {
        bar->Subscribe("ReadRequest", [this](widgets::EventParams& p) { OnBarRequest(p, false); });
        bar->Subscribe("WriteRequest", [this](widgets::EventParams& p) { OnBarRequest(p, true); });
    }
    Item("lblOption1")->Subscribe("Click", [this] { lblOption1_Click(); });
    Item("lblOption2")->Subscribe("Click", [this] { lblOption2_Click(); });
    Item("lblOption3")->Subscribe("Click", [this] { lblOption3_Click(); });
    // The answers of the questions are the user's: they stay after a Cancel and mark the set
    // as a typed value does.
    Notes().NeverNote(kQuestionPrefix);
    // A save or a document during the run holds what its Cancel leaves: the old code's mapping
    // in a terminal whose function the code given back cannot hold (MapWhatTheCodeCannotHold),
    // with a read on the line cut off first, as the program's end cuts it off.
    Notes().SetAfterGiveBack([this](const framework::DTMContext& context) {
        std::vector<std::pair<datamodel::DataElementRef, platform::Variant>> stored;
        const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
        if (!parameters) return stored;
        const auto code = datamodel::AsDataElement(parameters->Find(kOrderCode));
        for (const rules::OrderCodeMapping& mapping : rules::OrderCodeMappings()) {
            const std::vector<datamodel::DataElementRef> targets = TargetsOf(*parameters, mapping);
            if (!CancelMaps(*parameters, Notes(), targets,
                            &datamodel::RunNotes::StoredFromOutsideAtProgramsEnd)) {
                continue;
            }
            const auto values = rules::MappedValues(mapping, *parameters, code);
            if (!values) continue;
            if (targets[0]) stored.emplace_back(targets[0], values->first);
            if (targets.size() > 1 && targets[1]) stored.emplace_back(targets[1], values->second);
        }
        return stored;
    });
}

std::shared_ptr<framework::ctlReadWrite> device_detect::ReadWriteBar() const {
    return std::dynamic_pointer_cast<framework::ctlReadWrite>(Find("ctlReadWrite1"));
}

// --- Set-up and release --------------------------------------------------------------------------

void device_detect::InitControls() {
    const auto context = RequireContext();
    if (const auto bar = ReadWriteBar()) {
        bar->Init(context);
        const auto state = dtm::DTMStateOf(*context);
        bar->SetAutoConnect(state && state->DTMOptions && state->DTMOptions->AutoConnect());
    }
    LoadPictureInto(*this, "DeviceImage", "\\Resources\\DTM_device.gif");
    MethodTemplate::InitControls();
    m_bReading = false;
    ShowProgress(false);
}

void device_detect::InitLanguageDependedControls(int32_t LanguageId) {
    MethodTemplate::InitLanguageDependedControls(LanguageId);
    if (const auto bar = ReadWriteBar()) bar->SetLanguage(LanguageId);
    LoadPictureInto(*this, "ElectronicImage",
                    datamodel::PrimaryLangId(LanguageId) == 7 ? "\\Resources\\Electronics_ger.gif"
                                                              : "\\Resources\\Electronics_eng.gif");
}

bool device_detect::ExitControls() {
    if (const auto bar = ReadWriteBar()) bar->Release();
    m_bReading = false;
    return MethodTemplate::ExitControls();
}

void device_detect::SetControlsEnabled(bool bEnabled) {
    MethodTemplate::SetControlsEnabled(bEnabled);
    if (const auto bar = ReadWriteBar()) bar->SetEnabled(bEnabled);
}

void device_detect::AfterDataSetLock() {
    MethodTemplate::AfterDataSetLock();
    // While the pages are locked no step button can be pressed.
    if (RequireContext()->GUIManager()->LockState()) SetWizardButtons(false, false, false);
}

void device_detect::IPrivateGUI_LockStateChanged(bool bLockState) {
    MethodTemplate::IPrivateGUI_LockStateChanged(bLockState);
    // The start state's buttons come back; a running wizard keeps its own (a read in progress
    // keeps all three off).
    if (!bLockState && IDDMethod_MethodState() == 0) SetWizardButtons(false, true, false);
}

void device_detect::ArrangeAlternativeRows() {
    std::shared_ptr<framework::ctlParameter> first;
    for (int n = 1; n <= 8; ++n) {
        const std::string tag = kQuestionPrefix + std::to_string(n);
        for (const widgets::ControlPtr& control : Controls()) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
            if (!row || row->ParameterTag() != tag) continue;
            if (!first) {
                first = row;
            } else {
                row->SetTop(first->Top());
            }
            break;
        }
    }
}

// --- Read/write bar -----------------------------------------------------------------------------

bool device_detect::IPrivateGUIReadWriteSaveLoad_ReadParameter() {
    const auto bar = ReadWriteBar();
    return bar && bar->ReadParameter();
}

bool device_detect::IPrivateGUIReadWriteSaveLoad_WriteParameter() {
    const auto bar = ReadWriteBar();
    return bar && bar->WriteParameter();
}

void device_detect::OnBarRequest(widgets::EventParams& params, bool bWrite) {
    if (params.empty()) return;
    const auto request = params[0].As<framework::DataExchangeRequest>();
    const auto site = ParamSite();
    if (!request || !site) return;
    datamodel::CollectTransferParameters(*request, bWrite, Controls(), *RequireContext(), *site);
}

// --- Look ----------------------------------------------------------------------------------------

void device_detect::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    if (const auto headline = Find("ctlHeadline1")) {
        headline->Move(0, headline->Top(), Width(), PixelsToTwips(21));
    }
    const auto background = Find("ShapeBackground");
    if (!background) return;
    const int width = std::max(Width() - PixelsToTwips(16), 6400);
    const int height = std::max(Height() - PixelsToTwips(37), 0);
    background->Move(PixelsToTwips(8), PixelsToTwips(29), width, height);
    for (int i = 0; i < 2; ++i) {
        if (const auto shape = Find("Shape", i)) {
            shape->Move(background->Left(), shape->Top(), background->Width(), shape->Height());
        }
    }
}

// --- Elements ------------------------------------------------------------------------------------

std::string device_detect::OrderCode() const {
    return rules::OrderCodeText(datamodel::AsDataElement(Element(kOrderCode))->TransientValue);
}

void device_detect::SetOrderCode(const std::string& code) {
    const auto element = Element(kOrderCode);
    datamodel::AsDataElement(element)->StoreValue(nullptr, platform::Variant(code));
    RequireContext()->Parameters()->DataChanged(element, "");
}

void device_detect::MapCNumberToHardware() {
    framework::DTMContext& context = *RequireContext();
    const auto element = datamodel::AsDataElement(Element(kOrderCode));
    for (const rules::OrderCodeMapping& mapping : rules::OrderCodeMappings()) {
        mapping.Map(context, element);
    }
}

void device_detect::MapWhatTheCodeCannotHold() {
    framework::DTMContext& context = *RequireContext();
    const auto code = datamodel::AsDataElement(Element(kOrderCode));
    std::vector<datamodel::DataElementRef> stored;
    std::vector<datamodel::DataElementRef> matched{code};
    for (const rules::OrderCodeMapping& mapping : rules::OrderCodeMappings()) {
        const std::vector<datamodel::DataElementRef> targets =
            TargetsOf(*context.Parameters(), mapping);
        matched.insert(matched.end(), targets.begin(), targets.end());
        if (!CancelMaps(*context.Parameters(), Notes(), targets)) continue;
        datamodel::StoreFinal(context, [&] { mapping.Map(context, code); });
        stored.insert(stored.end(), targets.begin(), targets.end());
    }
    datamodel::MatchDeviceAfterFinalStores(context, stored, matched);
}

void device_detect::GiveBackWhatTheKeptCodeDoesNotMap() {
    framework::DTMContext& context = *RequireContext();
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    const auto code = datamodel::AsDataElement(Element(kOrderCode));
    std::vector<datamodel::DataElementRef> back;
    std::vector<datamodel::DataElementRef> listsAlone;
    for (const rules::OrderCodeMapping& mapping : rules::OrderCodeMappings()) {
        const std::vector<datamodel::DataElementRef> targets = TargetsOf(*parameters, mapping);
        // A slot the converter answered beside the run (module and function, as the program's
        // end leaves them) keeps what it answered; where its module's code names no list, the
        // function's list is the one of before, as the same store leaves it without the run,
        // not the one the run's mapping selected.
        if (AnsweredBesideTheRun(Notes(), targets,
                                 &datamodel::RunNotes::StoredFromOutsideAtProgramsEnd)) {
            for (const datamodel::DataElementRef& target : targets) {
                if (target) listsAlone.push_back(target);
            }
        }
        if (!FinishGivesBack(*parameters, Notes(), code, mapping, targets)) continue;
        for (const datamodel::DataElementRef& target : targets) {
            if (target && Notes().Holds(*target)) back.push_back(target);
        }
    }
    Notes().GiveBackOnly(context, back, true, listsAlone);
}

void device_detect::ShowQuestion(int Question) {
    framework::Parameters& parameters = *RequireContext()->Parameters();
    for (int n = 1; n <= 8; ++n) {
        const auto element = Element(kQuestionPrefix + std::to_string(n));
        datamodel::AsDataElement(element)->SetValidity(false);
        parameters.DataChanged(element, "");
    }
    const auto shown = Element(kQuestionPrefix + std::to_string(Question));
    datamodel::AsDataElement(shown)->SetValidity(true);
    parameters.DataChanged(shown, "");
}

// --- Options -------------------------------------------------------------------------------------

void device_detect::SelectOption(bool TextVisible, bool WarningVisible) {
    Item("txtEnteredCNumber")->SetVisible(TextVisible);
    const auto warning = Item("lblWarning");
    warning->SetForeColor(kRed);
    warning->SetVisible(WarningVisible);
}

int device_detect::SelectedOption() const {
    for (int option = 1; option <= 3; ++option) {
        const auto button = Get<widgets::OptionButton>("lblOption" + std::to_string(option));
        if (button->Value()) return option;
    }
    return 0;
}

void device_detect::txtEnteredCNumber_LostFocus() {
    const auto box = Item("txtEnteredCNumber");
    box->SetText(platform::UCase(box->Text()));
}

// --- States and step buttons ---------------------------------------------------------------------

int device_detect::PanelOfState(int16_t State) const {
    if (State == 1) return 0;
    if (State >= kFirstQuestion && State <= kLastQuestion) return 2;
    if (State == kResult) return 1;
    if (State == kComparison) return 3;
    return -1;  // state 0: only the introduction
}

void device_detect::OnEnterState(int16_t NewState) {
    // The program's end ends the run as Cancel does, which gives back from the first question
    // on.
    Notes().SetEndGivesBack(NewState >= kFirstQuestion);
    if (NewState >= kFirstQuestion && NewState <= kLastQuestion) {
        ShowQuestion(kQuestionOfState[NewState - kFirstQuestion]);
    } else if (NewState == kResult) {
        if (SelectedOption() == 3) {
            SetOrderCode(m_BuiltCNumber);
            MapCNumberToHardware();
        }
    } else if (NewState == kComparison) {
        const std::string code = OrderCode();
        Item("txtNewCNumber")->SetText(code);
        Item("txtOldCNumber")->SetText(m_OldCNumber);
        Item("lblWarningCheckHardware")->SetVisible(code != m_OldCNumber);
    }
}

void device_detect::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    if (Index == sbCancel) {
        Cancel();
        return;
    }
    if (Index != sbNext || m_bReading) return;
    if (state == 1) {
        cmdNext_Click();
    } else if (state >= kFirstQuestion && state <= kLastQuestion) {
        NextQuestion(state);
    } else if (state == kComparison) {
        GiveBackWhatTheKeptCodeDoesNotMap();
        IDDMethod_ChangeState(0);
    } else if (state == 0 || state == kResult) {
        IDDMethod_ChangeState(static_cast<int16_t>(state + 1));
    }
}

void device_detect::cmdNext_Click() {
    m_OldCNumber = OrderCode();
    switch (SelectedOption()) {
        case 1: {
            NewRun();
            if (!StartExchange(0, kDeviceReads, true, true)) return;
            m_bReading = true;
            IDDMethod_ChangeState(kResult);
            SetWizardButtons(false, false, false);
            ShowProgress(true);
            break;
        }
        case 2: {
            // The text box loses the focus to the step bar before Next arrives.
            txtEnteredCNumber_LostFocus();
            const std::string text = Item("txtEnteredCNumber")->Text();
            const auto context = RequireContext();
            const auto refuse = [&context](const char* key) {
                context->MessageBox(
                    platform::CStr(context->Dictionary()->Lookup("keys", key, "text")), 0);
            };
            if (platform::Utf8Characters(text).size() != rules::kOrderCodeLength) {
                refuse("cnumber_must_have_10_char");
                return;
            }
            // An order code is letters and digits; another character would be taken with an
            // input error, mapped, and refused by the next load.
            const bool lettersAndDigits = std::all_of(text.begin(), text.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            });
            if (!lettersAndDigits) {
                refuse("cnumber_allowed_characters");
                return;
            }
            SetOrderCode(text);
            MapCNumberToHardware();
            IDDMethod_ChangeState(kResult);
            break;
        }
        case 3:
            IDDMethod_ChangeState(kFirstQuestion);
            break;
        default:
            break;
    }
}

void device_detect::NextQuestion(int16_t state) {
    const int16_t next = rules::NextCNumberQuestion(*RequireContext(), state, m_BuiltCNumber);
    // Question 3 gives position 9: an answer without a module there would leave the code
    // short of ten characters, and so would any route that completes a shorter code.
    const bool positionOpen = (next == 0 && state == kModuleQuestionA) ||
                              (next == kResult && m_BuiltCNumber.size() != rules::kOrderCodeLength);
    if (positionOpen) {
        const auto context = RequireContext();
        context->MessageBox(platform::CStr(context->Dictionary()->Lookup(
                                "keys", "cnumber_must_have_10_char", "text")),
                            0);
        Cancel();
        return;
    }
    IDDMethod_ChangeState(next);
}

void device_detect::Cancel() {
    const int16_t state = IDDMethod_MethodState();
    NewRun();
    if (m_bReading) {
        // The read stops here, so that no value of it arrives after the old code is back.
        StopExchange(0);
        m_bReading = false;
    }
    ShowProgress(false);
    // What the run stored itself comes back as it was before (the order code and what the
    // read, the mapping and the rules derived from it), also what the user had chosen against
    // what the old code maps (the counter selection, the terminals' hardware); a value stored
    // since from outside the run keeps its value and its mark, unless the code back cannot hold
    // it (a terminal's function written or downloaded for the cancelled code).
    if (state >= kFirstQuestion) {
        Notes().GiveBack(*RequireContext(), true);
        MapWhatTheCodeCannotHold();
    }
    IDDMethod_ChangeState(0);
}

// --- The device read -----------------------------------------------------------------------------

void device_detect::ShowProgress(bool visible) {
    Item("lblDetectionProgress")->SetVisible(visible);
    const auto bar = Get<widgets::ProgressBar>("ProgBar");
    bar->SetVisible(visible);
    bar->SetValue(0);
}

void device_detect::IPrivateProcess_OnProcessProgress(const std::string& InvokeId,
                                                      int32_t /*percent*/,
                                                      const platform::Variant& /*ExtraData*/) {
    if (!m_bReading || !Request(0).OwnsInvokeId(InvokeId)) return;
    const auto bar = Get<widgets::ProgressBar>("ProgBar");
    bar->SetValue(std::min(bar->Value() + kProgressStep, bar->Max()));
}

void device_detect::OnExchangeFinished(int /*index*/, const platform::Variant& ExtraData,
                                       bool current) {
    if (!current || !m_bReading) return;
    m_bReading = false;
    ShowProgress(false);
    const auto record = datamodel::AsDataElement(Element(kOrderCodeRecord));
    if (ExchangeFailed(ExtraData) || ReadFailed(record->StatusFlags())) {
        ShowMessage("error_during_communication");
        Cancel();
        return;
    }
    SetWizardButtons(false, true, true);
}

}  // namespace ui::methods
