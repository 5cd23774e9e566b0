#pragma once
// clsDataModel: the data model of one DTM instance as the framework drives it through
// IPrivateDataModel (identity, creation, language, change notices, HART coding), and the owner
// of the instance's HART unit table, which data elements reach through IHartUnitsSource.
//
// The device parameter catalogue and the device rules lie in libraries above this one; they
// are injected at construction (CatalogueBuilders, see model_building.h; IDeviceRules, see
// device_rules.h). The DTM object passes the real ones; a default-constructed model builds the
// standard elements only and applies no device rules.
//
// Change handling: every Parameters::DataChanged notice enters IPrivateDataModel_DataChanged,
// nested one level deeper for each notice announced while another is handled. Each level
// updates unit-dependent elements, coupled elements (outermost level only) and runs the change
// dispatch with its depth; the data-set state is evaluated once, when the outermost notice
// ends. A notice marks the data set changed ("DataStatus" 2) only when the element's value or
// validity really changed (AnnouncedValues), its ElementMode has &H10 and changes are tracked.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "datamodel/announced_values.h"
#include "datamodel/device_rules.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/model_building.h"
#include "datamodel/run_notes.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/i_private_data_model.h"
#include "framework/parameters.h"

namespace datamodel {

// The name under which the dictionary file is loaded (XMLData/DTMDictionary.xml).
inline constexpr const char* kDictionaryName = "DTMDictionary";

// The deepest nesting of change notices: a rule cascade that goes deeper never settles and is
// abandoned with a run-time error.
inline constexpr int32_t kMaxDataChangedDepth = 64;

// The release date text of the component (year-month-day) as an OLE date; 0 when the text is
// no date.
double DateFromReleaseText(std::string_view text);

class clsDataModel final : public framework::IPrivateDataModel, public IHartUnitsSource {
  public:
    // A null rules pointer selects NoDeviceRules.
    explicit clsDataModel(CatalogueBuilders builders = {},
                          std::shared_ptr<IDeviceRules> rules = nullptr);
    std::string ClassName() const override { return "clsDataModel"; }

    // The device rules the change dispatch calls; null selects NoDeviceRules.
    void SetDeviceRules(std::shared_ptr<IDeviceRules> rules);
    IDeviceRules& DeviceRules() const { return *m_DeviceRules; }

