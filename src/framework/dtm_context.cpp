/*
 * Wires up the shared services of one DTM instance and drives its persistence. Create builds the
 * services and hands the context to those that need it; Init and SetContainer then attach the
 * objects supplied from outside. Load and save walk the same sequence: device type, parameter
 * elements, registered parts. The steps run through PersistStep, which turns a failure into a flag
 * and one kept message, so the sequence carries on. Elements receive the context as an argument
 * and can report refused values back to it while a load is running.
 */
#include "framework/dtm_context.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/communication_manager.h"
#include "framework/dtm_device_type.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/gui_manager.h"
#include "framework/language_dictionary.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

std::string DefaultTitle() {
    const std::string& title = platform::App().Title;
    return title.empty() ? "DTM" : title;
}

}  // namespace

DTMContext::DTMContext() = default;
DTMContext::~DTMContext() = default;

// Works in two phases: the services are made first, then four of them receive the context.
// SetContext needs a shared pointer to the context, which does not exist yet inside the
// constructor, so the wiring is done here.
std::shared_ptr<DTMContext> DTMContext::Create() {
    std::shared_ptr<DTMContext> context(new DTMContext());
    context->m_Parameters = std::make_shared<framework::Parameters>();
    context->m_GUIManager = std::make_shared<framework::GUIManager>();
    context->m_Dictionary = std::make_shared<LanguageDictionary>();
    context->m_XMLHelpers = std::make_shared<framework::XMLHelpers>();
    context->m_CommunicationManager = std::make_shared<framework::CommunicationManager>();
    context->m_OnlineProcessManager = std::make_shared<framework::OnlineProcessManager>();
    context->m_UserAccess = std::make_shared<framework::UserAccess>();
    context->m_DeviceType = std::make_shared<DtmDeviceType>();
    context->m_Parameters->SetContext(context);
    context->m_GUIManager->SetContext(context);
    context->m_CommunicationManager->SetContext(context);
    context->m_OnlineProcessManager->SetContext(context);
    return context;
}

// Dtm ends up in a weak pointer while the other three are shared, so the context does not keep the
// DTM object alive and Dtm() returns null once that object is gone.
void DTMContext::Init(platform::ObjectPtr Dtm, std::shared_ptr<IPrivateDataModel> DataModel,
                      platform::ObjectPtr CommObj, std::shared_ptr<IPrivateFunctions> FunctionMan) {
    m_Dtm = Dtm;
    m_DataModel = std::move(DataModel);
    m_CommObj = std::move(CommObj);
    m_FunctionMan = std::move(FunctionMan);
}

void DTMContext::InitNew(std::shared_ptr<DtmDeviceType> deviceType) {
    // Replaced before the parts run, so a part that asks the context for the device type during
    // its initialisation sees the new one.
    m_DeviceType = deviceType ? std::move(deviceType) : std::make_shared<DtmDeviceType>();
    InitNewParts(true);
}

void DTMContext::SetContainer(std::shared_ptr<fdt::IFdtContainer> container) {
    m_Container = std::move(container);
}

// Casts the container to a second interface. The result is null when no container is set or the
// container does not implement the events, so callers must test it.
std::shared_ptr<fdt::IDtmEvents> DTMContext::FrameEvents() const {
    return std::dynamic_pointer_cast<fdt::IDtmEvents>(m_Container);
}

std::shared_ptr<fdt::FrameActiveXRequests> DTMContext::FrameActiveXRequests() const {
    return std::dynamic_pointer_cast<fdt::FrameActiveXRequests>(m_Container);
}

// --- Texts and messages ----------------------------------------------------------------------

void DTMContext::ErrorMessage(const std::string& text) {
    // Recorded before the box opens, so the text is already in the list while the modal box waits,
    // and it is kept when dialogs are disabled.
    m_ErrorMessages.push_back(text);
    if (m_PrivateDialogEnabled) {
        platform::Host().MsgBox(text, platform::vbOKOnly | platform::vbCritical, DefaultTitle());
    }
}

std::string DTMContext::GetText(const std::string& key) const {
    if (!m_Dictionary) return key;
    const platform::Variant text = m_Dictionary->Lookup("common_use", key, "text");
    if (text.IsEmpty() || text.IsNull()) return key;
    // An entry that cannot be converted to text falls back to the key like a missing one, instead
    // of raising into the caller.
    try {
        return platform::CStr(text);
    } catch (const platform::VbError&) {
        return key;
    }
}

int DTMContext::MessageBox(const std::string& prompt, int buttons, const std::string& title) {
    if (!m_PrivateDialogEnabled) return platform::DefaultMsgBoxAnswer(buttons);
    return platform::Host().MsgBox(prompt, buttons, title.empty() ? DefaultTitle() : title);
}

// --- Persistence -----------------------------------------------------------------------------

void DTMContext::AddPersistObject(std::shared_ptr<IPrivatePersist> part, const std::string& Key) {
    if (!part) platform::RaiseError(platform::vbErrObjectNotSet);
    // Replacing keeps both the position and the spelling of the first registration. After "A", "B"
    // and then "a", the list still reads "A", "B", with the third part sitting under "A".
    const auto it =
        std::find_if(m_PersistParts.begin(), m_PersistParts.end(),
                     [&](const PersistPart& p) { return platform::SameText(p.Key, Key); });
    if (it != m_PersistParts.end()) {
        it->Part = std::move(part);
        return;
    }
    m_PersistParts.push_back(PersistPart{Key, std::move(part)});
}

