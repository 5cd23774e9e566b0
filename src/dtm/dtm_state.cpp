/*
 * Builds the helper objects of one DTM instance and decides when its navigation tree is
 * recomputed. Init fills the state that the free functions later find through the context. A
 * change noted during a transfer only sets a flag; the call at the end of the transfer recomputes
 * the tree once if the flag is set, however many changes were noted.
 */
#include "dtm/dtm_state.h"

#include "dtm/i_navigation.h"
#include "dtm/navigation.h"
#include "dtm/trace.h"
#include "framework/dtm_context.h"

namespace dtm {

void DTMState::Init(framework::DTMContext& DTMContext) {
    WriteTrace("DTMState-Init", "Begin", &DTMContext);

    LastOpPhase = std::make_shared<framework::OpPhase>();

    Archive = std::make_shared<framework::DTMArchive>();
    DTMContext.AddPersistObject(Archive, Archive->ClassName());

    // Reads [DTMOptions] of the INI file once, for the life of the instance.
    DTMOptions = std::make_shared<clsDTMOptions>();

    // Loads the tree file from the context's XML data folder at once.
    auto navigation = std::make_shared<clsNavigation>();
    navigation->AttachDTMContext(DTMContext);
    // Stored only after the attach has returned, so an error in it leaves the member unchanged.
    Navigation = navigation;

    PersistMan = std::make_shared<clsPersistMan>();
    DTMContext.AddPersistObject(PersistMan, PersistMan->ClassName());

    UnitCollection.Clear();

    WriteTrace("DTMState-Init", "End", &DTMContext);
}

std::shared_ptr<DTMState> DTMStateOf(const framework::DTMContext& context) {
    return std::dynamic_pointer_cast<DTMState>(context.DTMState());
}

void UpdateNavigationTree(const framework::DTMContext& context) {
    const std::shared_ptr<DTMState> state = DTMStateOf(context);
    if (!state) return;
    // Cleared before the recomputation, so a change noted while it runs stays pending for the next
    // one.
    state->NavigationTreePending = false;
    if (const auto navigation = std::dynamic_pointer_cast<INavigation>(state->Navigation)) {
        navigation->UpdateCurTreeStructure();
    }
}

void NoteNavigationTreeChange(const framework::DTMContext& context) {
    if (const std::shared_ptr<DTMState> state = DTMStateOf(context)) {
        state->NavigationTreePending = true;
    }
}

void UpdatePendingNavigationTree(const framework::DTMContext& context) {
    const std::shared_ptr<DTMState> state = DTMStateOf(context);
    if (state && state->NavigationTreePending) UpdateNavigationTree(context);
}

}  // namespace dtm
