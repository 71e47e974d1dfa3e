#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/EventList.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Hearer : public Behaviour {
    ENGINE_OBJECT(Hearer, Behaviour)
public:
    void Loaded(const std::string& unit, int size) { heard.push_back(GetName() + " loaded " + unit + " " + std::to_string(size)); }
    void Failed(const std::string& unit, int size) { heard.push_back(GetName() + " failed " + unit + " " + std::to_string(size)); }
    void Closed() { heard.push_back(GetName() + " closed"); }
    void Paid(const std::string& currency, long micros) {
        heard.push_back(GetName() + " paid " + std::to_string(micros) + " " + currency);
        threads.push_back(std::this_thread::get_id());
    }

    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

ENGINE_REGISTER(Hearer) {}

class MemberListenerTest : public ::testing::Test {
protected:
    TestWorld w;
    Hearer* a = w.Add<Hearer>(w.Make("A"));
    Hearer* b = w.Add<Hearer>(w.Make("B"));
    // Held as a scene reference would hold them, so what they heard stays readable once destroyed.
    Ref<Hearer> keepA{a}, keepB{b};
};

// Set-ups that run again (a network that initialises twice) attach their handlers again; each
// handler still runs once per event, and another object or method is another listener.
TEST_F(MemberListenerTest, AnObjectAndMethodAttachOnceHoweverOftenTheyAreAttached) {
    Event<std::string, int> loaded;
    const int first = loaded.AddListener(a, &Hearer::Loaded);
    EXPECT_EQ(loaded.AddListener(a, &Hearer::Loaded), first);
    loaded.AddListener(a, &Hearer::Failed);
    loaded.AddListener(b, &Hearer::Loaded);
    loaded.AddListener([&](std::string, int) { a->heard.push_back("lambda"); });
    loaded.AddListener([&](std::string, int) { a->heard.push_back("lambda"); });
    EXPECT_EQ(loaded.ListenerCount(), 5u);
    loaded.Invoke("u", 3);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"A loaded u 3", "A failed u 3", "lambda", "lambda"}));
    EXPECT_EQ(b->heard, (std::vector<std::string>{"B loaded u 3"}));

    EventList closed;
    closed.AddListener(a, &Hearer::Closed);
    closed.AddListener(a, &Hearer::Closed);
    closed.Invoke();
    EXPECT_EQ(a->heard.back(), "A closed");
    EXPECT_EQ(closed.ListenerCount(), 1u);
}

TEST_F(MemberListenerTest, AListenerIsSkippedOnceItsObjectIsDestroyed) {
    Event<std::string, int> loaded;
    EventList closed;
    loaded.AddListener(a, &Hearer::Loaded);
    loaded.AddListener(b, &Hearer::Loaded);
    closed.AddListener(a, &Hearer::Closed);
    w.engine.Destroy(a->gameObject());
    loaded.Invoke("u", 1);
    closed.Invoke();
    EXPECT_EQ(a->heard, (std::vector<std::string>{"A loaded u 1", "A closed"})) << "destruction waits for the frame's end";
    w.Step();
    loaded.Invoke("u", 2);
    closed.Invoke();
    EXPECT_EQ(a->heard.size(), 2u);
    EXPECT_EQ(b->heard.back(), "B loaded u 2");
}

TEST_F(MemberListenerTest, ARemovedListenerCanBeAttachedAgain) {
    Event<std::string, int> loaded;
    const int id = loaded.AddListener(a, &Hearer::Loaded);
    loaded.RemoveListener(id);
    loaded.Invoke("u", 1);
    EXPECT_TRUE(a->heard.empty());
    EXPECT_NE(loaded.AddListener(a, &Hearer::Loaded), id);
    loaded.RemoveAllListeners();
    loaded.AddListener(a, &Hearer::Loaded);
    loaded.Invoke("u", 2);
    EXPECT_EQ(a->heard, (std::vector<std::string>{"A loaded u 2"}));
}

// A client reporting on its own thread hands its values over; the handler runs on the main
// thread at the next frame, and not at all once its object is gone.
TEST_F(MemberListenerTest, OnMainThreadRunsTheMethodOnTheMainThreadAtTheNextFrame) {
    auto paidA = OnMainThread(a, &Hearer::Paid);
    auto paidB = OnMainThread(b, &Hearer::Paid);
    w.engine.Destroy(b->gameObject());
    w.Step();
    std::thread worker([&] {
        std::string currency = "USD";
        paidA(currency, 1500);
        currency = "EUR";  // the value was taken when it was handed over
        paidB(currency, 7);
        paidA(currency, 8);
    });
    worker.join();
    EXPECT_TRUE(a->heard.empty());
    w.Step();
    EXPECT_EQ(a->heard, (std::vector<std::string>{"A paid 1500 USD", "A paid 8 EUR"}));
    EXPECT_TRUE(b->heard.empty());
    EXPECT_EQ(a->threads, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

}  // namespace
