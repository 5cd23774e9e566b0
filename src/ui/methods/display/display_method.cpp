#include "ui/methods/display/display_method.h"

#include <exception>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "datamodel/text_services.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "ui/frame/language_names.h"
#include "ui/methods/ignoring_errors.h"
#include "ui/methods/method_form_rows.h"
#include "ui/methods/record_status.h"
#include "ui/methods/temporary_records.h"

namespace ui::methods {

namespace {

using widgets::New;

constexpr const char* kIndexRecord = "p14336_32_auswahlindex_sprache/";
constexpr const char* kIndex = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
constexpr const char* kCodesRecord = "p14510_32_language_codes/";
constexpr const char* kCodes = "p14510_32_language_codes/p14510_32_language_codes";
constexpr const char* kCodesInitial = "endefressvptnlit";
constexpr int32_t kCodesLength = 16;

// Back, Next, Cancel of states 0 (introduction), 1 (choice) and 2 (done).
constexpr StateButtons kStates[] = {
    {false, true, false}, {false, true, true}, {false, true, false}};
// The last step (step 3: the language is written): its Finish sends and decides nothing.
constexpr int16_t kFinish = 2;
// The language's write, once sent, is owed: the page is not released, and the program's end
// is not carried out, until it has been answered.
constexpr uint32_t kOwed = 1u << 1;

constexpr int kWhite = 0xFFFFFF;

const widgets::FormRow kForm[] = {{nullptr, "", -1, "", 0, 0, 6990, 5430, ""},
                                  DTM_METHOD_SHAPES(120, 120, 6735, 4575, 3825),
                                  DTM_METHOD_PANEL("picStep1", 240, 240, kWhite),
                                  DTM_METHOD_LABEL("lblStartLngSetting", "picStep1", 1815),
                                  DTM_METHOD_PANEL("picStep2", 360, 360, kWhite),
                                  DTM_METHOD_LABEL("lblLngSetting", "picStep2", 1335),
                                  {New<framework::ctlParameter>,
                                   "ctlParameter",
                                   0,
                                   "picStep2",
                                   240,
                                   1800,
                                   4815,
                                   315,
                                   "",
                                   {{"ParameterTag", kIndex},
                                    {"LabelText", "LANGUAGE"},
                                    {"ControlType", 3},
                                    {"LabelWidth", -50},
                                    {"UnitWidth", 0},
                                    {"ValueUpperCase", true},
                                    {"ValueFormat", "0.0##"},
                                    {"BackColor", kWhite},
                                    {"FontName", "Arial"},
                                    {"FontSize", 9.0}}},
                                  DTM_METHOD_PANEL("picStep3", 480, 480, kWhite),
                                  DTM_METHOD_LABEL("lblStopLanguageSetting", "picStep3", 1815),
                                  {New<ui::ctlVmProgBar>,
                                   "ctlVmProgBar",
                                   -1,
                                   "",
                                   120,
                                   4080,
                                   6615,
                                   315,
                                   "",
                                   {{"VmColorStyle", 1}, {"MaxValue", 2}}},
                                  DTM_METHOD_HELP(2280, 4800),
                                  DTM_METHOD_SITE};

// The code record is read only (uploaded, never downloaded); its value member is made below.
const TemporaryRecord kCodeRecord[] = {{kCodesRecord, 14510, 33, true, {}}};

}  // namespace

Display_Method::Display_Method()
    : PrintedMethod(MethodDesign{"Display_Method", kForm, 3, kStates, 2, true, kOwed, 0, kFinish}) {
}

bool Display_Method::HoldsProgramEnd() const {
    return IDDMethod_MethodState() == 1 && Request(WriteRequest).IsRunning();
}

// --- Set-up and temporary elements -------------------------------------------------------------

void Display_Method::InitControls() {
    // The code record is created by Next on step 1, not at set-up.
    m_bSettingUp = true;
    try {
        MethodTemplate::InitControls();
    } catch (...) {
        m_bSettingUp = false;
        throw;
    }
    m_bSettingUp = false;
    // The read stores as a page's read does: what it gives the index is final, not the run's
    // to give back (Cancel gives back only a choice made in the row), and a failed read puts
    // back what it stored.
    Request(ReadRequest).SetStoreNotes(m_BeforeRead.Notes());
    // The program's end or a forced release cuts the read off: it is undone as a failed one.
    m_BeforeRead.Notes()->SetCutOff([this] {
        StopExchange(ReadRequest);
        PutBackRead();
    });
}

void Display_Method::PutBackRead() {
    if (const auto context = GetDTMContext()) {
        IgnoringErrors([&] { m_BeforeRead.PutBack(*context); });
    }
    m_BeforeRead.Clear();
}

void Display_Method::AddTemporaryParameters() {
    if (m_bSettingUp) return;
    RemoveTemporaryParameters();
    const auto context = RequireContext();
    framework::Parameters& p = *context->Parameters();
    AddTemporaryRecords(*context, kCodeRecord);
    // The value list is built only from what the device delivers: the initial value is not
    // copied into the transient value.
    const auto codes = datamodel::CreateDataElement(p, kCodes, platform::Variant(kCodesInitial),
                                                    datamodel::dvtString, kCodesLength);
    codes->Temporary = true;
    datamodel::SetCmd128Access(*codes, 5);
    codes->ElementMode &= ~datamodel::emMarksDataSetChanged;
    codes->SetControlType(datamodel::pctEdit);
    codes->SetRange(0, platform::Variant(), platform::Variant());
    codes->bPackedCoding = false;
    datamodel::LoadElementTextsByKey(*context, *codes);
}

void Display_Method::RemoveTemporaryParameters() {
    const auto context = GetDTMContext();
    if (!context) return;
    IgnoringErrors([&] { context->Parameters()->Remove(kCodes); });
    RemoveTemporaryRecords(*context, kCodeRecord);
}

// --- Step buttons --------------------------------------------------------------------------------

void Display_Method::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    if (Index == sbNext) {
        if (state == 0) {
            NewRun();
            AddTemporaryParameters();
            ReadDisplayLanguages();
        } else if (state == 1) {
            WriteDisplayLanguage();
        } else if (state == 2) {
            IDDMethod_ChangeState(0);
        }
    } else if (Index == sbCancel && state == 1) {
        Cancel();
    }
}

