/*
 * Runs a nine-step wizard that reads a converter's status and module identification over HART or
 * the service interface and shows both. Next on the first step has cmdNext_Click create temporary
 * identification elements, request them together with the status and blank the old status bytes.
 * The completion reaches OnExchangeFinished, which reveals the bytes that arrived, moves to the
 * first status step, writes the identification text into a label and removes the elements.
 * m_bReading says that a completion is awaited, m_bRunOverGdc which transport it belongs to.
 * Cancel starts a new run, so a late completion is ignored.
 */
#include "ui/methods/diagnosis/diagnosis.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "dtm/trace.h"
#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/component_info.h"
#include "platform/hex.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "ui/methods/ident_structure.h"
#include "ui/methods/ignoring_errors.h"
#include "ui/methods/method_form_rows.h"
#include "widgets/picture.h"
#include "widgets/standard_controls.h"

namespace ui::methods {

namespace {

using widgets::New;

constexpr const char* kReadOver = "ReadOverGDCOrHART";
// These two name the raw status inside the records "CC048/" and "CC048_Over_GDC/" that a read
// requests; ForgetStatusBytes empties the one of its own transport.
constexpr const char* kStatusHart = "CC048/Additional_Status";
constexpr const char* kStatusGdc = "CC048_Over_GDC/Additional_Status";
constexpr const char* kIdentListKey = "diagnosis_lblIdentStructures";
constexpr const char* kLineBreak = "\r\n";

constexpr int32_t kIdentHartBytes = 24;
constexpr int32_t kIdentGdcBytes = 30;
constexpr uint8_t kIdentSub = 29;
constexpr int16_t kIdentCommand = 171;
constexpr int16_t kGdcCommand = 128;

// One table serves both transports: the HART path uses the bare element name, the service
// interface path derives record, header and member names from it and passes Number as the object.
// Row order is also the order of the requests and of the list shown.
constexpr IdentStructureRow kIdentStructures[] = {
    {"UC171_1544", 1544, "Front End:"},
    {"UC171_1545", 1545, "SE Interface:"},
    {"UC171_15232", 15232, "Display/IO1:"},
    {"UC171_32421", 32421, "Key Controller:"},
    {"UC171_32640", 32640, "User Interface (Description Data Set):"},
    {"UC171_32641", 32641, "Power Supply:"},
    {"UC171_23554", 23554, "Current Output A:"},
    {"UC171_23810", 23810, "Current Output B:"},
    {"UC171_24066", 24066, "Current Output C:"},
    {"UC171_4992", 4992, "Modular Carrier/IO2:"},
};

// The status-byte elements and whether the service interface delivers them (it sends
// neither byte 8 nor byte 11).
struct StatusByteRow {
    const char* Element;
    // False makes ForgetStatusBytes and ShowReadStatusBytes skip the row over the service
    // interface, so 14 of the 16 rows take part there and all 16 over HART.
    bool OverGdc;
};
constexpr StatusByteRow kStatusBytes[] = {
    {"Cmd48_Byte00", true},  {"Cmd48_Byte01", true},  {"Cmd48_Byte02", true},
    {"Cmd48_Byte03", true},  {"Cmd48_Byte04", true},  {"Cmd48_Byte05", true},
    {"Cmd48_Byte08", false}, {"Cmd48_Byte11", false}, {"Cmd48_Byte14", true},
    {"Cmd48_Byte15", true},  {"Cmd48_Byte16", true},  {"Cmd48_Byte17", true},
    {"Cmd48_Byte18", true},  {"Cmd48_Byte19", true},  {"Cmd48_Byte20", true},
    {"Cmd48_Byte21", true},
};

// Back, Next, Cancel of states 0 to 8.
constexpr StateButtons kStates[] = {
    {false, true, false}, {false, true, true}, {true, true, true},
    {true, true, true},   {true, true, true},  {true, true, true},
    {true, true, true},   {false, true, true}, {false, true, false}};
// The last step (step 9: the identification list): its Finish sends and decides nothing.
constexpr int16_t kFinish = 8;

constexpr int kWhite = 0xFFFFFF;
// State n belongs to panel picStep(n+1), so this count, the rows of kStates and the panels in
// kForm have to change together.
constexpr int kPanelCount = 9;

// clang-format off
#define DIAG_PANEL(name)                                                                      \
    {New<widgets::PictureBox>, name, -1, "", 360, 1560, 6015, 8895, "",                        \
     {{"BackColor", kWhite}, {"BorderStyle", 0}}}
#define DIAG_LABEL(name, parent, left, top, width, height)                                    \
    {New<widgets::Label>, name, -1, parent, left, top, width, height, "",                      \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
// The index is the place in the ctlParameter control array, not the order on screen: the rows use
// 0 to 16 once each across the panels, so another row needs a number outside that range. The tag
// doubles as the label text.
#define DIAG_BITS(index, panel, tag, top)                                                     \
    {New<framework::ctlParameter>, "ctlParameter", index, panel, 120, top, 5535, 2115, "",     \
     {{"ParameterTag", tag}, {"LabelText", tag}, {"ControlType", 4}, {"LabelWidth", -35},      \
      {"UnitWidth", 0}, {"ValueUpperCase", true}, {"BackColor", 16777215},                     \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}
// These rows share the ctlParameter1 array with the transport choice on picStep1, which holds
// index 2; the two commands take 0 and 1.
#define DIAG_COMMAND(index, tag, top)                                                         \
    {New<framework::ctlParameter>, "ctlParameter1", index, "picStep8", 1920, top, 3255, 375,  \
     "", {{"ParameterTag", tag}, {"LabelText", tag}, {"ControlType", 5}, {"UnitWidth", 0},     \
          {"FontName", "Arial"}, {"FontSize", 9.0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 11775, 11400, ""},
    {New<widgets::Shape>,
     "ShapeBackground",
     -1,
     "",
     120,
     435,
     11535,
     10635,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     435,
     11535,
     1005,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     10560,
     11535,
     510,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 120, 0, 11535, 315, ""},
    {New<widgets::Label>,
     "lblHeader",
     -1,
     "",
     360,
     480,
     11055,
     375,
     "Diagnosis",
     {{"FontName", "Arial"}, {"FontSize", 12.0}, {"FontBold", true}}},
    DIAG_LABEL("lblDesc", "", 360, 900, 11055, 495),
    {New<widgets::Image>, "DeviceImage", -1, "", 6600, 1560, 4935, 3615, ""},
    DIAG_PANEL("picStep1"),
    DIAG_LABEL("lblBeginMsg", "picStep1", 240, 240, 5415, 855),
    {New<framework::ctlParameter>,
     "ctlParameter1",
     2,
     "picStep1",
     240,
     1200,
     4815,
     735,
     "",
     {{"ParameterTag", kReadOver},
      {"LabelText", kReadOver},
      {"ControlType", 3},
      {"UnitWidth", 0},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    DIAG_PANEL("picStep2"),
    DIAG_BITS(1, "picStep2", "DevState", 120),
    DIAG_BITS(3, "picStep2", "Cmd48_Byte08", 2400),
    DIAG_BITS(4, "picStep2", "Cmd48_Byte11", 4500),
    DIAG_PANEL("picStep3"),
    DIAG_BITS(0, "picStep3", "Cmd48_Byte00", 120),
    DIAG_BITS(2, "picStep3", "Cmd48_Byte01", 2220),
    DIAG_BITS(14, "picStep3", "Cmd48_Byte02", 4320),
    DIAG_BITS(15, "picStep3", "Cmd48_Byte03", 6420),
    DIAG_PANEL("picStep4"),
    DIAG_BITS(6, "picStep4", "Cmd48_Byte04", 120),
    DIAG_BITS(11, "picStep4", "Cmd48_Byte05", 2220),
    DIAG_BITS(16, "picStep4", "Cmd48_Byte14", 4320),
    DIAG_BITS(5, "picStep4", "Cmd48_Byte15", 6420),
    DIAG_PANEL("picStep5"),
    DIAG_BITS(13, "picStep5", "Cmd48_Byte16", 120),
    DIAG_BITS(7, "picStep5", "Cmd48_Byte17", 2220),
    DIAG_BITS(8, "picStep5", "Cmd48_Byte18", 4320),
    DIAG_PANEL("picStep6"),
    DIAG_BITS(9, "picStep6", "Cmd48_Byte19", 120),
    DIAG_PANEL("picStep7"),
    DIAG_BITS(10, "picStep7", "Cmd48_Byte20", 120),
    DIAG_BITS(12, "picStep7", "Cmd48_Byte21", 2220),
    DIAG_PANEL("picStep8"),
    DIAG_LABEL("lblResetErrorMessages", "picStep8", 240, 240, 5415, 855),
    DIAG_COMMAND(0, "ERRORRESET/", 1200),
    DIAG_COMMAND(1, "CC038", 1680),
    DIAG_PANEL("picStep9"),
    DIAG_LABEL("lblIdentStructures", "picStep9", 240, 240, 5535, 8415),
    {New<ui::ctlVmProgBar>,
     "ctlVmProgBar",
     -1,
     "",
     120,
     10680,
     11055,
     315,
     "",
     {{"VmColorStyle", 1}, {"MaxValue", 8}}},
    DTM_METHOD_HELP(10440, 10800),
    DTM_METHOD_SITE};

// The trailing slash marks a record: row 1544 gives "UC171_1544/", which keeps it distinct from
// the bare "UC171_1544" that the HART path creates.
std::string RecordName(const IdentStructureRow& row) {
    return std::string(row.Element) + "/";
}

// The member repeats the element name below its record, for example "UC171_1544/UC171_1544".
std::string MemberName(const IdentStructureRow& row) {
    return RecordName(row) + row.Element;
}

}  // namespace

diagnosis::diagnosis()
    : MethodTemplate(
          MethodDesign{"diagnosis", kForm, kPanelCount, kStates, 1, true, 0, 0, kFinish}) {}

// The span refers to the constant table above, so it stays valid for the life of the program.
std::span<const IdentStructureRow> diagnosis::IdentStructures() {
    return kIdentStructures;
}

// --- Look ----------------------------------------------------------------------------------------

void diagnosis::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    MethodTemplate::IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    const bool privateLook = GetUsedStyleGuide(RequireContext().get()) == 1;
    try {
        // A picture that cannot be loaded must not stop the change of colours, so the failure ends
        // here and the wizard goes on without it.
        Get<widgets::Image>("DeviceImage")
            ->SetPicture(widgets::LoadPicture(platform::ComponentPath(
                privateLook ? "\\Resources\\diagnosis.gif" : "\\Resources\\diagnosis2.gif")));
    } catch (const std::exception&) {
        // No picture.
    }
}

// Only the headline, the background and the two white bands follow the window's size; the panels
// and the step bar are not moved here.
void diagnosis::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    const int32_t width = Width();
    const int32_t height = Height();
    if (const auto headline = Find("ctlHeadline1")) {
        headline->Move(0, headline->Top(), width, PixelsToTwips(21));
    }
    const auto background = Find("ShapeBackground");
    if (!background) return;
    // The margins are 8 pixels left, right and below and 29 above, hence 16 = 8 + 8 off the width
    // and 37 = 29 + 8 off the height. In a small window the lower bounds take over: a width of
    // 5000 twips becomes 6400, a negative height becomes 0.
    background->Move(PixelsToTwips(8), PixelsToTwips(29),
                     std::max<int32_t>(width - PixelsToTwips(16), 6400),
                     std::max<int32_t>(height - PixelsToTwips(37), 0));
    // The bands copy the left edge and width the background has just been given, so it has to be
    // moved first. Their own top and height stay.
    for (int index : {0, 1}) {
        if (const auto shape = Find("Shape", index)) {
            shape->Move(background->Left(), shape->Top(), background->Width(), shape->Height());
        }
    }
}

// --- States and step buttons ---------------------------------------------------------------------

void diagnosis::IDDMethod_ChangeState(int16_t NewState) {
    // Over the service interface the run begins at state 2, which then claims the running
    // flag as state 1 does over HART.
    if (NewState == 2 && IDDMethod_MethodState() == 0 && !IDDMethod_SetRunningFlag()) {
        // Reached only when the claim was refused. The tests run left to right, so a move to state
        // 2 from state 1 or 3 never asks for the flag again. The caller is not told:
        // OnExchangeFinished still fills the list, removes the elements and enables Next while the
        // wizard stays on step 1.
        dtm::WriteTrace(TypeName() + "-IDDMethod_ChangeState = 2", "", nullptr);
        IDDMethod_SetMethodState(0);
        return;
    }
    MethodTemplate::IDDMethod_ChangeState(NewState);
}

bool diagnosis::ChosenOverGdc() const {
    const auto element = datamodel::AsDataElement(Element(kReadOver));
    const platform::Variant& value = element->TransientValue;
    // A choice nobody has made yet counts as HART.
    if (value.IsEmpty() || value.IsNull()) return false;
    try {
        // 0 gives HART; 1, or another number that does not convert to 0, gives the service
        // interface.
        return platform::CLng(value) != 0;
    } catch (const std::exception&) {
        // A value that cannot be converted is not 0 either, so it falls on the service interface
        // side.
        return true;
    }
}

void diagnosis::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    switch (Index) {
        case sbBack:
            if (state == 0) return;
            // A run over the service interface never passed state 1, so Back from state 2 skips
            // it: 2 goes to 0 there, but to 1 after a HART read. From state 3 on both step back by
            // one.
            IDDMethod_ChangeState(m_bRunOverGdc && state == 2 ? int16_t{0}
                                                              : static_cast<int16_t>(state - 1));
            break;
        case sbNext:
            if (state == 8) {
                IDDMethod_ChangeState(0);
            } else if (state == 0) {
                // The state stays 0 for as long as the read runs, so the state alone cannot tell a
                // second Next from the first. Without this test it would start another read and
                // recreate the elements the first one is filling.
                if (!m_bReading) cmdNext_Click();
            } else if (state < 8) {
                // States 1 to 7 just page through what the read left; no exchange starts here.
                IDDMethod_ChangeState(static_cast<int16_t>(state + 1));
            }
            break;
        case sbCancel:
            Cancel();
            break;
        default:
            break;
    }
}

void diagnosis::Cancel() {
    // A read still under way is abandoned: its completion is stale from now on.
    NewRun();
    IDDMethod_ChangeState(0);
    // Both sets are removed whatever the transport was, because removing elements that do not
    // exist does no harm.
    RemoveIdentElementsHart();
    RemoveIdentElementsGdc();
    // The abandoned completion returns early in OnExchangeFinished and will not restore the button
    // and the pointer, so that is done here.
    if (m_bReading) {
        m_bReading = false;
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
        SetPointer(kDefaultPointer);
    }
}

// --- The read ------------------------------------------------------------------------------------

void diagnosis::cmdNext_Click() {
    // The choice is taken once, so changing it while the read runs affects neither the items nor
    // the completion.
    const bool overGdc = ChosenOverGdc();
    std::vector<ExchangeItem> items;
    if (overGdc) {
        // The elements have to exist before the exchange names them. This path requests 11 items,
        // ten structures and the status; the HART path requests 12, as "UC000/" is added.
        AddIdentElementGdc();
        for (const IdentStructureRow& row : kIdentStructures) items.push_back({RecordName(row)});
        items.push_back({"CC048_Over_GDC/"});
    } else {
        AddIdentElementHart();
        for (const IdentStructureRow& row : kIdentStructures) items.push_back({row.Element});
        items.push_back({"CC048/"});
        items.push_back({"UC000/"});
    }
    // A new run comes before the start, so that completions of earlier reads arrive as not
    // current.
    NewRun();
    // The identity and status read are shown: they change no value the project keeps.
    Request(0).SetShownOnly(true);
    // When the start is refused, the status bytes and m_bRunOverGdc keep describing the previous
    // read. The new identification elements stay until the next read, Cancel or
    // RemoveTemporaryParameters clears them.
    if (!StartExchange(0, items, true, true)) return;
    // Set only after a successful start, which relies on the completion arriving after
    // StartExchange has returned: one delivered inside that call would find m_bReading false and
    // be dropped. The old status is likewise blanked before new values come in.
    m_bReading = true;
    m_bRunOverGdc = overGdc;
    ForgetStatusBytes(overGdc);
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
}

void diagnosis::OnExchangeFinished(int /*index*/, const platform::Variant& ExtraData,
                                   bool current) {
    // Stale completions must leave the flag alone, since it may by now belong to a newer read.
    if (!current || !m_bReading) return;
    m_bReading = false;
    // A failure does not end the sequence: after the message the wizard still moves on and shows
    // whatever did arrive.
    if (ExchangeFailed(ExtraData)) ShowMessage("error_during_communication");
    ShowReadStatusBytes(m_bRunOverGdc);
    if (!m_bRunOverGdc) {
        IDDMethod_ChangeState(1);
        // The list is built before the elements are removed, because it reads their values;
        // afterwards the text lives in the label alone.
        ShowIdentStructuresHart();
        RemoveIdentElementsHart();
    } else {
        IDDMethod_ChangeState(2);
        ShowIdentStructuresGdc();
        RemoveIdentElementsGdc();
    }
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
    SetPointer(kDefaultPointer);
}

// --- Status bytes --------------------------------------------------------------------------------

void diagnosis::ForgetStatusBytes(bool overGdc) {
    framework::Parameters& p = *RequireContext()->Parameters();
    // The raw status goes along with the bytes split from it; otherwise the old value would remain
    // in the source after its parts were emptied.
    if (const auto source = datamodel::AsDataElement(p.Find(overGdc ? kStatusGdc : kStatusHart))) {
        source->StoreValue(nullptr, platform::Variant());
    }
    for (const StatusByteRow& row : kStatusBytes) {
        // Bytes 8 and 11 keep what an earlier HART read left. They sit on step 2, which a service
        // interface run does not visit.
        if (overGdc && !row.OverGdc) continue;
        const auto element = datamodel::AsDataElement(p.Find(row.Element));
        if (!element) continue;
        element->StoreValue(nullptr, platform::Variant());
        element->SetValidity(false);
        // Announced last, so that whoever reacts finds both the empty value and the cleared
        // validity.
        p.DataChanged(element, "");
    }
}

void diagnosis::ShowReadStatusBytes(bool overGdc) {
    framework::Parameters& p = *RequireContext()->Parameters();
    for (const StatusByteRow& row : kStatusBytes) {
        if (overGdc && !row.OverGdc) continue;
        const auto element = datamodel::AsDataElement(p.Find(row.Element));
        // An empty value means this read did not deliver the byte, so it stays hidden. That holds
        // only because ForgetStatusBytes emptied the same rows at the start: if just bytes 0 to 5
        // arrive, just those six appear.
        if (!element || element->TransientValue.IsEmpty()) continue;
        element->SetValidity(true);
        p.DataChanged(element, "");
    }
}

// --- Identification elements ---------------------------------------------------------------------

void diagnosis::AddIdentElementHart() {
    // Leftovers of a start that never completed, of either transport, go first.
    RemoveIdentElementsHart();
    RemoveIdentElementsGdc();
    framework::Parameters& p = *RequireContext()->Parameters();
    for (const IdentStructureRow& row : kIdentStructures) {
        const auto element =
            datamodel::CreateDataElement(p, row.Element, platform::Variant(int16_t{0}),
                                         datamodel::dvtByteArray, kIdentHartBytes);
        // Marks the element as belonging to this read; the upload mode and the read-only flag
        // below fit a value that is fetched and shown but not edited.
        element->Temporary = true;
        element->ElementMode = datamodel::emUpload;
        element->HARTParamReadCommand = kIdentCommand;
        element->ReadResponsePosition = 0;
        element->ReadIndexRequestPosition = 0;
        element->SetStatusFlags(datamodel::sfReadOnly);
    }
}

void diagnosis::AddIdentElementGdc() {
    // The previous read may have used the other transport, so both sets are cleared before new
    // elements take the same names.
    RemoveIdentElementsHart();
    RemoveIdentElementsGdc();
    framework::Parameters& p = *RequireContext()->Parameters();
    for (const IdentStructureRow& row : kIdentStructures) {
        const std::string record = RecordName(row);
        // This has to come first, as the record and its header are looked up right below. Row 1544
        // gives the record "UC171_1544/" for object 1544, sub-number 29, and the header
        // "UC171_1544/header".
        datamodel::CreateGdcRecord(p, record, true, row.Number, kIdentSub, 0);
        const auto recordElement = datamodel::AsDataElement(p.Item(record));
        recordElement->Temporary = true;
        recordElement->ElementMode = datamodel::emUpload;
        recordElement->HARTParamReadCommand = kGdcCommand;
        recordElement->HARTParamWriteCommand = kGdcCommand;
        const auto header = datamodel::AsDataElement(p.Item(record + "header"));
        header->Temporary = true;
        // The header takes its initial value as its current one at once, whereas the member below
        // starts from an empty value and waits for the device.
        header->StoreValue(nullptr, header->InitialValue);
        const auto member = datamodel::CreateDataElement(p, MemberName(row), platform::Variant(),
                                                         datamodel::dvtByteArray, kIdentGdcBytes);
        member->Temporary = true;
        member->HARTParamReadCommand = kGdcCommand;
        // The member's bytes start at position 5 of the response, while the HART elements are read
        // from position 0.
        member->ReadResponsePosition = 5;
        member->SetStatusFlags(datamodel::sfReadOnly);
    }
}

void diagnosis::RemoveIdentElementsHart() {
    // Without a context there are no parameters to clean, so removal ends quietly here, where the
    // methods that create elements require one.
    const auto context = GetDTMContext();
    if (!context) return;
    framework::Parameters& p = *context->Parameters();
    for (const IdentStructureRow& row : kIdentStructures) {
        // Each removal is guarded on its own, so one missing element does not keep the others from
        // being removed.
        IgnoringErrors([&] { p.Remove(row.Element); });
    }
}

void diagnosis::RemoveIdentElementsGdc() {
    const auto context = GetDTMContext();
    if (!context) return;
    framework::Parameters& p = *context->Parameters();
    for (const IdentStructureRow& row : kIdentStructures) {
        const std::string record = RecordName(row);
        // The member and the header go before the record that contains them, each with its own
        // guard, so a half-built set is cleared as well.
        IgnoringErrors([&] { p.Remove(MemberName(row)); });
        IgnoringErrors([&] { p.Remove(record + "header"); });
        IgnoringErrors([&] { p.Remove(record); });
    }
}

void diagnosis::RemoveTemporaryParameters() {
    // Removes both sets, because leftovers can stem from a start that failed before m_bRunOverGdc
    // was updated.
    RemoveIdentElementsHart();
    RemoveIdentElementsGdc();
}

// --- Identification list -------------------------------------------------------------------------

void diagnosis::ShowIdentStructures(bool overGdc) {
    const auto context = RequireContext();
    const platform::Variant heading = context->Dictionary()->Lookup("keys", kIdentListKey, "text");
    // A missing dictionary text yields an empty heading, not an error; the list itself is still
    // built.
    std::string text =
        heading.IsEmpty() || heading.IsNull() ? std::string() : platform::CStr(heading);
    text += kLineBreak;
    text += kLineBreak;
    framework::Parameters& p = *context->Parameters();
    for (const IdentStructureRow& row : kIdentStructures) {
        const auto element =
            datamodel::AsDataElement(p.Find(overGdc ? MemberName(row) : std::string(row.Element)));
        // Structures the device did not deliver are left out together with their title, so a read
        // that brought none leaves just the heading and two line breaks.
        if (!element || element->TransientValue.IsEmpty()) continue;
        clsIdentStructure structure;
        structure.Init(platform::BytesToHexString(element->TransientValue));
        text += row.Title;
        text += kLineBreak;
        // Both decoders work on the same hex text but expect different layouts, so the choice must
        // match the transport that filled the element: 24 bytes over HART, 30 over the service
        // interface.
        text += overGdc ? structure.Get_IdentStructureFromGDCCmd()
                        : structure.Get_IdentStructureFromHARTCmd();
        text += kLineBreak;
    }
    // Replaces the whole caption, so nothing of an earlier read's list remains.
    Item("lblIdentStructures")->SetCaption(text);
}

std::string diagnosis::IdentStructuresText() const {
    // The label is the one place that keeps the list after the read, as the elements it came from
    // are already gone.
    return Item("lblIdentStructures")->Caption();
}

}  // namespace ui::methods
