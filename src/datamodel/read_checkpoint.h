#pragma once
// ReadCheckpoint: a page's read as a run of its own (RunNotes of the kind Read): it notes from
// the read's start what the read may store in the elements it reads (a record stands for its
// members), and the read's answers store for it (its request carries the notes), the rules
// following them included, so that a read cut off half-way or failed can undo what it stored
// and leave no half-read record in the data set; the notes of an open run its stores ended go
// back to that run. A store from outside the read (a typed value, another transfer) ends the
// note of its element: that element is not put back.

#include <memory>
#include <span>

#include "datamodel/run_notes.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace datamodel {

class ReadCheckpoint {
  public:
    // Notes what the elements hold now; replaces what was noted.
    void Take(const std::shared_ptr<framework::Parameters>& parameters,
              std::span<const framework::DataElementPtr> elements);
    // Forgets what was noted.
    void Clear() { m_Notes->Close(); }
    bool Taken() const { return m_Notes->IsOpen(); }
    // The notes the read's request stores for.
    const std::shared_ptr<RunNotes>& Notes() const { return m_Notes; }
    // Gives every noted element what was noted where it holds something else now, announced
    // with tracking off (the rules follow the values put back), and forgets it.
    void PutBack(framework::DTMContext& context);

  private:
    std::shared_ptr<RunNotes> m_Notes = std::make_shared<RunNotes>(RunNotes::Kind::Read);
};

}  // namespace datamodel
