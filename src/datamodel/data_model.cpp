#include "datamodel/data_model.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "datamodel/change_dispatch.h"
#include "datamodel/change_element_unit.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_response.h"
#include "datamodel/run_end_view.h"
#include "datamodel/run_notes.h"
#include "datamodel/text_services.h"
#include "datamodel/value_form.h"
#include "dtm/common_services.h"
#include "dtm/dtm_state.h"
#include "dtm/trace.h"
#include "framework/communication_manager.h"
#include "framework/language_dictionary.h"
#include "framework/online_process_manager.h"
#include "framework/store_notes.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace datamodel {

using platform::Variant;

namespace {

constexpr int32_t kFirstUnitCode = 1;
constexpr int32_t kLastUnitCode = 255;

}  // namespace

double DateFromReleaseText(std::string_view text) {
    return platform::ParseDateText(text).value_or(0.0);
}

clsDataModel::clsDataModel(CatalogueBuilders builders, std::shared_ptr<IDeviceRules> rules)
    : m_Builders(std::move(builders)) {
    SetDeviceRules(std::move(rules));
}

framework::HartUnits& clsDataModel::HartUnits() {
    if (!m_HartUnits) {
        platform::RaiseError(platform::vbErrObjectNotSet, "The data model has no unit table yet",
                             "clsDataModel");
    }
    return *m_HartUnits;
}

// --- Identity ----------------------------------------------------------------------------------

std::string clsDataModel::IPrivateDataModel_DTMName() const {
    return platform::App().Title;
}

std::string clsDataModel::IPrivateDataModel_DTMVendor() const {
    return platform::App().CompanyName;
}

std::string clsDataModel::IPrivateDataModel_DTMVersion() const {
    const platform::ComponentInfo& app = platform::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." +
           std::to_string(app.Revision);
}

double clsDataModel::IPrivateDataModel_DTMDate() const {
    return DateFromReleaseText(platform::App().ReleaseDate);
}

std::string clsDataModel::IPrivateDataModel_DTMDescriptor() const {
    return platform::App().FileDescription;
}

// --- Creation and language ---------------------------------------------------------------------

void clsDataModel::IPrivateDataModel_CreateModel(framework::DTMContext& context) {
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_CreateModel", "Begin", &context);
    framework::LanguageDictionary& dictionary = *context.Dictionary();
    if (!dictionary.Document()) dictionary.Load(context, kDictionaryName);

    // A second creation starts with a new table: units added to the old one are gone.
    m_HartUnits = std::make_shared<framework::HartUnits>();
    dtm::HartUnitsHook(*m_HartUnits);

    // Values remembered of the elements of an earlier build mean nothing for the new ones.
    m_AnnouncedValues.Clear();
    BuildDataModel(context, m_Builders);
    context.Parameters()->SetDataSetState(0);

    framework::CommunicationManager& communication = *context.CommunicationManager();
    communication.SetConfigValueA(1);
    communication.SetConfigValueB(2);
    communication.SetRetryCount(3);
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_CreateModel", "End", &context);
}

void clsDataModel::IPrivateDataModel_SetLanguage(framework::DTMContext& context,
                                                 int32_t LanguageId) {
    const int32_t lang = MakeLcid(PrimaryLangId(LanguageId), 0, 0);
    if (m_LanguageId != 0 && m_LanguageId == lang) return;

    dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", "Begin", &context);
    try {
        framework::LanguageDictionary& dictionary = *context.Dictionary();
        if (!dictionary.SelectLanguage(lang, false)) {
            // A dictionary without the language is no error: the texts then come from the
            // language it has selected.
            if (dictionary.Load(context, kDictionaryName)) dictionary.SelectLanguage(lang, false);
        }
        LoadUnitTexts(context);
        LoadAllElementTexts(context);
        m_LanguageId = lang;
    } catch (const std::exception& error) {
        // The dictionary and part of the texts may have switched already, so no language is
        // known to be complete: every next call, for any language, does the whole work again.
        m_LanguageId = 0;
        dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", error.what(), &context);
        context.ErrorMessage("Error setting LanguageId " + std::to_string(lang));
    }
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", "End", &context);
}

