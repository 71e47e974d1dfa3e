/*
 * Checks a watcher that looks at reachability every 5 s of game time and shows a cloned panel
 * while offline. The template stays outside the world, so Clones finds what the watchers made and
 * not the template. The tests switch reachability between two checks, step the clock past the next
 * one and compare the clones with the logged lines. Clones sit in the persistent scene and so can
 * outlive the watcher that made them.
 */
#include <string>
#include <vector>

#include "Ads_Scripts/NetCheck.h"
#include "StartupTest.h"

using namespace engine;

namespace {

// The leading space belongs to the logged text and must stay.
const char* kShown = " No Internet - Panel Shown";
const char* kHidden = " Internet Back - Panel Hidden";
const char* kReenabled = "Internet still off — Re-enabled No Internet panel";

class NetCheckTest : public StartupTest {
protected:
    NetCheckTest() {
        panelTemplate = GameObject::Create("NoInternetPanel");
        auto close = GameObject::Create("Close");
        // The child lets a test see that cloning copies the panel's children too.
        close->transform()->SetParent(panelTemplate->transform(), false);
    }

    NetCheck* MakeWatcher(bool withTemplate = true) {
        watcherObject = Ref<GameObject>(w.Make("Watcher"));
        auto* n = w.Add<NetCheck>(watcherObject.get());
        if (withTemplate) n->noInternetPanelTemplate = panelTemplate;
        return n;
    }
    static void SetOnline(bool online) {
        Application::SetReachability(online ? NetworkReachability::ReachableViaCarrierDataNetwork
                                            : NetworkReachability::NotReachable);
    }
    // Every clone of the panel in the world, live or not yet destroyed.
    std::vector<GameObject*> Clones() {
        std::vector<GameObject*> out;
        w.engine.ForEachObject([&](GameObject& go) {
            // A clone keeps the template's name and has no parent, which is how it is recognised.
            if (go.GetName() == "NoInternetPanel" && !go.transform()->parent()) out.push_back(&go);
        });
        return out;
    }
    int Lines(const char* text) { return Log::Count(LogLevel::Info, text); }