    // Sets the container's data-set state: 2 (invalid) when an element is needed (status flag
    // &H8) or has a write command (HARTParamWriteCommand 0 or more) and an input-error code
    // (&HF000), else 1. Also called by a parameter link when an element's flags change.
    void EvaluateDataSetState(framework::Parameters& Parameters);
    // The present values become the reference of the change notices: a later notice of an
    // element that still holds its reference value does not mark the data set changed. The
    // DTM object calls it when a data set is initialised, loaded, saved, uploaded or
    // downloaded (also when a transfer failed), before it announces the new "DataStatus". A
    // new model starts from the initial values. The reference is the data set as the
    // program's end would leave it (RunEndView): what only an open run's step holds never
    // becomes it, so a store from outside that ends the run's note and leaves such a value
    // (a `set` of the language the wizard's row shows) marks the set, as the file does not
    // hold it. The elements the view lay over are weighed as WeighAgainstFileAtSettling says.
    void TakeUnchangedReference(const framework::Parameters& Parameters);
    // After a reference taken under the open runs' ends: an element the view lay over that
    // holds another value than the reference, that the project keeps (KeepsValue: not the
    // device's status a read stores) and that no method run weighs at its end (a read's on
    // the line) is weighed when its exchange settles, as a read's store before the reference
    // was.
    void WeighAgainstFileAtSettling(std::span<const DataElementRef> laid);
    // What the change notices weigh against (the reference and the values held for an
    // exchange's settling), kept before a save and put back when the file did not take it.
    AnnouncedValues KeepWeighingReference() const { return m_AnnouncedValues; }
    void PutBackWeighingReference(AnnouncedValues kept) { m_AnnouncedValues = std::move(kept); }
    // The values device exchanges stored since the last settling are weighed once their
    // exchange has settled (its caller's handling and the rules' pass done): when any of them
    // left its reference, the data set is marked changed (the data status and the container's
    // mark). Called at the end of every exchange that stored device values and before a
    // transfer takes its end as the reference. A value a method run stored itself is weighed
    // at the run's end instead (EndMethodRun).
    void SettleDeviceUpdate(framework::Parameters& Parameters);
    // A device method's run ends: what it stored itself and still holds (its notes) is weighed
    // against what the project file holds; the set is marked changed when the file would
    // change. A value the run changed and gave back (a calibration's points restored at
    // Cancel) marks nothing.
    // A read's notes end so too; a read that gave back (it failed or was cut off) marks the set
    // where what it put back differs from what the project file holds now, or where a set that
    // claims to equal the device holds a value put back other than the converter's.
    void EndMethodRun(framework::Parameters& Parameters, const RunNotes& notes);
    // "DataStatus" := 2 and its announcement, unless it is 2 already.
    void MarkDataSetChanged(framework::Parameters& parameters);
    // Before an element's InitialValue changes (ChangeInitialValue).
    void KeepUnchangedReference(const framework::DataElementPtr& element) {
        m_AnnouncedValues.KeepReference(element);
    }
    // The nesting depth of the change notices being handled; 0 when none is.
    int32_t DataChangedDepth() const { return m_DataChangedDepth; }
    // Resets the DTM state elements that describe the running session and must not come back
    // from a stored project: "IsMethodRunning" and "CommStatus" take their initial values (a
    // changed one is announced). The DTM object calls it right after loading a stored instance
    // (DTMContext::ReadFromPropBag), before it announces "DataStatus" 0. Missing elements are
    // passed over.
    void ResetSessionState(framework::DTMContext& context);
    // True once SetLanguage has selected a language (a primary language other than 0).
    bool LanguageIsSet() const { return m_LanguageId != 0; }
    // The unit table; null until CreateModel has made it (clsDataModel.HartUnits).
    const std::shared_ptr<framework::HartUnits>& HartUnitsTable() const { return m_HartUnits; }
    // IHartUnitsSource: the same table; raises 91 before CreateModel.
    framework::HartUnits& HartUnits() override;
    const ImportedDocumentUnits* DocumentUnits() const override { return m_DocumentUnits.get(); }
    void SetDocumentUnits(std::shared_ptr<const ImportedDocumentUnits> units) override {
        m_DocumentUnits = std::move(units);
    }
    UnitElementIndex* UnitElements() override { return &m_UnitElements; }

    // --- IPrivateDataModel: identity (the component's version information) --------------
    std::string IPrivateDataModel_DTMName() const override;
    std::string IPrivateDataModel_DTMVendor() const override;
    // Major, minor and revision joined by "." without padding.
    std::string IPrivateDataModel_DTMVersion() const override;
    // The release date as an OLE date; 0 when the release text is no date.
    double IPrivateDataModel_DTMDate() const override;
    std::string IPrivateDataModel_DTMDescriptor() const override;

    // --- IPrivateDataModel: creation and language ---------------------------------------
    // Loads the dictionary when none is loaded, makes a new unit table, builds the model
    // (BuildDataModel), sets the data-set state to 0 and the communication manager's settings
    // (1, 2 and 3 retries). Errors reach the caller; the steps done so far stay done.
    void IPrivateDataModel_CreateModel(framework::DTMContext& context) override;
    // Reduces LanguageId to its primary language; does nothing when that language is set
    // already. Otherwise selects it in the dictionary (loading the dictionary again when it
    // refuses), loads the unit texts and all element texts and records the language. A
    // failure is reported as "Error setting LanguageId <id>" through the context's error
    // report and forgets the language set before (the texts may be half switched), so the
    // next call, for this or any other language, does the whole work again.
    void IPrivateDataModel_SetLanguage(framework::DTMContext& context, int32_t LanguageId) override;