void clsDataModel::LoadUnitTexts(framework::DTMContext& context) {
    if (!m_HartUnits) return;  // no model yet: there are no unit texts to load
    const framework::LanguageDictionary& dictionary = *context.Dictionary();
    const platform::XmlNode units = dictionary.Section("units");
    for (int32_t code = kFirstUnitCode; code <= kLastUnitCode; ++code) {
        try {
            const std::string key = m_HartUnits->UnitKey(code);
            if (key.empty()) continue;
            const platform::Variant text = dictionary.Lookup(units, key, "text");
            if (text.IsString()) m_HartUnits->SetUnitText(code, text.StringRef());
        } catch (const std::exception&) {
            // This code keeps its text; the others are still loaded.
        }
    }
}

// --- Change notices ---------------------------------------------------------------------------

namespace {

// The run-time error of a rule cascade that never settles ("Out of stack space").
constexpr int kErrCascadeTooDeep = 28;
constexpr const char* kDataStatus = "DataStatus";

// Raises the nesting count for the life of a scope and lowers it again on every exit.
class DepthLevel {
  public:
    explicit DepthLevel(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
    ~DepthLevel() { --m_Depth; }
    DepthLevel(const DepthLevel&) = delete;
    DepthLevel& operator=(const DepthLevel&) = delete;

  private:
    int32_t& m_Depth;
};

std::string CascadeErrorText(const std::string& name) {
    return "Change notices nested deeper than " + std::to_string(kMaxDataChangedDepth) +
           " levels (at \"" + name + "\"): the device rules do not settle";
}

// A value the converter reported, stored by a read (a page's read, a wizard's or a method's
// read, an upload), that the project keeps: its change marks the data set changed as a typed
// one does, though the container does not track it, so that the rules still tell it from the
// user's edit. An upload that fails half-way so leaves what it stored marked; a successful
// upload or download sets "DataStatus" at its end. A value stored while tracking is switched
// off (a load, a whole-set change) marks nothing.
bool ReadValueChangesDataSet(const framework::Parameters& parameters,
                             const DataElementRef& element) {
    return parameters.DeviceUpdate() && parameters.TrackChangesSwitch() && element &&
           element->KeepsReadValue();
}

// The notes the store under way into the element is made for (nullptr: none).
const framework::StoreNotes* StoringNow(const framework::IPrivateDataElement& element) {
    const framework::InstanceNotes* runs = element.IPrivateDataElement_InstanceNotes();
    return runs ? runs->StoringNow().get() : nullptr;
}

// The store under way is made for a run that weighs the element at its end (the run's own
// value, an entry on its form), and not by that run's give-back.
bool StoredAsRunsOwn(const framework::IPrivateDataElement& element) {
    const framework::StoreNotes* now = StoringNow(element);
    return now && !now->GivingBack() && now->WeighsLater(element);
}

}  // namespace

IDeviceRules& DeviceRulesOf(const framework::DTMContext& context) {
    static NoDeviceRules none;
    const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel());
    return model ? model->DeviceRules() : none;
}

bool ConfigurationRefuses(const framework::DTMContext& context, const clsDataElement& element,
                          const Variant& value) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    return parameters && DeviceRulesOf(context).ConfigurationRefuses(*parameters, element, value);
}

DataElementRef UserUnitFactorOf(const framework::DTMContext& context, int32_t code) {
    const std::string factor = DeviceRulesOf(context).UserUnitFactor(code);
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (factor.empty() || !parameters) return nullptr;
    return AsDataElement(parameters->Find(factor));
}

