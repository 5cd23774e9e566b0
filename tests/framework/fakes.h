/*
 * Keeps each collaborator's state in memory and turns calls on it into text lines in a log that
 * several fakes can share, so one vector shows the order of calls across objects. An element or
 * persistable part stores its value in a property bag under its own name and looks it up there by
 * that name. Lines are written before a failure switch is tested, so failed attempts show up as
 * well. An element reports failure by returning false, a persistable part by raising an error.
 */
#pragma once
// Small stand-ins for the objects the framework drives (data element, data model, user
// interface, persistable part). Each writes what happened to it into a shared call log so that
// tests can compare sequences; hooks let a test act inside a call (nested notices, removals).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/i_private_data_element.h"
#include "framework/i_private_data_model.h"
#include "framework/i_private_gui.h"
#include "framework/i_private_persist.h"
#include "framework/parameters.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/vb_error.h"

namespace framework::testing {

using CallLog = std::vector<std::string>;
using CallLogPtr = std::shared_ptr<CallLog>;

// Hand the same pointer to several fakes to get their lines interleaved in call order; a separate
// log keeps one fake's lines apart.
inline CallLogPtr NewLog() {
    return std::make_shared<CallLog>();
}

// Plain setters neither log nor notify the context, so a test that needs a change notice has to
// raise it itself.
class FakeElement : public IPrivateDataElement {
  public:
    // The log may be null, in which case the element works but records nothing; TransferElement
    // relies on this by passing a name alone.
    FakeElement(std::string name, CallLogPtr log = nullptr, int32_t mode = 0)
        : m_Name(std::move(name)), m_Log(std::move(log)), m_Mode(mode) {}

    const std::string& IPrivateDataElement_Name() const override { return m_Name; }
    void IPrivateDataElement_SetName(const std::string& value) override { m_Name = value; }
    // Type and length stay 0 whatever is set, because the setters discard their argument.
    int32_t IPrivateDataElement_ValueType() const override { return 0; }
    void IPrivateDataElement_SetValueType(int32_t) override {}
    int32_t IPrivateDataElement_ValueTypeLength() const override { return 0; }
    void IPrivateDataElement_SetValueTypeLength(int32_t) override {}
    // The whole word is replaced on each set, so a caller that changes some bits has to merge them
    // first, as FakeHartModel does with the mask 0xF00000.
    int32_t IPrivateDataElement_StatusFlags() const override { return m_Flags; }
    void IPrivateDataElement_SetStatusFlags(int32_t value) override { m_Flags = value; }
    int32_t IPrivateDataElement_ElementMode() const override { return m_Mode; }
    void IPrivateDataElement_SetElementMode(int32_t value) override { m_Mode = value; }
    // The transient, persistent and device values are independent: setting one leaves the other
    // two as they were.
    platform::Variant IPrivateDataElement_TransientValue() const override { return m_Transient; }
    void IPrivateDataElement_SetTransientValue(const platform::Variant& v) override {
        m_Transient = v;
    }
    platform::Variant IPrivateDataElement_PersistentValue() const override { return m_Persistent; }
    void IPrivateDataElement_SetPersistentValue(const platform::Variant& v) override {
        m_Persistent = v;
    }
    platform::Variant IPrivateDataElement_DeviceValue() const override { return m_Device; }
    void IPrivateDataElement_SetDeviceValue(const platform::Variant& v) override { m_Device = v; }

