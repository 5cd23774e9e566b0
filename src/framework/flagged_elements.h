#pragma once
// FlaggedElements: the elements of one parameter container whose status flags currently hold
// a flag that can make the data set invalid (the element decides which flags those are and
// reports every change on its status-flag writes). The data-set state is then worked out from
// these few elements instead of a walk over the whole container.

#include <cstddef>
#include <unordered_set>

namespace framework {

class IPrivateDataElement;

class FlaggedElements {
  public:
    // The element's flags now hold (flagged) or no longer hold such a flag.
    void Note(const IPrivateDataElement* element, bool flagged) {
        if (flagged) {
            m_Elements.insert(element);
        } else {
            m_Elements.erase(element);
        }
    }
    const std::unordered_set<const IPrivateDataElement*>& Elements() const { return m_Elements; }
    size_t Count() const { return m_Elements.size(); }

  private:
    std::unordered_set<const IPrivateDataElement*> m_Elements;
};

}  // namespace framework