void ChangeInitialValue(framework::DTMContext& context, const DataElementRef& element,
                        platform::Variant value) {
    if (!element) platform::RaiseError(platform::vbErrObjectNotSet);
    if (const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel())) {
        model->KeepUnchangedReference(element);
    }
    element->InitialValue = std::move(value);
}

void clsDataModel::SetDeviceRules(std::shared_ptr<IDeviceRules> rules) {
    m_DeviceRules = rules ? std::move(rules) : std::make_shared<NoDeviceRules>();
}

void clsDataModel::TakeUnchangedReference(const framework::Parameters& Parameters) {
    m_NotedStateChangeUnsaved = false;
    const std::shared_ptr<framework::DTMContext> context = Parameters.Context();
    if (!context) {
        m_AnnouncedValues.TakeReference(Parameters);
        return;
    }
    std::vector<DataElementRef> laid;
    {
        const RunEndView end(*context);
        m_AnnouncedValues.TakeReference(Parameters);
        laid = end.Laid();
    }
    WeighAgainstFileAtSettling(laid);
}

void clsDataModel::WeighAgainstFileAtSettling(std::span<const DataElementRef> laid) {
    for (const DataElementRef& element : laid) {
        // Only a value the project keeps marks the set, as a read's own store does.
        if (!element || !element->KeepsValue() || framework::WeighedAtRunEnd(*element)) continue;
        if (m_AnnouncedValues.Differs(element)) m_AnnouncedValues.HoldForExchange(element);
    }
}

void BeginMethodRun(framework::DTMContext& context, RunNotes& notes) {
    notes.Open(context.Parameters());
}

void EndMethodRun(framework::DTMContext& context, RunNotes& notes) {
    const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel());
    if (model && context.Parameters()) model->EndMethodRun(*context.Parameters(), notes);
    notes.Close();
    if (notes.NotesKind() == RunNotes::Kind::MethodRun && context.Parameters()) {
        TellDataStatusShown(*context.Parameters());
    }
}

int32_t ShownDataStatus(const framework::DTMContext& context, int32_t stored) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return stored;
    // "Equals the device" is not shown while a value's converter side is unknown after a write
    // whose answer was lost: the set is what it is against the file.
    if (stored == 1 && !ClaimsToEqualTheDevice(*parameters)) {
        stored = parameters->DataSetModified() != 0 ? 2 : 0;
    }
    if (stored == 2) return stored;
    std::vector<RunNotesPtr> runs = OpenRunNotes(*parameters);
    std::erase_if(
        runs, [](const RunNotesPtr& run) { return run->NotesKind() != RunNotes::Kind::MethodRun; });
    if (runs.empty()) return stored;
    // The same view a save writes through: each run's notes weigh what its end leaves.
    const RunEndView end(context);
    const bool changed = std::any_of(runs.begin(), runs.end(),
                                     [](const auto& run) { return run->ChangedAgainstFile(); });
    return changed ? 2 : stored;
}

void TellDataStatusShown(framework::Parameters& parameters) {
    if (const framework::DataElementPtr status = parameters.Find(kDataStatus)) {
        parameters.TellGUIsChanged(status);
    }
}

void StoreFinal(framework::DTMContext& context, const std::function<void()>& stores) {
    FinalStores final;
    try {
        final.Store(context, stores);
    } catch (...) {
        final.End(context);
        throw;
    }
    final.End(context);
}

FinalStores::~FinalStores() {
    if (m_Notes) m_Notes->Close();
}

void FinalStores::Store(framework::DTMContext& context, const std::function<void()>& stores) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    if (!m_Notes) {
        m_Notes = std::make_shared<RunNotes>(RunNotes::Kind::Final);
        m_Notes->Open(parameters);
    }
    const framework::StoringFor storing(parameters, m_Notes);
    const framework::TrackChangesOff off(*parameters);
    stores();
}

