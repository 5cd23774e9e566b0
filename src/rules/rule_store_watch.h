#pragma once
// Which setting's rule stored into an element while a door stored a value into it: a value the
// configuration cannot hold is put back by the rule of the setting that decides it, and the door
// that refuses the value names that setting.

#include "datamodel/data_element.h"

namespace rules {

// While it lives, notes the trigger of each rule that announces a store into `watched` (the
// last one counts). A watch opened inside another takes the notes until it ends.
class RuleStoreWatch {
  public:
    explicit RuleStoreWatch(const datamodel::clsDataElement& watched);
    ~RuleStoreWatch();
    RuleStoreWatch(const RuleStoreWatch&) = delete;
    RuleStoreWatch& operator=(const RuleStoreWatch&) = delete;

    // The setting whose rule last stored into the watched element (never the element itself);
    // nullptr when none did.
    datamodel::DataElementRef Setting() const { return m_Setting; }

  private:
    friend void NoteRuleStore(const datamodel::clsDataElement& element);
    const datamodel::clsDataElement* m_Watched;
    datamodel::DataElementRef m_Setting;
    RuleStoreWatch* m_Outer;
};

// Called for every store a rule announces (Announce): tells the open watch of its element.
void NoteRuleStore(const datamodel::clsDataElement& element);

}  // namespace rules