void Display_Method::OnEnterState(int16_t NewState) {
    // The program's end ends the choice's step as Cancel does, which gives the run's stores
    // back, and the last step as Finish does.
    Notes().SetEndGivesBack(NewState == 1);
}

void Display_Method::Cancel() {
    // A write still under way completes into a stale run.
    NewRun();
    Notes().GiveBack(*RequireContext(), true);
    IDDMethod_ChangeState(0);
    RemoveTemporaryParameters();
    SetPointer(kDefaultPointer);
    WaitForOwedExchanges();
}

void Display_Method::ReadDisplayLanguages() {
    const auto context = RequireContext();
    const framework::DataElementPtr index[] = {Element(kIndexRecord)};
    m_BeforeRead.Take(context->Parameters(), index);
    if (!StartExchange(ReadRequest, {{kIndexRecord, false}, {kCodesRecord, false}}, true, true)) {
        m_BeforeRead.Clear();
        RemoveTemporaryParameters();
        return;
    }
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
}

void Display_Method::WriteDisplayLanguage() {
    // The index is written only by a user whose level reaches its required level.
    const auto index = datamodel::AsDataElement(Element(kIndex));
    if (RequireContext()->UserAccess()->UserLevel() < index->RequiredUserLevel) {
        ShowMessage("user_level_too_low");
        return;
    }
    if (!StartExchange(WriteRequest, {{kIndexRecord, true}}, true, true)) return;
    if (const auto bar = ProgBar()) {
        bar->SetCmdNextEnabled(false);
        bar->SetCmdBackEnabled(false);
    }
    SetPointer(kHourglass);
}

// --- Completions ---------------------------------------------------------------------------------

void Display_Method::OnExchangeFinished(int index, const platform::Variant& ExtraData,
                                        bool current) {
    if (!current) return;
    if (index == ReadRequest) {
        if (IDDMethod_MethodState() != 0) {
            m_BeforeRead.Clear();
            return;
        }
        bool failed = ExchangeFailed(ExtraData);
        for (const char* record : {kIndexRecord, kCodesRecord}) {
            failed = failed || RecordFailed(*datamodel::AsDataElement(Element(record)));
        }
        if (failed) {
            PutBackRead();
            ShowMessage("error_during_communication");
            RemoveTemporaryParameters();
            GiveStateButtonsBack();
            return;
        }
        m_BeforeRead.Clear();
        IDDMethod_ChangeState(1);
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
        SetPointer(kDefaultPointer);
        ShowDeviceLanguages();
        return;
    }
    if (index == WriteRequest) {
        if (IDDMethod_MethodState() != 1) return;
        if (ExchangeFailed(ExtraData)) {
            // Without an answer the converter may have taken the language all the same.
            if (AnswerLost(ExtraData)) NoteLeftOnDevice(LanguageUnansweredText());
            // A write the gate refused sent nothing: its own message names why.
            ShowExchangeFailure("error_during_communication", ExtraData);
            GiveStateButtonsBack();
            return;
        }
        IDDMethod_ChangeState(static_cast<int16_t>(IDDMethod_MethodState() + 1));
        RemoveTemporaryParameters();
        SetPointer(kDefaultPointer);
    }
}

std::string Display_Method::LanguageUnansweredText() const {
    const auto context = RequireContext();
    const auto index = datamodel::AsDataElement(Element(kIndex));
    return MessageText("language_write_unanswered",
                       {index->GetDisplayValue(index->TransientValue, *context)});
}

void Display_Method::ShowDeviceLanguages() {
    const auto context = RequireContext();
    const auto index = datamodel::AsDataElement(Element(kIndex));
    const auto codes = datamodel::AsDataElement(Element(kCodes));
    const std::string text =
        codes->TransientValue.IsString() ? codes->TransientValue.StringRef() : std::string();
    if (text.empty()) return;
    const platform::Variant names = clsISO639().LanguageNamesFromISO639(text);
    // The converter's languages are the project's choices from now on, kept in its file: other
    // languages than the data set held change what the file keeps.
    const std::string before = index->HoldsDeviceValueList() ? index->ValueList() : std::string();
    index->SetDeviceValueList(*context, names.IsString() ? names.StringRef() : std::string());
    const std::string after = index->HoldsDeviceValueList() ? index->ValueList() : std::string();
    if (after != before) datamodel::MarkLeftUnsent(*context);
    context->Parameters()->DataChanged(Element(kIndex), "");
}

}  // namespace ui::methods