void FinalStores::End(framework::DTMContext& context) {
    if (!m_Notes) return;
    const std::shared_ptr<RunNotes> notes = std::move(m_Notes);
    m_Notes.reset();
    EndMethodRun(context, *notes);
}

bool DiffersFromKnownDevice(const clsDataElement& element) {
    // The converter's NaN held as it is differs in nothing (SameValue).
    return !element.DeviceValue.IsEmpty() &&
           !SameValue(element.TransientValue, element.DeviceValue);
}

bool HoldsAChangeTheConverterLacks(const framework::Parameters& Parameters) {
    for (const framework::DataElementPtr& item : Parameters.Snapshot()) {
        const DataElementRef element = AsDataElement(item);
        // A method's working values are no part of the data set a transfer compares.
        if (!element || element->Temporary) continue;
        // The converter holds a value that could not be read: nobody knows it equals ours.
        if (!element->UndecodedDeviceValue().empty()) return true;
        if (element->KeepsReadValue() && element->UnsentChange() &&
            DiffersFromKnownDevice(*element)) {
            return true;
        }
        // A written value held with an input error goes out with no write: unless it is known
        // to be the converter's own (kept and marked from its answer), the converter holds
        // another.
        if (element->HARTParamWriteCommand >= 0 && element->WriteRequestPosition >= 0 &&
            (element->StatusFlags() & sfInputErrorMask) != 0 && !element->HoldsConvertersValue()) {
            return true;
        }
    }
    return false;
}

void MarkLeftUnsent(framework::DTMContext& context) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel());
    if (!parameters || !model) return;
    parameters->SetDataSetModified(1);
    model->MarkDataSetChanged(*parameters);
}

namespace {

// Whether the data status is stored as saying the data set equals the device (1): what a
// withdrawal takes back, also while it is not shown so (ClaimsToEqualTheDevice).
bool StoredAsEqualToTheDevice(const framework::Parameters& parameters) {
    const framework::DataElementPtr status = parameters.Find(kDataStatus);
    return status &&
           platform::VbEquals(status->IPrivateDataElement_TransientValue(), Variant(int16_t{1}));
}

// A kept value a write carried whose answer was lost: its device value forgotten, its row in a
// communication error, until an answer tells the converter's value again.
bool ConverterSideLostByAWrite(const clsDataElement& element) {
    return element.KeepsValue() && element.HARTParamWriteCommand >= 0 &&
           element.DeviceValue.IsEmpty() && (element.StoredFlags() & sfCommErrorMask) != 0;
}

}  // namespace

bool ClaimsToEqualTheDevice(const framework::Parameters& parameters) {
    if (!StoredAsEqualToTheDevice(parameters)) return false;
    for (const framework::DataElementPtr& item : parameters.Snapshot()) {
        const auto* element = dynamic_cast<const clsDataElement*>(item.get());
        if (element == nullptr) continue;
        if (ConverterSideLostByAWrite(*element)) return false;
        // The converter answered a value that could not be read: nobody knows it equals ours.
        if (element->KeepsValue() && !element->UndecodedDeviceValue().empty()) return false;
    }
    return true;
}

namespace {

// The status no longer says the set equals the device: "saved", or "changed" where a change is
// not saved. What the file holds is left as it is.
void WithdrawEqualsTheDevice(framework::Parameters& parameters, clsDataModel& model) {
    if (!StoredAsEqualToTheDevice(parameters)) return;
    if (parameters.DataSetModified() != 0) {
        model.MarkDataSetChanged(parameters);
        return;
    }
    const framework::DataElementPtr status = parameters.Find(kDataStatus);
    status->IPrivateDataElement_SetTransientValue(Variant(int16_t{0}));
    parameters.DataChanged(status, "");
}

}  // namespace

void WithdrawEqualsTheDevice(framework::DTMContext& context) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    const auto model = std::dynamic_pointer_cast<clsDataModel>(context.DataModel());
    if (parameters && model) WithdrawEqualsTheDevice(*parameters, *model);
}