    // --- IPrivateDataModel: change notices ----------------------------------------------
    // One announced element, synchronously and possibly nested. Updates the unit-dependent
    // elements of a unit element, the coupled elements (outermost notice only) and runs the
    // change dispatch with the nesting depth; a failing step does not stop the others, and the
    // last error is raised again once the depth is restored (the data-set state and
    // "DataStatus" are then left alone). The outermost notice evaluates the data-set state.
    // Then, at any depth, when the element's value changed, its ElementMode has &H10 and the
    // container tracks changes, "DataStatus" becomes 2 (announced, unless it is 2 already).
    // A value a read stored (the tracking masked only by the device update; an upload's too)
    // does the same and sets the container's modified mark when the element keeps what is
    // read (clsDataElement::KeepsReadValue): a dynamic or temporary one is only shown.
    // A cascade deeper than kMaxDataChangedDepth is
    // abandoned as a whole: the error (28) is traced and reaches the outermost caller.
    void IPrivateDataModel_DataChanged(const framework::DataElementPtr& pda,
                                       framework::DTMContext& context) override;
    // The whole data set changed: for every element that is no device command (ElementMode
    // &H4), in container order, the unit and coupled updates and the change dispatch at depth
    // 1 (the nesting count is not raised, so what they announce arrives as outermost notices);
    // then the data-set state, and "DataStatus" 2 when changes are tracked and the value of an
    // element with ElementMode &H10 changed. Errors reach the caller.
    void IPrivateDataModel_DataSetChanged(framework::DTMContext& context) override;

    // --- IPrivateDataModel: HART coding -------------------------------------------------
    // Not built yet (HART request building and response reading): both return False.
    bool IPrivateDataModel_BuildTransactionRequest(framework::DTMContext& context,
                                                   framework::HartTransaction& CommObj,
                                                   bool bDownload,
                                                   const framework::DataElementPtr& pda) override;
    bool IPrivateDataModel_ReadTransactionResponse(framework::DTMContext& context,
                                                   framework::HartTransaction& CommObj,
                                                   bool bDownload,
                                                   const framework::DataElementPtr& pda) override;
    // The device values of the elements the write carried become unknown.
    void IPrivateDataModel_WriteAnswerLost(framework::DTMContext& context,
                                           const framework::HartTransaction& CommObj) override;
    // The navigation tree follows what the exchange's device values changed (the rules that
    // recompute it wait while the tracking is masked). An upload or a download recomputes it
    // at its own end, after the whole data set is processed.
    void IPrivateDataModel_DeviceUpdateEnded(framework::DTMContext& context) override;

  private:
    // A read's notes after it gave back (EndMethodRun).
    void EndUndoneRead(framework::Parameters& Parameters, const RunNotes& notes);
    // The texts of the unit codes 1 to 255 from the dictionary section "units"; a code without
    // key or entry, or whose look-up fails, keeps its text.
    void LoadUnitTexts(framework::DTMContext& context);

