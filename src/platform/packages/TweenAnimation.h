#pragma once

#include "platform/core/Behaviour.h"

namespace engine {

// A tween of the tweening package: plays once (or round and round) over `duration` seconds of
// game time, or of real time with `ignoreTimeScale`, so that it still plays while the game
// stands still. What it animates is the scene's business; progress() is how far it has got.
// With `bringsIntoView` its object waits off the screen until a play has reached its end (a
// pop-up that slides in): what is on it cannot be acted on before.
class TweenAnimation : public Behaviour {
    ENGINE_OBJECT(TweenAnimation, Behaviour)
public:
    float duration = 0.5f;
    bool ignoreTimeScale = false;
    bool loop = false;
    bool playOnEnable = false;
    bool bringsIntoView = false;

    // Plays again from the beginning.
    void Restart();
    // Starts from the beginning unless it is already running.
    void Play();
    void TogglePause();
    void Stop();

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    int timesStarted() const { return starts_; }
    // 0 at the beginning, 1 at the end.
    float progress() const;
    bool InView() const { return !bringsIntoView || arrived_; }

    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    bool arrived_ = false;
    int starts_ = 0;
    float elapsed_ = 0;
};

}  // namespace engine