    // Leaves the values untouched. For p1 with DTMInit true and tracking on, the line is
    // "initnew:p1:dtm:tracked".
    bool IPrivateDataElement_InitNew(bool DTMInit, DTMContext& context) override {
        Log("initnew:" + m_Name + (DTMInit ? ":dtm" : "") + Tracking(context));
        return true;
    }
    bool IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag& bag,
                                             DTMContext& context) override {
        Log("read:" + m_Name + Tracking(context));
        // Returning here keeps the earlier transient value, so a test can check that a failed load
        // changes nothing in the element.
        if (m_FailPersist) return false;
        // Loads the transient value alone, under the current name; after a rename the element
        // looks for a different key than the one it wrote.
        m_Transient = bag.ReadProperty(m_Name);
        return true;
    }
    // Unlike reading, the line has no tracking suffix: "write:p1".
    bool IPrivateDataElement_WriteToPropBag(platform::PropertyBag& bag, DTMContext&) override {
        Log("write:" + m_Name);
        if (m_FailPersist) return false;
        bag.WriteProperty(m_Name, m_Transient);
        return true;
    }
    // The three XML methods report success without touching the node or the log.
    bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode, DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_WriteToDtmVariable(platform::XmlNode, DTMContext&) override {
        return true;
    }
    bool IPrivateDataElement_WriteToDocVariable(platform::XmlNode, DTMContext&) override {
        return true;
    }
    // Takes part in both transfer directions and is no device command; TransferElement overrides
    // these three answers.
    bool IPrivateDataElement_IsUploadParam(DTMContext&) override { return true; }
    bool IPrivateDataElement_IsDownloadParam(DTMContext&) override { return true; }
    bool IPrivateDataElement_IsDeviceCommand(DTMContext&) override { return false; }
    // The level is not stored, so a caller that raises it still reads 0 afterwards.
    int32_t IPrivateDataElement_NestProcessLevel() const override { return 0; }
    void IPrivateDataElement_SetNestProcessLevel(int32_t) override {}

    // One switch covers both reading and writing, and it stays in force until it is set back to
    // false.
    void SetFailPersist(bool fail) { m_FailPersist = fail; }

  private:
    void Log(const std::string& line) {
        if (m_Log) m_Log->push_back(line);
    }
    // Samples the flag at the moment of the call, which shows whether the caller had change
    // tracking on while loading. The text is built before Log tests its pointer, so the context's
    // parameters are used even by an element without a log.
    static std::string Tracking(DTMContext& context) {
        return context.Parameters()->TrackChanges() ? ":tracked" : ":untracked";
    }

    std::string m_Name;
    CallLogPtr m_Log;
    int32_t m_Mode = 0;
    int32_t m_Flags = 0;
    platform::Variant m_Transient, m_Persistent, m_Device;
    bool m_FailPersist = false;
};

// Returns the concrete type so that SetFailPersist stays within the test's reach.
inline std::shared_ptr<FakeElement> MakeElement(std::string name, CallLogPtr log = nullptr,
                                                int32_t mode = 0) {
    return std::make_shared<FakeElement>(std::move(name), std::move(log), mode);
}

// Logs "model:<name>" before and "model:<name>:end" after its change hook.
class FakeModel : public IPrivateDataModel {
  public:
    // The log must not be null, since the methods write to it unchecked. FakeHartModel passes a
    // fresh one here to keep these lines out of its own log.
    explicit FakeModel(CallLogPtr log) : m_Log(std::move(log)) {}

    // Both hooks are optional and tested before use, because calling an empty std::function
    // throws.
    std::function<void(const DataElementPtr&, DTMContext&)> OnDataChanged;
    std::function<void(DTMContext&)> OnDataSetChanged;

    std::string IPrivateDataModel_DTMName() const override { return "FakeDTM"; }
    std::string IPrivateDataModel_DTMVendor() const override { return {}; }
    std::string IPrivateDataModel_DTMVersion() const override { return {}; }
    double IPrivateDataModel_DTMDate() const override { return 0; }
    std::string IPrivateDataModel_DTMDescriptor() const override { return {}; }
    void IPrivateDataModel_CreateModel(DTMContext&) override { m_Log->push_back("model:create"); }
    void IPrivateDataModel_SetLanguage(DTMContext&, int32_t LanguageId) override {
        m_Log->push_back("model:language:" + std::to_string(LanguageId));
    }
    // A change of B raised from the hook for A gives model:A, model:B, model:B:end, model:A:end,
    // so nesting can be read from the log.
    void IPrivateDataModel_DataChanged(const DataElementPtr& pda, DTMContext& context) override {
        // Copied rather than referenced, so the closing line matches the opening one even if the
        // hook renames the element.
        const std::string name = pda->IPrivateDataElement_Name();
        m_Log->push_back("model:" + name);
        if (OnDataChanged) OnDataChanged(pda, context);
        m_Log->push_back("model:" + name + ":end");
    }
    // Writes no closing line, so calls made by the hook can't be told from later ones by the log
    // alone.
    void IPrivateDataModel_DataSetChanged(DTMContext& context) override {
        m_Log->push_back("model:set");
        if (OnDataSetChanged) OnDataSetChanged(context);
    }
    // Builds no request and reads no answer; FakeHartModel overrides both for tests that exchange
    // data.
    bool IPrivateDataModel_BuildTransactionRequest(DTMContext&, HartTransaction&, bool,
                                                   const DataElementPtr&) override {
        return false;
    }
    bool IPrivateDataModel_ReadTransactionResponse(DTMContext&, HartTransaction&, bool,
                                                   const DataElementPtr&) override {
        return false;
    }