void MatchDeviceAfterFinalStores(framework::DTMContext& context,
                                 std::span<const DataElementRef> stored,
                                 std::span<const DataElementRef> matched) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    StoreFinal(context, [&] {
        for (const DataElementRef& element : stored) {
            if (!element || element->DeviceValue.IsEmpty()) continue;
            const bool unsent = DiffersFromKnownDevice(*element);
            if (element->UnsentChange() == unsent) continue;
            element->SetUnsentChange(unsent);
            parameters->DataChanged(element, "");
        }
    });
    // What the final stores changed against the file their end has weighed; a value that
    // differs from the converter's only no longer lets the set claim to equal the device.
    const auto differs = [](const DataElementRef& element) {
        return element && DiffersFromKnownDevice(*element);
    };
    if (std::any_of(matched.begin(), matched.end(), differs)) WithdrawEqualsTheDevice(context);
}

void clsDataModel::EndMethodRun(framework::Parameters& Parameters, const RunNotes& notes) {
    if (notes.NotesKind() == RunNotes::Kind::Read) {
        EndUndoneRead(Parameters, notes);
        return;
    }
    for (const DataElementRef& element : notes.Noted()) m_AnnouncedValues.Remember(element);
    // A change no run gives back (the converter's value that could not be read) stays marked
    // whatever the run gave back ("DataStatus" with its values).
    if (notes.ChangedAgainstFile() || m_NotedStateChangeUnsaved) {
        Parameters.SetDataSetModified(1);
        MarkDataSetChanged(Parameters);
        return;
    }
    // A value given back other than the converter now holds leaves the file as it was: the set
    // no longer equals the device, and a saved set stays saved.
    if (notes.GaveBackUnsent()) WithdrawEqualsTheDevice(Parameters, *this);
}

void clsDataModel::EndUndoneRead(framework::Parameters& Parameters, const RunNotes& notes) {
    // What the read put back is weighed here, against the file as it is now (a save may have
    // come while the read ran), not as what its exchange changed.
    const std::vector<DataElementRef> putBack = notes.PutBack();
    for (const DataElementRef& element : putBack) m_AnnouncedValues.ForgetHeld(element);
    if (notes.ChangedAgainstFile() || m_NotedStateChangeUnsaved) {
        Parameters.SetDataSetModified(1);
        MarkDataSetChanged(Parameters);
        return;
    }
    // A value put back other than the converter's answer leaves the file as it was: the set no
    // longer equals the device, and a saved set stays saved.
    if (notes.PutBackOtherThanDevice()) WithdrawEqualsTheDevice(Parameters, *this);
}

void clsDataModel::SettleDeviceUpdate(framework::Parameters& Parameters) {
    // Another exchange's end (a method's, beside a page's read on the line) leaves what an open
    // read stored to that read's end: it weighs what it puts back, and its own end settles
    // what it keeps.
    std::vector<RunNotesPtr> reads = OpenRunNotes(Parameters);
    std::erase_if(reads,
                  [](const RunNotesPtr& run) { return run->NotesKind() != RunNotes::Kind::Read; });
    const auto readHolds = [&reads](const framework::IPrivateDataElement& element) {
        const auto* known = dynamic_cast<const clsDataElement*>(&element);
        return known != nullptr && std::any_of(reads.begin(), reads.end(),
                                               [known](const auto& r) { return r->Holds(*known); });
    };
    if (!m_AnnouncedValues.SettleExchange(readHolds)) return;
    Parameters.SetDataSetModified(1);
    MarkDataSetChanged(Parameters);
}

void clsDataModel::EvaluateDataSetState(framework::Parameters& Parameters) {
    // Derived where it is read, from the elements as they stand (an element marked with an
    // input error on a written value, or needed, makes the set invalid): no tally to keep.
    Parameters.DeriveDataSetState();
}

