/*
 * Registers GUIs by invoke id, sends them broadcasts and tracks their lock state, language and
 * focus. Fake GUIs write each call they receive into one shared log, so a test can compare the
 * exact order of calls across several GUIs. The harder cases are GUIs that change the registry in
 * the middle of a broadcast and GUIs that refuse to close or raise an error.
 */
#include "framework/gui_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/fakes.h"
#include "platform/vb_error.h"

namespace framework {
namespace {

using testing::CallLog;
using testing::FakeGUI;
using testing::FakeModel;
using testing::MakeElement;

class GUIManagerTest : public ::testing::Test {
  protected:
    // The manager keeps a reference of its own. A caller that drops the returned pointer leaves
    // the GUI owned by the registry, which the broadcast test depends on.
    std::shared_ptr<FakeGUI> Register(const std::string& id, bool topLevel = true) {
        auto gui = std::make_shared<FakeGUI>(id, log);
        manager.AddGUI(id, gui, topLevel);
        return gui;
    }

    testing::CallLogPtr log = testing::NewLog();
    GUIManager manager;
};

TEST_F(GUIManagerTest, RegistryKeepsOrderAndComparesIdsWithoutCase) {
    const auto a = Register("AAAA-1", true);
    const auto b = Register("bbbb-2.1$", false);
    const auto c = Register("cccc-3");
    EXPECT_TRUE(manager.GUIIsActive());

    EXPECT_EQ(manager.GetGUI("aaaa-1"), a);
    EXPECT_EQ(manager.GetGUI("nobody"), nullptr);
    EXPECT_TRUE(manager.IsTopLevel("aaaa-1"));
    EXPECT_FALSE(manager.IsTopLevel("BBBB-2.1$"));
    EXPECT_FALSE(manager.IsTopLevel("nobody"));

    // The same id again replaces the entry in its place.
    const auto b2 = std::make_shared<FakeGUI>("b2", log);
    manager.AddGUI("BBBB-2.1$", b2, true);
    // The replaced entry stays second but takes the spelling of the new id, and its top-level flag
    // changes from false to true with it.
    EXPECT_EQ(manager.InvokeIds(), (std::vector<std::string>{"AAAA-1", "BBBB-2.1$", "cccc-3"}));
    EXPECT_EQ(manager.GetGUI("bbbb-2.1$"), b2);
    EXPECT_TRUE(manager.IsTopLevel("bbbb-2.1$"));

    manager.RemoveGUI("aaaa-1");
    // Removing an id that is not registered does nothing and raises no error.
    manager.RemoveGUI("nobody");
    EXPECT_EQ(manager.InvokeIds(), (std::vector<std::string>{"BBBB-2.1$", "cccc-3"}));
    manager.RemoveGUI("bbbb-2.1$");
    manager.RemoveGUI("CCCC-3");
    EXPECT_FALSE(manager.GUIIsActive());

    EXPECT_THROW(manager.AddGUI("x", nullptr, true), platform::VbError);
}

TEST_F(GUIManagerTest, BroadcastsReachEveryGuiInRegistrationOrder) {
    Register("g1");
    Register("g2");

    manager.SetLockState(true);
    EXPECT_TRUE(manager.LockState());
    manager.ParameterChanged(MakeElement("DataStatus"));
    manager.ParameterSetChanged();
    manager.ValidateParameters();
    manager.SetLanguage(1031);
    EXPECT_EQ(manager.LanguageId(), 1031);

    // One broadcast reaches both GUIs before the next begins, and the lock state arrives as 1 or
    // 0.
    EXPECT_EQ(*log, (CallLog{"g1:lock:1", "g2:lock:1", "g1:DataStatus", "g2:DataStatus", "g1:set",
                             "g2:set", "g1:validate", "g2:validate", "g1:language:1031",
                             "g2:language:1031"}));
}

// Each reason is held separately, and the GUIs are locked while at least one remains.
TEST_F(GUIManagerTest, LockStateIsTheUnionOfItsReasons) {
    Register("g1");
    manager.SetLockReason("function", true);
    manager.SetLockReason("refused", true);
    manager.SetLockReason("function", false);  // the other reason still locks
    EXPECT_TRUE(manager.LockState());
    EXPECT_TRUE(manager.HoldsLockReason("refused"));
    manager.SetLockReason("refused", false);
    EXPECT_FALSE(manager.LockState());

    // The unnamed reason of SetLockState(True) outlives a named one; False clears them all.
    manager.SetLockState(true);
    manager.SetLockReason("function", true);
    manager.SetLockReason("function", false);
    EXPECT_TRUE(manager.LockState());
    manager.SetLockReason("function", true);
    manager.SetLockState(false);
    EXPECT_FALSE(manager.LockState());
    EXPECT_FALSE(manager.HoldsLockReason("function"));
    // Nine calls give nine entries: the GUIs are told after each change of a reason, even when the
    // resulting state is the same. The two zeros belong to the release of "refused" and to the
    // final SetLockState(false).
    EXPECT_EQ(*log, (CallLog{"g1:lock:1", "g1:lock:1", "g1:lock:1", "g1:lock:0", "g1:lock:1",
                             "g1:lock:1", "g1:lock:1", "g1:lock:1", "g1:lock:0"}));
}

TEST_F(GUIManagerTest, RegistryChangesDuringABroadcastAreSafe) {
    auto g1 = Register("g1");
    Register("g2");
    Register("g3");
    // g1 closes g2, unregisters itself (the manager held its last reference) and opens g4.
    const std::weak_ptr<FakeGUI> g1Weak = g1;
    // Runs inside ParameterChanged, while the manager is going through its GUIs. The broadcast
    // therefore cannot iterate over the live registry without protection.
    g1->OnParameterChanged = [&](const DataElementPtr&) {
        manager.RemoveGUI("g2");
        manager.RemoveGUI("g1");
        manager.AddGUI("g4", std::make_shared<FakeGUI>("g4", log), true);
        EXPECT_FALSE(g1Weak.expired());  // held by the broadcast while it is called
    };
    // Drops the reference of the test, so that RemoveGUI inside the callback would destroy g1
    // while its own method is running unless the broadcast holds it.
    g1.reset();

    manager.ParameterChanged(MakeElement("x"));

    EXPECT_EQ(*log, (CallLog{"g1:x", "g3:x"}));  // g2 skipped, g4 not in this broadcast
    EXPECT_EQ(manager.InvokeIds(), (std::vector<std::string>{"g3", "g4"}));
    // The hold ends with the broadcast, so a GUI that was removed does not stay alive.
    EXPECT_TRUE(g1Weak.expired());
}

TEST_F(GUIManagerTest, CloseAllAsksEveryGuiAndReportsWhetherAllAgreed) {
    struct Case {
        const char* what;
        int refusing;  // index of the GUI that refuses (-1 none)
        bool throws;   // the refusing one raises an error instead
        bool result;
    };
    const Case cases[] = {
        {"all agree", -1, false, true},
        {"first refuses", 0, false, false},
        {"middle raises an error", 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A manager of its own per case, because GUIs registered for an earlier case would add
        // their close calls to the log.
        GUIManager m;
        log->clear();
        for (int i = 0; i < 3; ++i) {
            auto gui = std::make_shared<FakeGUI>("g" + std::to_string(i), log);
            if (i == c.refusing) {
                const bool throws = c.throws;
                gui->OnClose = [throws] {
                    // An error counts as a refusal. It must neither leave CloseAllGUIs nor stop
                    // the round, so g2 is still asked after g1 has raised one.
                    if (throws) platform::RaiseError(platform::vbErrObjectNotSet);
                    return false;
                };
            }
            m.AddGUI("g" + std::to_string(i), gui, true);
        }
        EXPECT_EQ(m.CloseAllGUIs(), c.result);
        // The log is the same in all cases: a refusal by g0 decides the result but does not spare
        // g1 and g2 the question.
        EXPECT_EQ(*log, (CallLog{"g0:close", "g1:close", "g2:close"}));
    }
}

TEST_F(GUIManagerTest, FocusFollowsEnterExitAndRemoval) {
    Register("g1");
    Register("g2");
    manager.EnterFocus("g1");
    manager.ExitFocus("g2");  // another id leaving does not clear it
    EXPECT_EQ(manager.FocusedGUI(), "g1");
    // Ids compare without case here as well, so G1 releases the focus of g1.
    manager.ExitFocus("G1");
    EXPECT_EQ(manager.FocusedGUI(), "");
    manager.EnterFocus("g2");
    // Removing the focused GUI clears the focus; otherwise FocusedGUI would name an id that is no
    // longer registered.
    manager.RemoveGUI("g2");
    EXPECT_EQ(manager.FocusedGUI(), "");
}

TEST(GUIManagerContextTest, LanguageReachesTheDataModelBeforeTheGuis) {
    auto log = testing::NewLog();
    const auto context = DTMContext::Create();
    // Uses the manager that belongs to a DTMContext, since the language reaches the model through
    // the context. Model and GUI share one log, which makes their order comparable.
    context->Init(nullptr, std::make_shared<FakeModel>(log), nullptr, nullptr);
    context->GUIManager()->AddGUI("g1", std::make_shared<FakeGUI>("g1", log), true);

    context->GUIManager()->SetLanguage(1033);

    EXPECT_EQ(*log, (CallLog{"model:language:1033", "g1:language:1033"}));
}

}  // namespace
}  // namespace framework
