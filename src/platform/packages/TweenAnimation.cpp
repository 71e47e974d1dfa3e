/*
 * Restart and Play set the tween going, Update adds frame time while it is neither stopped nor
 * paused, and progress() reads the elapsed share. Reaching the duration either wraps the time or
 * ends the play and sets arrived_, which InView consults. Restart clears arrived_, while Stop
 * leaves it and the elapsed time alone.
 */
#include "platform/packages/TweenAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

ENGINE_REGISTER(TweenAnimation) {
    t.Heading("Tween");
    t.Field("duration", &TweenAnimation::duration).Help("Seconds from beginning to end.");
    t.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale).Help("Plays on real time, also while the game is paused.");
    t.Field("loop", &TweenAnimation::loop);
    t.Field("playOnEnable", &TweenAnimation::playOnEnable);
    t.Field("bringsIntoView", &TweenAnimation::bringsIntoView)
        .Help("Its object is off the screen until a play reaches its end, as a pop-up that slides in.");
    t.Method("Restart", &TweenAnimation::Restart);
    t.Method("Play", &TweenAnimation::Play);
    t.Method("TogglePause", &TweenAnimation::TogglePause);
    t.Method("Stop", &TweenAnimation::Stop);
}

void TweenAnimation::Restart() {
    playing_ = true;
    paused_ = false;
    arrived_ = false;
    elapsed_ = 0;
    ++starts_;
}

void TweenAnimation::Play() {
    // A paused tween is not resumed but starts over.
    if (playing_ && !paused_) return;
    Restart();
}

// This can set paused_ while nothing plays; the next Play clears it.
void TweenAnimation::TogglePause() { paused_ = !paused_; }

void TweenAnimation::Stop() {
    playing_ = false;
    paused_ = false;
}

float TweenAnimation::progress() const {
    if (duration <= 0) return playing_ ? 0.0f : 1.0f;
    return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void TweenAnimation::OnEnable() {
    if (playOnEnable) Restart();
}

void TweenAnimation::Update() {
    if (!playing_ || paused_) return;
    const Engine& e = Engine::Current();
    elapsed_ += static_cast<float>(ignoreTimeScale ? e.unscaledDeltaTime() : e.deltaTime());
    if (elapsed_ < duration) return;
    // A zero duration cannot wrap, so it ends on its first update even with loop set.
    if (loop && duration > 0) {
        // Keeps the overshoot: 0.6 s in a 0.5 s loop continues at 0.1.
        elapsed_ = std::fmod(elapsed_, duration);
    } else {
        elapsed_ = std::max(duration, 0.0f);
        playing_ = false;
        arrived_ = true;
    }
}

}  // namespace engine