void clsDataModel::MarkDataSetChanged(framework::Parameters& parameters) {
    const framework::DataElementPtr status = parameters.Item(kDataStatus);
    if (platform::VbEquals(status->IPrivateDataElement_TransientValue(), Variant(int16_t{2}))) {
        return;
    }
    status->IPrivateDataElement_SetTransientValue(Variant(int16_t{2}));
    parameters.DataChanged(status, "");
}

void clsDataModel::IPrivateDataModel_DataChanged(const framework::DataElementPtr& pda,
                                                 framework::DTMContext& context) {
    if (!pda) platform::RaiseError(platform::vbErrObjectNotSet, {}, "clsDataModel");
    dtm::WriteTrace("clsDataModel-DataChanged_Begin", "", &context);
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    const DataElementRef element = AsDataElement(pda);
    const std::string name = pda->IPrivateDataElement_Name();

    if (m_DataChangedDepth >= kMaxDataChangedDepth) {
        // Every level above gives up its remaining steps and raises the error too.
        m_CascadeAbandoned = true;
        dtm::WriteTrace("clsDataModel-DataChanged", CascadeErrorText(name), &context);
        platform::RaiseError(kErrCascadeTooDeep, CascadeErrorText(name), "clsDataModel");
    }

    // A given value that ended the state "holds no valid value" changes what the project file
    // holds, even where it equals the stand-in shown.
    const bool endedNoValidValue = element && element->TakeEndedNoValidValue();
    // What the element was last seen holding, before this notice: a rule may announce the
    // element again within it, which makes the value stored now the one seen last.
    const AnnouncedValues::Seen seenBefore = m_AnnouncedValues.SeenOf(pda);
    const bool valueChanged = m_AnnouncedValues.ValueDiffers(pda) || endedNoValidValue;
    // The validity bit the file keeps changes the data set as a value does, but is not sent.
    const bool changed = valueChanged || m_AnnouncedValues.ValidityDiffers(pda);
    // Only a value the project keeps marks the set, whatever path changed it (a method's
    // working element, a dynamic value or a record header marks nothing).
    const bool kept = element
                          ? element->KeepsValue()
                          : (pda->IPrivateDataElement_ElementMode() & emMarksDataSetChanged) != 0;
    // What the project file notes of the converter's value changed (an answer that could not
    // be decoded, NoteUndecodedDeviceValue; a factor declined, NoteDeclinedFactor; the end of
    // either), as a value an upload brings changes the set: the set is changed at once,
    // whatever door, run or exchange is under way (none gives the state back; a run's end
    // marks it again, m_NotedStateChangeUnsaved).
    if (element && element->TakeNotedStateChanged() && kept) {
        m_NotedStateChangeUnsaved = true;
        parameters->SetDataSetModified(1);
        MarkDataSetChanged(*parameters);
    }
    const bool tracked = parameters->TrackChanges();
    // A tracked change of a kept value is the user's (or the identification's, or the rules' in
    // turn): it waits for a transfer. Values from the device and whole data sets come untracked.
    // A run's own stores are seen only at its end, so the value seen last may be one the run
    // has replaced since (a point the trim reset and wrote): a value the run stores itself that
    // the converter lacks waits for a transfer too, whatever value was seen last.
    // So is a value stored from outside over one the run had stored: seen last is the value
    // before the run, though the converter may hold the run's.
    const bool endedRunsValue = element && element->TakeEndedRunsValue();
    const bool unsent = valueChanged || (element && (StoredAsRunsOwn(*pda) || endedRunsValue) &&
                                         DiffersFromKnownDevice(*element));
    const bool unsentBefore = element && element->UnsentChange();
    // A unit change converts the converter's own value with its device value: it stores no
    // new one, and the value stays the converter's own.
    const bool convertedOwn = element && ConvertingUnits() && element->HoldsConvertersValue();
    if (unsent && element && tracked && kept && !convertedOwn) element->SetUnsentChange(true);
    // A read-only value no transfer reads or writes (the order code's positions) is only the
    // rules': stored by a device exchange it follows the converter's value and holds no change
    // of the user's or the identification's, as the answer's own store leaves none. Ending the
    // mark is a store: a run notes the mark before it (the notice may come before any store of
    // the value), so that its give-back puts the mark back. Where the exchange only set off the
    // rules again for a value an open method run holds (a page's read of the hardware beside
    // the identification's typed code), they derive again what the run derived: the element
    // whose note stands is still the run's, mark and all.
    const bool runsStill = framework::AreRulesRederivingARunsValue() && element && parameters &&
                           MethodRunHolding(*parameters, *element) != nullptr;
    if (element && parameters && !tracked && parameters->DeviceUpdate() &&
        !framework::GivenBackNow(*pda) && !runsStill && element->UnsentChange() &&
        element->IsNeverTransferred(*parameters) && element->IsReadOnly(*parameters)) {
        framework::TellStoreNotes(*element);
        element->SetUnsentChange(false);
    }
    // A value a method run stored itself is weighed when the run has ended, and one another
    // device exchange stores when that exchange has settled; any other change marks at once.
    const bool weighedAtRunEnd = changed && kept && framework::WeighedAtRunEnd(*pda);
    const bool weighedLater = weighedAtRunEnd || (changed && kept && !tracked &&
                                                  ReadValueChangesDataSet(*parameters, element));
    if (weighedLater && !weighedAtRunEnd) m_AnnouncedValues.HoldForExchange(pda, endedNoValidValue);

    std::exception_ptr error;
    {
        DepthLevel level(m_DataChangedDepth);
        // A failing step is skipped and remembered (the last error wins); the others still run.
        const auto step = [&](const auto& action) {
            if (m_CascadeAbandoned) return;
            try {
                action();
            } catch (...) {
                error = std::current_exception();
            }
        };
        if (element) {
            if (element->IsUnit()) step([&] { element->UpdateUnitDependedParameter(context); });
            if (element->IsCoupled() && m_DataChangedDepth <= 1) {
                step([&] { element->UpdateCoupledParameter(context); });
            }
            step([&] {
                ApplyDataChangeRules(element, context, m_DataChangedDepth, *m_DeviceRules);
            });
        }
    }
    if (m_CascadeAbandoned) {
        // Once the limit is hit every level raises, also where an element's own update trapped
        // the error on its way up; the abandonment ends with the outermost notice.
        if (!error) {
            error = std::make_exception_ptr(
                platform::VbError(kErrCascadeTooDeep, CascadeErrorText(name), "clsDataModel"));
        }
        if (m_DataChangedDepth == 0) m_CascadeAbandoned = false;
    }
    if (error) std::rethrow_exception(error);
    // A rule that put the element's own value and validity back (a value the configuration
    // cannot hold, refused) leaves nothing changed: nothing waits for a transfer or a save.
    // Weighed against what was seen before this notice: a rule that announced the element
    // again within it (a reset to the value just stored, a use it derived) put nothing back.
    const bool putBack = changed && element && !endedNoValidValue && !weighedLater &&
                         !AnnouncedValues::DiffersFrom(pda, seenBefore);
    if (putBack) element->SetUnsentChange(unsentBefore);

    // Only a notice that went through counts its value as seen: a failed change is still a
    // change when it is announced again. A run's own value is seen at the run's end: a store
    // from outside that ends the run's note meanwhile (even of the same value) is a change.
    if (!weighedAtRunEnd) m_AnnouncedValues.Remember(pda);
    if (!parameters) platform::RaiseError(platform::vbErrObjectNotSet, {}, "clsDataModel");
    if (m_DataChangedDepth == 0) EvaluateDataSetState(*parameters);
    // A run's own store changes what its end would leave, and so the state shown.
    if (weighedAtRunEnd && !framework::GivenBackNow(*pda)) m_RunsOwnStored = true;
    if (m_DataChangedDepth == 0 && std::exchange(m_RunsOwnStored, false)) {
        TellDataStatusShown(*parameters);
    }
    // Only a changed value or validity marks the set, in the data status and in the
    // container's own mark by which the release asks the frame for the save. A value given
    // where the project held none marks it untracked too (a record's copy of a refused entry
    // that takes its source's value at the load), so the save writes what the file did not hold.
    if (changed && kept && (tracked || endedNoValidValue) && !weighedLater && !putBack) {
        parameters->SetDataSetModified(1);
        MarkDataSetChanged(*parameters);
    }
    dtm::WriteTrace("clsDataModel-DataChanged_End", "", &context);
}

