#pragma once
// The DTM context: the framework's per-instance hub. Every control and procedure of a DTM
// instance reaches the parameter container, GUI manager, dictionary, communication, user
// access, device type, function manager and the instance's own state through it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/i_private_data_model.h"
#include "framework/i_private_functions.h"
#include "framework/i_private_persist.h"
#include "platform/property_bag.h"
#include "platform/variant.h"

namespace fdt {
class IFdtContainer;
class IDtmEvents;
class FrameActiveXRequests;
}  // namespace fdt

namespace framework {

class Parameters;
class GUIManager;
class LanguageDictionary;
class XMLHelpers;
class CommunicationManager;
class OnlineProcessManager;
class UserAccess;
class DtmDeviceType;

class DTMContext : public virtual platform::Object,
                   public std::enable_shared_from_this<DTMContext> {
  public:
    static std::shared_ptr<DTMContext> Create();
    ~DTMContext() override;

    // Binds the DTM object, its data model, the communication object and the function
    // manager; called once, right after creation.
    void Init(platform::ObjectPtr Dtm, std::shared_ptr<IPrivateDataModel> DataModel,
              platform::ObjectPtr CommObj, std::shared_ptr<IPrivateFunctions> FunctionMan);
    // A new data set for the given device type: DeviceType returns it afterwards (a null one
    // leaves an empty device type), and every registered part is initialised new
    // (InitNewParts(True)). The elements are Parameters::InitNew's.
    void InitNew(std::shared_ptr<DtmDeviceType> deviceType);

    const std::shared_ptr<framework::Parameters>& Parameters() const { return m_Parameters; }
    const std::shared_ptr<framework::GUIManager>& GUIManager() const { return m_GUIManager; }
    const std::shared_ptr<LanguageDictionary>& Dictionary() const { return m_Dictionary; }
    const std::shared_ptr<framework::XMLHelpers>& XMLHelpers() const { return m_XMLHelpers; }
    const std::shared_ptr<framework::CommunicationManager>& CommunicationManager() const {
        return m_CommunicationManager;
    }
    const std::shared_ptr<framework::OnlineProcessManager>& OnlineProcessManager() const {
        return m_OnlineProcessManager;
    }
    const std::shared_ptr<framework::UserAccess>& UserAccess() const { return m_UserAccess; }
    // An empty device type until InitNew hands over the parsed one.
    const std::shared_ptr<DtmDeviceType>& DeviceType() const { return m_DeviceType; }
    const std::shared_ptr<IPrivateFunctions>& FunctionMan() const { return m_FunctionMan; }
    std::shared_ptr<IPrivateDataModel> DataModel() const { return m_DataModel; }
    platform::ObjectPtr Dtm() const { return m_Dtm.lock(); }
    const platform::ObjectPtr& CommObj() const { return m_CommObj; }

    // The instance's DTMState, held late-bound (the DTM layer casts it).
    const platform::ObjectPtr& DTMState() const { return m_DTMState; }
    void SetDTMState(platform::ObjectPtr state) { m_DTMState = std::move(state); }

    // The frame container (save requests, close requests) and the frame's events.
    const std::shared_ptr<fdt::IFdtContainer>& Container() const { return m_Container; }
    void SetContainer(std::shared_ptr<fdt::IFdtContainer> container);
    std::shared_ptr<fdt::IDtmEvents> FrameEvents() const;
    std::shared_ptr<fdt::FrameActiveXRequests> FrameActiveXRequests() const;

    const std::string& SystemTag() const { return m_SystemTag; }
    void SetSystemTag(std::string tag) { m_SystemTag = std::move(tag); }
    bool PrivateDialogEnabled() const { return m_PrivateDialogEnabled; }
    void SetPrivateDialogEnabled(bool enabled) { m_PrivateDialogEnabled = enabled; }

    // An error of the DTM for the frame: recorded, and shown through the host's message box
    // (OK button, critical icon) while private dialogs are enabled.
    void ErrorMessage(const std::string& text);
    const std::vector<std::string>& ErrorMessages() const { return m_ErrorMessages; }
    // The text of a key of section "common_use" in the current language, the key itself when
    // the dictionary has no such entry.
    std::string GetText(const std::string& key) const;
    // A modal message box through the host services; returns the answer code. An empty title
    // takes the component's title. While private dialogs are disabled nothing is shown and the
    // answer is the default button's.
    int MessageBox(const std::string& prompt, int buttons = 0, const std::string& title = "");

    // Persistable parts, loaded and saved in registration order under their key; the same key
    // again (compared without regard to case) replaces the part in its place. A null part
    // raises 91.
    void AddPersistObject(std::shared_ptr<IPrivatePersist> part, const std::string& Key);
    void InitNewParts(bool DTMInit);
    // The device type (DtmDeviceType::WriteToPropBag), every element of the container
    // (container order), then every registered part (registration order). These are the
    // frame's boundary: nothing is thrown out of them. An element or part that fails (returns
    // False or raises an error) does not stop the others; the result is then False and
    // LastPersistError names the first failure. The load runs with change tracking off and
    // leaves the data set unmodified; a save that succeeded leaves it unmodified
    // (Parameters::DataSetModified 0). A project without a stored device type takes the first
    // device type of the DTM information file (an empty one when there is none).
    // The elements of `units.Elements` (a unit table's definitions) are read once ahead and
    // `units.Define` is called before the container-order pass: every stored value is judged
    // under the unit table the stored data set defines.
    struct StoredUnitDefinitions {
        std::vector<std::string> Elements;
        std::function<void()> Define;
    };
    bool ReadFromPropBag(const platform::PropertyBag& PropBag,
                         const StoredUnitDefinitions& units = {});
    bool WriteToPropBag(platform::PropertyBag& PropBag);
    const std::string& LastPersistError() const { return m_LastPersistError; }
    // Elements whose stored value they cannot hold note their path here during a load; the
    // list of the last load, in container order (the DTM object reports it).
    void ReportRefusedStoredValue(const std::string& path);
    const std::vector<std::string>& RefusedStoredValues() const { return m_RefusedStoredValues; }

  private:
    DTMContext();
    void ReadDeviceType(const platform::PropertyBag& PropBag);

    std::weak_ptr<platform::Object> m_Dtm;
    std::shared_ptr<IPrivateDataModel> m_DataModel;
    platform::ObjectPtr m_CommObj;
    std::shared_ptr<IPrivateFunctions> m_FunctionMan;
    std::shared_ptr<framework::Parameters> m_Parameters;
    std::shared_ptr<framework::GUIManager> m_GUIManager;
    std::shared_ptr<LanguageDictionary> m_Dictionary;
    std::shared_ptr<framework::XMLHelpers> m_XMLHelpers;
    std::shared_ptr<framework::CommunicationManager> m_CommunicationManager;
    std::shared_ptr<framework::OnlineProcessManager> m_OnlineProcessManager;
    std::shared_ptr<framework::UserAccess> m_UserAccess;
    std::shared_ptr<DtmDeviceType> m_DeviceType;
    platform::ObjectPtr m_DTMState;
    std::shared_ptr<fdt::IFdtContainer> m_Container;
    std::string m_SystemTag;
    bool m_PrivateDialogEnabled = true;
    std::vector<std::string> m_ErrorMessages;
    struct PersistPart {
        std::string Key;
        std::shared_ptr<IPrivatePersist> Part;
    };
    std::vector<PersistPart> m_PersistParts;
    std::string m_LastPersistError;
    std::vector<std::string> m_RefusedStoredValues;
};

using DTMContextPtr = std::shared_ptr<DTMContext>;

}  // namespace framework