    CatalogueBuilders m_Builders;
    std::shared_ptr<IDeviceRules> m_DeviceRules;
    int32_t m_DataChangedDepth = 0;   // nested DataChanged calls (change handling)
    bool m_CascadeAbandoned = false;  // the depth limit was hit; cleared at depth 0
    bool m_RunsOwnStored = false;     // a run's own store in the cascade; shown at depth 0
    AnnouncedValues m_AnnouncedValues;
    // Since the reference was taken, an element's note of the converter's value (an answer that
    // could not be read, a declined factor) began, ended or changed (DataChanged): the set stays
    // marked changed through every run's end, which gives "DataStatus" back with the values it
    // stored.
    bool m_NotedStateChangeUnsaved = false;
    int32_t m_LanguageId = 0;  // primary language last selected; 0 none
    std::shared_ptr<framework::HartUnits> m_HartUnits;
    std::shared_ptr<const ImportedDocumentUnits> m_DocumentUnits;  // during an import only
    UnitElementIndex m_UnitElements;
    int32_t m_BusyCount = 0;  // busy answers repeated in a row (response reading)
};

using DataModelPtr = std::shared_ptr<clsDataModel>;

// The device rules of the context's data model; NoDeviceRules when the context's model is no
// clsDataModel.
IDeviceRules& DeviceRulesOf(const framework::DTMContext& context);

// Whether the context's configuration cannot hold `value` in `element` although its value list
// offers it (IDeviceRules::ConfigurationRefuses); false without a parameter container.
bool ConfigurationRefuses(const framework::DTMContext& context, const clsDataElement& element,
                          const platform::Variant& value);

// The element holding the factor that defines the user unit with this code; nullptr for a unit
// no factor defines (IDeviceRules::UserUnitFactor).
DataElementRef UserUnitFactorOf(const framework::DTMContext& context, int32_t code);

// Gives the element a new InitialValue while it keeps the reference value its change notices
// are compared with (every change of an InitialValue after creation goes through here).
void ChangeInitialValue(framework::DTMContext& context, const DataElementRef& element,
                        platform::Variant value);

// A device method's run begins (its notes open on the context's data set) or ends (its notes
// weighed by the context's model, see clsDataModel::EndMethodRun, and closed).
void BeginMethodRun(framework::DTMContext& context, RunNotes& notes);
void EndMethodRun(framework::DTMContext& context, RunNotes& notes);

// "DataStatus" as the data set's state is shown: the stored status (its "equals the device" only
// while that claim holds, ClaimsToEqualTheDevice; else 2 with changes not saved, 0 without), or
// 2 (changed) while a save now would write other values or marks than the project file holds
// because an open method run's end would leave them so (a done step, whose end keeps what the run
// wrote; a save writes through RunEndView). Derived each time it is shown, so a later Cancel, which
// gives the run's stores back, shows the stored status again.
int32_t ShownDataStatus(const framework::DTMContext& context, int32_t stored);
// Whether the status claims the data set equals the device: "DataStatus" says so (1) and no
// kept value's converter side is unknown after a write whose answer was lost (its device value
// forgotten, its row in a communication error: a restore or a page's write on a line that fell
// silent), and none holds an answer that could not be decoded (UndecodedDeviceValue). Shown
// otherwise (ShownDataStatus) until an answer tells that value again.
bool ClaimsToEqualTheDevice(const framework::Parameters& parameters);
// Has the status bar show the data set's state again: what an open run's end would leave has
// changed (a run's own store, its end changing between giving back and keeping, its end).
void TellDataStatusShown(framework::Parameters& parameters);

// Runs `stores`: what a way out stores after its run gave back, to match the converter (the
// trim's restore of its points). The stores are final: noted by no run (they end every open
// run's note of their elements), untracked, and weighed as a run's end weighs: the data set is
// marked only where a kept value or flag bit differs from what the project file holds.
void StoreFinal(framework::DTMContext& context, const std::function<void()>& stores);

// Final stores made in steps and weighed together when they end (the trim's restore: its points
// are stored before the write and settled after the answer, so a value stored for the write
// and replaced after marks nothing). Store opens them at its first call; End weighs them as
// StoreFinal does and closes them; stores never ended are forgotten unweighed.
class FinalStores {
  public:
    FinalStores() = default;
    FinalStores(const FinalStores&) = delete;
    FinalStores& operator=(const FinalStores&) = delete;
    ~FinalStores();
    void Store(framework::DTMContext& context, const std::function<void()>& stores);
    void End(framework::DTMContext& context);

  private:
    std::shared_ptr<RunNotes> m_Notes;
};

// The element holds another value than the converter's known value (none known: false).
bool DiffersFromKnownDevice(const clsDataElement& element);

// A value the converter reports is held as a change not yet sent while the converter holds
// another one (a number a value the configuration does not use declined), or a written value
// is held with an input error that is not known to be the converter's own (no write sends it):
// the set does not equal the device.
bool HoldsAChangeTheConverterLacks(const framework::Parameters& Parameters);

// Marks the data set changed at once, for a change no value's notice weighs: a way out that left
// the converter holding another value than the data set (a restore that did not go through), or
// a change the project file keeps beside the values (a list the converter gave an element,
// clsDataElement::SetDeviceValueList). A value that differs from the converter's only, with the
// file as it was, withdraws "equals the device" instead (WithdrawEqualsTheDevice).
void MarkLeftUnsent(framework::DTMContext& context);

// Where the status says the data set equals the device, it says what the data set is
// instead: saved, or changed where it holds changes not saved. For a set that holds a value the
// converter lacks although nothing of it is unsaved (a value given back by a run's end).
void WithdrawEqualsTheDevice(framework::DTMContext& context);

// After final stores that match a code given back (the identification's mapping): each of
// `stored` whose device value is known is marked not yet downloaded exactly where it differs
// from the converter's, and a set that claims to equal the device no longer does while one of
// `matched` holds another value than the converter's.
void MatchDeviceAfterFinalStores(framework::DTMContext& context,
                                 std::span<const DataElementRef> stored,
                                 std::span<const DataElementRef> matched);

}  // namespace datamodel
