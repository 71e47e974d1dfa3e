#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Engine;
}  // namespace engine

// The faults a phone meets every day, injected into a soak at seeded random moments of
// simulated time, each for a while: the network gone (and back, by carrier or wifi), the
// player leaving the app (and coming back), an ad format without fill, with load errors, with
// failing shows or with slow answers (the simulated networks' settings, changed while they
// run), and the app killed and launched again on the same data. Only one fault holds one
// setting at a time, so each ends by putting back what it found.
class SoakFaults {
public:
    enum class Kind { Network, Focus, NoFill, LoadError, ShowFailure, Slow, Kill };
    static constexpr int kKinds = 7;
    static const char* Name(Kind kind);

    explicit SoakFaults(std::mt19937_64& random);

    // After every frame, at `now` seconds of simulated time: ends what is over and starts what
    // is due. True when the app is to be killed now.
    bool AfterFrame(engine::Engine& engine, double now);
    // A new engine, launched at `now`: the faults in its settings and its focus went with the
    // old one; the device's network stays as it was.
    void SessionStarted(engine::Engine& engine, double now);

    // The device's network as the next launch finds it: "none", "carrier" or "wifi".
    const std::string& network() const { return network_; }
    // The player has left the app (the player only waits until back).
    bool away() const { return away_; }
    int64_t count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
    int64_t total() const;

private:
    struct Active {
        std::string what;  // the setting it holds, or "network" / "focus"
        double until;
        std::function<void(engine::Engine&)> end;
    };

    void Start(engine::Engine& engine, double now, Kind kind);
    bool Holds(const std::string& what) const;
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }

    std::mt19937_64& random_;
    double next_ = -1;
    std::vector<Active> active_;
    std::string network_ = "wifi";
    bool away_ = false;
    int64_t counts_[kKinds] = {};
};
