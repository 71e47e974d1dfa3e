#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

// Plays one clip at a time, plus any number of overlapping one-shots. A sound plays for its
// clip's length of real time (the time scale does not touch it; the global pause holds it).
// Only a source whose object is active and which is enabled plays; disabling or deactivating
// it stops everything it plays.
class AudioSource : public Behaviour {
    ENGINE_OBJECT(AudioSource, Behaviour)
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays `clip` each time the source becomes active and enabled.
    bool playOnAwake = false;

    // Plays `clip` from the start; whatever Play started before stops.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `oneShot` over whatever plays, at volume × volumeScale.
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.0f);
    // The clip or a one-shot is still within its length (a looping clip until stopped).
    bool isPlaying() const;
    // Seconds since Play, as far as the clip has played.
    float time() const;

    // A one-shot at a point in the world, with no source.
    static void PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    void Record(const AudioClip& played, float playedVolume, bool oneShot);

    bool playing_ = false;
    double startedAt_ = 0;
    Ref<AudioClip> current_;          // what Play started; the field may change meanwhile
    std::vector<double> oneShotEnds_; // on the playback clock
};

}  // namespace engine