  private:
    CallLogPtr m_Log;
};

// Logs "<id>:<call>" for every call; hooks run inside the call.
class FakeGUI : public IPrivateGUI {
  public:
    // The id prefixes each line, which tells several interfaces on one log apart.
    FakeGUI(std::string id, CallLogPtr log) : m_Id(std::move(id)), m_Log(std::move(log)) {}

    std::function<void(const DataElementPtr&)> OnParameterChanged;
    std::function<bool()> OnClose;  // the answer of CloseGUI; True when unset

    // Logged before the hook answers, so a refused close leaves a line too.
    bool IPrivateGUI_CloseGUI() override {
        m_Log->push_back(m_Id + ":close");
        return OnClose ? OnClose() : true;
    }
    void IPrivateGUI_LockStateChanged(bool locked) override {
        m_Log->push_back(m_Id + ":lock:" + (locked ? "1" : "0"));
    }
    // The line comes before the hook, so anything the hook triggers is logged after it.
    void IPrivateGUI_ParameterChanged(const DataElementPtr& pda) override {
        m_Log->push_back(m_Id + ":" + pda->IPrivateDataElement_Name());
        if (OnParameterChanged) OnParameterChanged(pda);
    }
    void IPrivateGUI_ParameterSetChanged() override { m_Log->push_back(m_Id + ":set"); }
    void IPrivateGUI_SetLanguage(int32_t LanguageId) override {
        m_Log->push_back(m_Id + ":language:" + std::to_string(LanguageId));
    }
    void IPrivateGUI_ValidateParameters() override { m_Log->push_back(m_Id + ":validate"); }

  private:
    std::string m_Id;
    CallLogPtr m_Log;
};

// Stores one text under its own name; logs "<name>:read" / "<name>:write" / "<name>:initnew".
class FakePersist : public IPrivatePersist {
  public:
    FakePersist(std::string name, CallLogPtr log)
        : m_Name(std::move(name)), m_Log(std::move(log)) {}

    // Serves as both the text to be written and the result of the last successful read.
    std::string Value;
    // Makes reading and writing raise a type mismatch after logging: a failed read leaves Value
    // alone, a failed write leaves the bag alone.
    bool Throw = false;

    // Does not reset Value.
    void IPrivatePersist_InitNew(bool) override { m_Log->push_back(m_Name + ":initnew"); }
    void IPrivatePersist_ReadFromPropBag(const platform::PropertyBag& bag) override {
        m_Log->push_back(m_Name + ":read");
        if (Throw) platform::RaiseError(platform::vbErrTypeMismatch);
        // The default "" means that a bag without this name clears Value instead of keeping the
        // old text.
        Value = platform::CStr(bag.ReadProperty(m_Name, ""));
    }
    void IPrivatePersist_WriteToPropBag(platform::PropertyBag& bag) override {
        m_Log->push_back(m_Name + ":write");
        if (Throw) platform::RaiseError(platform::vbErrTypeMismatch);
        bag.WriteProperty(m_Name, Value);
    }

  private:
    std::string m_Name;
    CallLogPtr m_Log;
};

}  // namespace framework::testing
