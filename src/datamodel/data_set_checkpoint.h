#pragma once
// DataSetCheckpoint: what the project keeps of a data set at one moment (the value and unit of
// every element whose change marks the data set changed, ElementMode &H10) together with the
// data set's mark ("DataStatus" and the container's modified mark), so that a run the user
// abandons (a wizard's Cancel) can tell whether it left every kept value as it was and, if so,
// give the data set its mark back, or give every kept value back (RestoreKeptValues). The mark
// describes the data set against what the project held then: once the data set was saved or loaded
// since, no mark is given back.

#include <cstdint>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

class DataSetCheckpoint {
  public:
    // Holds the present kept values and the mark; replaces what was held.
    void Take(const framework::Parameters& parameters);
    // Forgets what was held.
    void Clear();
    bool Taken() const { return m_Taken; }
    // Every held element that holds its value and unit again gets back its mark of a change
    // not yet sent (clsDataElement::UnsentChange). When something is held, the data set was
    // neither saved nor loaded since, and every held element holds its value and unit again:
    // "DataStatus"
    // (announced when it changes) and the modified mark become what was held, and the result is
    // True. What was held is forgotten in any case.
    bool RestoreMarkIfUnchanged(framework::Parameters& parameters);
    // Gives every held element that holds another value or unit its held value and unit back,
    // announced as a change (so the rules follow, and what they change of the held elements in
    // turn is given back too, a few passes at most). What is held stays held.
    void RestoreKeptValues(framework::Parameters& parameters);

  private:
    struct Kept {
        DataElementRef Element;
        platform::Variant Value;
        uint8_t Unit = 0;
        bool UnsentChange = false;
    };
    std::vector<Kept> m_Kept;
    platform::Variant m_DataStatus;
    int32_t m_Modified = 0;
    uint32_t m_ProjectGeneration = 0;
    bool m_Taken = false;
};

}  // namespace datamodel
