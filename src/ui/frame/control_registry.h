#pragma once
// The fixed registry of the controls the component offers by ProgID (the project name, "."
// and the control name) and class id. Controls are created only from here: a ProgID from a
// file, a tree node or a function call selects a row of this table or nothing, so no text can
// make the component create any other object. The DTM object feeds the same rows to the
// ProgID-to-class-id look-up behind GetActiveXGuid and to the documentation's page factory.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "widgets/user_control.h"

namespace ui {

inline constexpr const char* kProjectName = "kv83mt06_1_00";

struct ControlClass {
    const char* Name;     // the control's class name
    const char* ClassId;  // 36 characters, without braces
    std::shared_ptr<widgets::UserControl> (*Create)();
};

// Every row, in table order.
std::span<const ControlClass> ControlClasses();
// The project name, "." and the control's name.
std::string ProgIdOf(const ControlClass& row);
// The row of a ProgID (compared without regard to case); null when there is none.
const ControlClass* FindControlClass(std::string_view progId);
// A new control of that ProgID, initialised (its Initialize event has run) and not yet
// started as a user interface; null for a ProgID the table lacks.
std::shared_ptr<widgets::UserControl> CreateControl(std::string_view progId);

// A row added by code for the lifetime of this object and found before the table's rows (the
// last one added first); tests host a placeholder page under a tree node's ProgID this way.
// ControlClasses does not list it, so the DTM object never announces it.
class ScopedControlClass {
  public:
    explicit ScopedControlClass(const ControlClass& row);
    ~ScopedControlClass();
    ScopedControlClass(const ScopedControlClass&) = delete;
    ScopedControlClass& operator=(const ScopedControlClass&) = delete;

  private:
    const ControlClass* m_Row;
};

}  // namespace ui
