#pragma once
// NavCtrlHelpers: the procedures that set up the parts of the navigation browser and keep them
// in step with the look, the language, the user level and the connection. Each takes its part
// as a plain object and does nothing when the part or the context is missing or the object is
// not that part; none keeps a reference beyond the call. The status bar, the status window
// and the info line are in nav_status.h.

#include <cstdint>
#include <string>

#include "framework/dtm_context.h"
#include "framework/nav_browser.h"

namespace ui {

// The navigation file of the current look: the XML data folder followed by the expanded text
// of "styleGuidePrivate" (private look) or "styleGuideFDT". "" unless that text names an
// existing regular file inside the XML data folder, so a dictionary text never reaches a file
// outside it.
std::string GetStyleGuideName(framework::DTMContext* DTMContext);

// With no element or "CommStatus": the browser's CommunicationSet := a communication object
// is set.
void UpdateCommunicationSet(const platform::ObjectPtr& browser, const platform::ObjectPtr& element,
                            framework::DTMContext* DTMContext);

void InitNavContainer(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);
inline void UpdateNavContainer(const platform::ObjectPtr&, const platform::ObjectPtr&,
                               framework::DTMContext*) {}

void InitHeadline(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);
void SetHeadlineTexts(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);
void UpdateHeadline(const platform::ObjectPtr& part, const platform::ObjectPtr& element,
                    framework::DTMContext* DTMContext);
void ResetHeadlineItemStates(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);

void InitToolbar(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);
void SetToolbarTexts(const platform::ObjectPtr& part, framework::DTMContext* DTMContext);
void UpdateToolbar(const platform::ObjectPtr& part, const platform::ObjectPtr& element,
                   framework::DTMContext* DTMContext);

// Private look: back colour, font, the image list, style 5 and line style 0; FDT look nothing.
void InitTreeView(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                  const platform::ObjectPtr& ImageList);
// Loads the instance's current tree (function 10) or the sub-tree document of the first node
// whose "functionId" is FunctionId (dtm::GetSubTreeXml; "" when none) into the tree part and
// returns the text loaded.
std::string LoadTreeStructure(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                              int32_t FunctionId);
// Selects by "key" = LastKey when given, else by "functionId" for a function other than 10,
// else "Node0".
void SelectStartNode(const platform::ObjectPtr& part, framework::DTMContext* DTMContext,
                     int32_t FunctionId, const std::string& LastKey);
// The tree text with the "$(key)" references of its captions expanded (section "keys", then
// "DTMFunctions" labels); inserted texts are escaped for XML so the tree stays well formed. A
// text that does not parse comes back as it is.
std::string ExpandTreeTexts(const std::string& TreeText, framework::DTMContext* DTMContext);
// Loads ExpandTreeTexts of the tree text into the tree part.
void SetTreeTexts(const platform::ObjectPtr& part, const std::string& TreeText,
                  framework::DTMContext* DTMContext);
inline void UpdateTreeView(const platform::ObjectPtr&, const std::string&,
                           const platform::ObjectPtr&, framework::DTMContext*) {}

}  // namespace ui