void clsDataModel::IPrivateDataModel_DataSetChanged(framework::DTMContext& context) {
    dtm::WriteTrace("clsDataModel-DataSetChanged_Begin", "", &context);
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) platform::RaiseError(platform::vbErrObjectNotSet, {}, "clsDataModel");
    // The new values against the old ones, before the rules below announce what they change.
    // Untracked, nothing is marked; the caller takes the reference once the set is settled.
    const bool valueChanged = parameters->TrackChanges() &&
                              m_AnnouncedValues.RememberAll(*parameters, emMarksDataSetChanged);

    for (const framework::DataElementPtr& item : parameters->Snapshot()) {
        if ((item->IPrivateDataElement_ElementMode() & emDeviceCommand) != 0) continue;
        const DataElementRef element = AsDataElement(item);
        if (!element) continue;
        if (element->IsUnit()) element->UpdateUnitDependedParameter(context);
        if (element->IsCoupled()) element->UpdateCoupledParameter(context);
        ApplyDataChangeRules(element, context, 1, *m_DeviceRules);
    }
    EvaluateDataSetState(*parameters);
    if (valueChanged) {
        parameters->SetDataSetModified(1);
        MarkDataSetChanged(*parameters);
    }
    dtm::WriteTrace("clsDataModel-DataSetChanged_End", "", &context);
}

