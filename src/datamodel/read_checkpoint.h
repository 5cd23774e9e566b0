#pragma once
// ReadCheckpoint: what a read may store in the elements it reads (their three values, unit,
// status flags, command-error text and mark of a change not yet sent), held from before the
// read starts, so that a read cut off half-way can put back every value it stored and leave
// no half-read record in the data set.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

class ReadCheckpoint {
  public:
    // Holds what the elements hold now (a record stands for its members); replaces what was
    // held.
    void Take(const framework::Parameters& parameters,
              std::span<const framework::DataElementPtr> elements);
    // Forgets what was held.
    void Clear() { m_Held.clear(); }
    bool Taken() const { return !m_Held.empty(); }
    // Gives every held element what was held where it holds something else now and announces
    // it with tracking off (the rules take it as they took the read's value); what was held is
    // forgotten.
    void PutBack(framework::DTMContext& context);

  private:
    struct Held {
        DataElementRef Element;
        platform::Variant Transient;
        platform::Variant Persistent;
        platform::Variant Device;
        uint8_t Unit = 0;
        StatusFlagValue Flags = 0;
        std::string CmdErr;
        bool UnsentChange = false;
    };
    void Hold(const DataElementRef& element);
    std::vector<Held> m_Held;
};

}  // namespace datamodel
