#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

// One thing the soak's player does.
struct SoakAction {
    enum class Kind { Wait, Tap, Slide, Walk, WalkAndUse, Drive, AdClose, AdClick, AdClickBanner, AdClickMRec };
    Kind kind = Kind::Wait;
    std::string path;  // what is tapped, slid, walked or driven to
    double value = 0;  // seconds of a wait; a slider's value
};

// A player who looks at the screen and does something that can be done there, at random
// (seeded): taps a button that is not under a panel, moves a slider, walks to a trigger volume
// or to something usable and uses it, drives to a trigger volume, waits, and closes or clicks
// the ads. Places not yet visited in this level are likelier, and so are the buttons that go
// on with the story rather than pause it or leave it; nobody moves under a panel.
class SoakPlayer {
public:
    explicit SoakPlayer(std::mt19937_64& random);

    // What to do next. `away`: the player has left the app and only waits.
    SoakAction Next(engine::Engine& engine, bool away);
    // A new scene or level: every place is new again.
    void Forget() { visits_.clear(); }

private:
    struct Candidate {
        Candidate(SoakAction::Kind kind, std::string path, double value, double weight)
            : action{kind, std::move(path), value}, weight(weight) {}
        SoakAction action;
        double weight;
    };
    void OnScreen(engine::Engine& engine, std::vector<Candidate>& out);
    double Novelty(const std::string& path) const;
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }

    std::mt19937_64& random_;
    std::map<std::string, int> visits_;
};