void DTMContext::InitNewParts(bool DTMInit) {
    // Iterates over a copy, because a part may register another one while it runs and growing the
    // member vector would invalidate the iterators. A part added that way is not initialised in
    // this pass. An error raised by a part leaves this method and skips the parts after it, unlike
    // in load and save.
    const std::vector<PersistPart> parts = m_PersistParts;
    for (const PersistPart& p : parts) p.Part->IPrivatePersist_InitNew(DTMInit);
}

namespace {

// Runs one step of a load or save; a failure is noted (the first one kept) and the run goes on.
template <class F>
void PersistStep(const std::string& what, std::string& firstError, bool& ok, F&& step) {
    // A step that returns true leaves both outputs alone; false or a caught exception clears ok.
    // For example, a step "X" raising error 13 gives "X: error 13 " followed by the description,
    // and a later failure does not overwrite that text.
    try {
        if (step()) return;
        if (firstError.empty()) firstError = what + ": failed";
    } catch (const platform::VbError& e) {
        if (firstError.empty()) {
            firstError = what + ": error " + std::to_string(e.Number()) + " " + e.Description();
        }
    } catch (const std::exception& e) {
        if (firstError.empty()) firstError = what + ": " + e.what();
    }
    ok = false;
}

}  // namespace

void DTMContext::ReadDeviceType(const platform::PropertyBag& PropBag) {
    // Read into a separate object, so the current device type stays in place if reading or the
    // entry lookup raises an error.
    auto stored = std::make_shared<DtmDeviceType>();
    if (stored->ReadFromPropBag(PropBag)) {
        // A project saved without the names: those of the DTM's entry for the stored ids.
        if (stored->Name().empty() && stored->Vendor().empty()) {
            if (const auto entry = stored->FindSupportedEntry(*this)) {
                stored->SetName(entry->Name());
                stored->SetVendor(entry->Vendor());
            }
        }
        m_DeviceType = std::move(stored);
        return;
    }
    // A project saved before the device type was stored: the DTM's own device type.
    auto entry = DtmDeviceType::FirstSupportedEntry(*this);
    // Never left null here, since WriteToPropBag dereferences the device type without a test.
    m_DeviceType = entry ? std::move(entry) : std::make_shared<DtmDeviceType>();
}

void DTMContext::ReportRefusedStoredValue(const std::string& path) {
    m_RefusedStoredValues.push_back(path);
}

bool DTMContext::ReadFromPropBag(const platform::PropertyBag& PropBag,
                                 const StoredUnitDefinitions& units) {
    m_LastPersistError.clear();
    bool ok = true;
    const std::vector<PersistPart> parts = m_PersistParts;
    // The device type comes first, so elements and parts that reach it through the context find
    // the loaded one.
    PersistStep("DeviceType", m_LastPersistError, ok, [&] {
        ReadDeviceType(PropBag);
        return true;
    });
    {
        // The inner block bounds the lifetime of this guard: it covers the early pass, the unit
        // definition, the elements and the parts, and ends before the modified state is reset
        // below.
        TrackChangesOff off(*m_Parameters);
        // The definitions first, read again in their place below (where their reports count).
        for (const std::string& name : units.Elements) {
            if (const DataElementPtr e = m_Parameters->Find(name)) {
                // Failures of this early pass are thrown away, because the same element is read
                // again in container order and its failure is recorded then. A name not found in
                // the container is skipped.
                std::string ignored;
                bool read = true;
                PersistStep(name, ignored, read,
                            [&] { return e->IPrivateDataElement_ReadFromPropBag(PropBag, *this); });
            }
        }
        // An empty function tests false, so a caller that passes no unit definitions goes straight
        // to the container-order pass.
        if (units.Define) {
            PersistStep("units", m_LastPersistError, ok, [&] {
                units.Define();
                return true;
            });
        }
        // Cleared after the early pass, not at the start of the load; otherwise a unit element
        // refusing its value in both passes would be listed twice.
        m_RefusedStoredValues.clear();
        for (const DataElementPtr& e : m_Parameters->Snapshot()) {
            PersistStep(e->IPrivateDataElement_Name(), m_LastPersistError, ok,
                        [&] { return e->IPrivateDataElement_ReadFromPropBag(PropBag, *this); });
        }
        for (const PersistPart& p : parts) {
            PersistStep(p.Key, m_LastPersistError, ok, [&] {
                p.Part->IPrivatePersist_ReadFromPropBag(PropBag);
                return true;
            });
        }
    }
    // Runs even after failed steps: whatever was loaded becomes the unmodified baseline, and the
    // return value alone tells the caller about the failure.
    m_Parameters->SetDataSetModified(0);
    m_Parameters->CountProjectAccess();
    return ok;
}

// Mirrors the order of the load and shares LastPersistError with it, so a save discards the
// message of the load before it.
bool DTMContext::WriteToPropBag(platform::PropertyBag& PropBag) {
    m_LastPersistError.clear();
    bool ok = true;
    const std::vector<PersistPart> parts = m_PersistParts;
    PersistStep("DeviceType", m_LastPersistError, ok, [&] {
        m_DeviceType->WriteToPropBag(PropBag);
        return true;
    });
    for (const DataElementPtr& e : m_Parameters->Snapshot()) {
        PersistStep(e->IPrivateDataElement_Name(), m_LastPersistError, ok,
                    [&] { return e->IPrivateDataElement_WriteToPropBag(PropBag, *this); });
    }
    for (const PersistPart& p : parts) {
        PersistStep(p.Key, m_LastPersistError, ok, [&] {
            p.Part->IPrivatePersist_WriteToPropBag(PropBag);
            return true;
        });
    }
    // A failed save keeps the modified state, so the data set still counts as having unsaved
    // changes.
    if (ok) m_Parameters->SetDataSetModified(0);
    m_Parameters->CountProjectAccess();
    return ok;
}

}  // namespace framework