    Ref<GameObject> panelTemplate;
    Ref<GameObject> watcherObject;  // held, so that it can be read after it went
};

TEST_F(NetCheckTest, OfflineAtStartShowsAPersistentCloneAtTheFirstCheckFiveSecondsLater) {
    SetOnline(false);
    MakeWatcher();
    // The first check falls at 5 s, between the 4.9 s here and the 5.1 s below.
    w.StepSeconds(4.9);
    EXPECT_TRUE(Clones().empty());
    w.StepSeconds(0.2);
    ASSERT_EQ(Clones().size(), 1u);
    GameObject* clone = Clones()[0];
    EXPECT_EQ(Lines(kShown), 1);
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_EQ(clone->scene(), &w.engine.PersistentScene());
    EXPECT_NE(clone->transform()->Find("Close"), nullptr);

    w.engine.LoadScene("MainMenu");
    w.Step();
    EXPECT_TRUE(watcherObject->IsDestroyed());
    ASSERT_EQ(Clones().size(), 1u) << "the clone outlives the watcher and its scene";
    EXPECT_FALSE(Clones()[0]->IsDestroyed());
}

TEST_F(NetCheckTest, TheChecksStartWhenTheWatcherIsCreatedEvenIfItIsDisabled) {
    SetOnline(false);
    auto go = Staged("Watcher");
    auto n = go->AddComponent<NetCheck>();
    n->noInternetPanelTemplate = panelTemplate;
    // Disabled before it enters the world, so the checks can't have been started by an enabled
    // component.
    n->SetEnabled(false);
    w.engine.AddToScene(go);
    w.StepSeconds(5.1);
    EXPECT_EQ(Clones().size(), 1u);
    EXPECT_EQ(Lines(kShown), 1);
}

TEST_F(NetCheckTest, ALossBetweenTwoChecksIsNotSeen) {
    MakeWatcher();
    w.StepSeconds(5.5);
    SetOnline(false);
    // Offline lasts from 5.5 s to 9.5 s, between the checks at about 5 s and 10 s.
    w.StepSeconds(4);
    SetOnline(true);
    w.StepSeconds(6);
    EXPECT_TRUE(Clones().empty());
    EXPECT_EQ(Lines(kShown), 0);
}

TEST_F(NetCheckTest, WhileOfflineASwitchedOffPanelComesBackWithALineAndAnOnPanelGivesNone) {
    SetOnline(false);
    MakeWatcher();
    w.StepSeconds(5.1);
    // The check at about 10 s finds the panel on and stays silent; the one at 15 s finds it
    // switched off and turns it on.
    w.StepSeconds(5);
    EXPECT_EQ(Lines(kReenabled), 0);
    Clones()[0]->SetActive(false);
    w.StepSeconds(5);
    EXPECT_TRUE(Clones()[0]->activeSelf());
    EXPECT_EQ(Lines(kReenabled), 1);
    EXPECT_EQ(Lines(kShown), 1);
}

TEST_F(NetCheckTest, ReturnDestroysTheCloneAndTheNextLossClonesAFreshOne) {
    SetOnline(false);
    MakeWatcher();
    w.StepSeconds(5.1);
    // Holding the first clone keeps its memory in use, so the fresh clone can't get the same
    // address and the comparison below means something.
    Ref<GameObject> first(Clones()[0]);
    SetOnline(true);
    w.StepSeconds(5);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_TRUE(Clones().empty());
    EXPECT_EQ(Lines(kHidden), 1);
    SetOnline(false);
    w.StepSeconds(5);
    ASSERT_EQ(Clones().size(), 1u);
    EXPECT_NE(Clones()[0], first.get());
    EXPECT_EQ(Lines(kShown), 2);
}

TEST_F(NetCheckTest, ACloneDestroyedByOthersIsNotReplacedUntilTheNextLoss) {
    SetOnline(false);
    MakeWatcher();
    w.StepSeconds(5.1);
    w.engine.Destroy(Clones()[0]);
    // Three offline checks pass here, at about 10, 15 and 20 s. The change to offline has already
    // been seen, so none of them makes a new clone.
    w.StepSeconds(15);
    EXPECT_TRUE(Clones().empty());
    EXPECT_EQ(Lines(kShown), 1);
    EXPECT_EQ(Lines(kReenabled), 0);
    SetOnline(true);
    w.StepSeconds(5);
    EXPECT_EQ(Lines(kHidden), 0) << "nothing left to hide";
    SetOnline(false);
    w.StepSeconds(5);
    EXPECT_EQ(Clones().size(), 1u);
}

TEST_F(NetCheckTest, WithoutATemplateStateChangesButNothingIsShownOrLogged) {
    SetOnline(false);
    MakeWatcher(false);
    w.StepSeconds(10.1);
    SetOnline(true);
    w.StepSeconds(5);
    EXPECT_TRUE(Clones().empty());
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(NetCheckTest, NoCheckWhileGameTimeIsStopped) {
    MakeWatcher();
    w.engine.SetTimeScale(0);
    SetOnline(false);
    // This would hold six checks if the wait ran on real time.
    w.StepSeconds(30);
    EXPECT_TRUE(Clones().empty());
    w.engine.SetTimeScale(1);
    w.StepSeconds(5.1);
    EXPECT_EQ(Clones().size(), 1u);
}

TEST_F(NetCheckTest, EachWatcherKnowsOnlyItsOwnClone) {
    SetOnline(false);
    MakeWatcher();
    w.StepSeconds(5.1);
    w.engine.Destroy(watcherObject.get());
    auto* second = MakeWatcher();
    (void)second;
    // The first clone is still there but unknown to the second watcher, which therefore makes its
    // own.
    w.StepSeconds(5.1);
    EXPECT_EQ(Clones().size(), 2u);
    SetOnline(true);
    w.StepSeconds(5);
    EXPECT_EQ(Clones().size(), 1u) << "the first watcher's clone stays: nobody else removes it";
}

}  // namespace
