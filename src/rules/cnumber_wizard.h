#pragma once
// The step logic of the order-code question wizard of the device identification method. The
// method shows one question per wizard state (2 to 7) as a selection element; when the user
// presses Next it calls NextCNumberQuestion with its state and its order-code text and changes
// to the state returned: 3 to 7 the next question, 8 the code is complete, 0 the question path
// ends without a code.
//
//   step 2  question 7  position 6        step 5  question 2  position 8 or 8 to 10
//   step 3  question 8  position 7        step 6  question 3  position 9
//   step 4  question 1  position 8 or 8 to 10   step 7  question 4  position 10
//
// Step 2 starts the code afresh ("QH520" and position 6); later steps append. A code the
// wizard completes always has ten characters: every route that reaches 8 has supplied
// positions 6 to 10, and a code that a caller has brought out of step (another length) ends
// the path with 0 instead of being completed.

#include <cstdint>
#include <string>

#include "framework/dtm_context.h"

namespace rules {

// Reads the answer of Step's question element (compared as a number), appends the characters
// it stands for to CNumber and returns the next step. A step outside 2 to 7, or an answer the
// step does not know where the position cannot be defaulted (steps 4 to 7), returns 0 and
// leaves CNumber as it was.
int16_t NextCNumberQuestion(framework::DTMContext& DTMContext, int16_t Step, std::string& CNumber);

}  // namespace rules
