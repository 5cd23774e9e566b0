#pragma once
// A registered user interface (page, method, frame control) as the GUI manager calls it.

#include <cstdint>

#include "framework/i_private_data_element.h"

namespace framework {

class IPrivateGUI : public virtual platform::Object {
  public:
    virtual bool IPrivateGUI_CloseGUI() = 0;
    virtual void IPrivateGUI_LockStateChanged(bool bLockState) = 0;
    virtual void IPrivateGUI_ParameterChanged(const DataElementPtr& pda) = 0;
    virtual void IPrivateGUI_ParameterSetChanged() = 0;
    virtual void IPrivateGUI_SetLanguage(int32_t LanguageId) = 0;
    virtual void IPrivateGUI_ValidateParameters() = 0;
};

using GUIPtr = std::shared_ptr<IPrivateGUI>;

// GUIRequestCode of the function manager's OnGUIRequest.
enum GUIRequestCode : int32_t { drcNoRequest = 0, drcPrintRequest = 1, drcSaveRequest = 2 };

}  // namespace framework
