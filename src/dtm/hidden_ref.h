#pragma once
// A reference that does not keep its object alive, for back references that would otherwise
// close a cycle (the navigation object holds its DTM context this way).

#include <memory>

#include "platform/variant.h"

namespace dtm {

class clsHiddenRef {
  public:
    // The stored object, or null when none is stored or it no longer exists.
    platform::ObjectPtr Item() const { return m_Object.lock(); }
    template <class T>
    std::shared_ptr<T> ItemAs() const {
        return std::dynamic_pointer_cast<T>(m_Object.lock());
    }
    void SetItem(const platform::ObjectPtr& aObject) { m_Object = aObject; }

  private:
    std::weak_ptr<platform::Object> m_Object;
};

}  // namespace dtm
