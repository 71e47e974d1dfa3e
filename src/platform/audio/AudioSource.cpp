/*
 * Tracks what a source plays by timestamps alone, with no per-frame work. Once CanPlay agrees and
 * there is a clip, Play notes a start time and PlayOneShot an end time, and both send an entry to
 * AudioLog. The queries then compare those times with AudioState's playback clock, which stands
 * still during the global pause, so nothing here handles pausing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

ENGINE_REGISTER(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume).Range(0, 1);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Private("current", &AudioSource::current_);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

bool AudioSource::CanPlay(const char* what) const {
    // A destroyed source's object may be gone already: not a word about it.
    if (IsDestroyed()) {
        Log::Warning(std::string(what) + " on a destroyed audio source ignored");
        return false;
    }
    const GameObject* go = gameObject();
    if (!go || !go->IsLive() || !go->activeInHierarchy() || !enabled()) {
        Log::Warning(std::string(what) + " on an audio source that is not active and enabled" +
                     (go ? " ('" + go->Path() + "')" : std::string()) + " ignored");
        return false;
    }
    return true;
}

void AudioSource::Record(const AudioClip& played, float playedVolume, bool oneShot) {
    AudioPlay p;
    p.clip = played.GetName();
    // Needs a live object, which CanPlay has established for both callers.
    p.source = gameObject()->Path();
    p.position = transform()->position();
    p.volume = playedVolume;
    p.oneShot = oneShot;
    AudioLog::Record(std::move(p));
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip.isSet()) {
        // Playing with no clip set acts as stopping the previous clip, but one-shots go on.
        playing_ = false;
        current_.reset();
        return;
    }
    current_ = clip;
    playing_ = true;
    startedAt_ = AudioState::Current().PlaybackTime();
    Record(*clip, volume, false);
}

void AudioSource::Stop() {
    playing_ = false;
    current_.reset();
    oneShotEnds_.clear();
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot.isSet()) {
        Log::Warning("PlayOneShot without a clip ignored ('" + gameObject()->Path() + "')");
        return;
    }
    const double now = AudioState::Current().PlaybackTime();
    // Drops the one-shots that have ended, so the list does not grow with every sound ever played.
    std::erase_if(oneShotEnds_, [now](double end) { return end <= now; });
    oneShotEnds_.push_back(now + oneShot->length);
    Record(*oneShot, volume * volumeScale, true);
}

float AudioSource::time() const {
    // playing_ stays true after a clip runs out, so a finished clip reports its full length until
    // Stop or another Play.
    if (!playing_ || !current_.isSet()) return 0.0f;
    const double elapsed = AudioState::Current().PlaybackTime() - startedAt_;
    const double length = current_->length;
    // With a length of 4 and 10 seconds elapsed, a looping clip gives 2 and a plain one 4. A zero
    // length skips fmod, which would yield NaN, and gives 0.
    if (loop && length > 0) return static_cast<float>(std::fmod(elapsed, length));
    return static_cast<float>(std::min(elapsed, length));
}

bool AudioSource::isPlaying() const {
    const double now = AudioState::Current().PlaybackTime();
    if (playing_ && current_.isSet() && (loop || now - startedAt_ < current_->length)) return true;
    return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [now](double end) { return now < end; });
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip.isSet()) {
        Log::Warning("PlayClipAtPoint without a clip ignored");
        return;
    }
    AudioPlay p;
    p.clip = clip->GetName();
    // The source path stays empty, which makes AudioLog trace the position instead.
    p.position = position;
    p.volume = volume;
    p.oneShot = true;
    AudioLog::Record(std::move(p));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip.isSet()) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