void clsDataModel::ResetSessionState(framework::DTMContext& context) {
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    for (const char* name : {"IsMethodRunning", "CommStatus"}) {
        const framework::DataElementPtr item = parameters->Find(name);
        const DataElementRef element = AsDataElement(item);
        if (!element || platform::StrictEquals(element->TransientValue, element->InitialValue)) {
            continue;
        }
        element->StoreValue(&context, element->InitialValue);
        parameters->DataChanged(item, "");
    }
}

// --- HART coding ---------------------------------------------------------------------------

bool clsDataModel::IPrivateDataModel_BuildTransactionRequest(framework::DTMContext& context,
                                                             framework::HartTransaction& CommObj,
                                                             bool bDownload,
                                                             const framework::DataElementPtr& pda) {
    return BuildTransactionRequest(context, CommObj, bDownload, pda);
}

bool clsDataModel::IPrivateDataModel_ReadTransactionResponse(framework::DTMContext& context,
                                                             framework::HartTransaction& CommObj,
                                                             bool bDownload,
                                                             const framework::DataElementPtr& pda) {
    return ReadTransactionResponse(context, CommObj, bDownload, pda, m_BusyCount);
}

void clsDataModel::IPrivateDataModel_WriteAnswerLost(framework::DTMContext& context,
                                                     const framework::HartTransaction& CommObj) {
    ForgetCarriedDeviceValues(context, CommObj);
}

void clsDataModel::IPrivateDataModel_DeviceUpdateEnded(framework::DTMContext& context) {
    if (const auto& parameters = context.Parameters()) SettleDeviceUpdate(*parameters);
    const auto& processes = context.OnlineProcessManager();
    if (processes && processes->ActiveProcess() != framework::apNone) return;
    dtm::UpdatePendingNavigationTree(context);
}

}  // namespace datamodel
