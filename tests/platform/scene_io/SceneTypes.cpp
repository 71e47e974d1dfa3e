/*
 * Ties the text names of fields and methods to the members of Line, ProbeData and Probe, and keeps
 * the two records that Probe's methods write to. A name given here has to stay as it is for as
 * long as a scene file or a binding spells it that way, even if the C++ member is renamed.
 */
#include "SceneTypes.h"

ENGINE_REGISTER_RECORD(Line) {
    t.Field("speaker", &Line::speaker);
    t.Field("text", &Line::text);
    t.Field("target", &Line::target);
    t.Field("voice", &Line::voice);
}

ENGINE_REGISTER(ProbeData) {
    t.Field("level", &ProbeData::level);
    t.Field("title", &ProbeData::title);
    t.Field("music", &ProbeData::music);
}

ENGINE_REGISTER(Probe) {
    t.Field("flag", &Probe::flag);
    t.Field("count", &Probe::count);
    t.Field("speed", &Probe::speed);
    t.Field("amount", &Probe::amount);
    t.Field("label", &Probe::label);
    t.Field("offset", &Probe::offset);
    t.Field("turn", &Probe::turn);
    t.Field("tint", &Probe::tint);
    t.Field("mood", &Probe::mood);
    t.Field("other", &Probe::other);
    t.Field("anchor", &Probe::anchor);
    t.Field("peer", &Probe::peer);
    t.Field("any", &Probe::any);
    t.Field("clip", &Probe::clip);
    t.Field("prefab", &Probe::prefab);
    t.Field("data", &Probe::data);
    t.Field("clips", &Probe::clips);
    t.Field("numbers", &Probe::numbers);
    t.Field("lines", &Probe::lines);
    t.Field("scores", &Probe::scores);
    t.Field("onFire", &Probe::onFire);
    t.Field("onLevel", &Probe::onLevel);
    t.Field("onPair", &Probe::onPair);
    // Registered through Private where the others use Field, although the member itself is public
    // in C++.
    t.Private("secret", &Probe::secret);
    t.Method("Hear", &Probe::Hear);
    t.Method("HearInt", &Probe::HearInt);
    t.Method("HearFloat", &Probe::HearFloat);
    t.Method("HearText", &Probe::HearText);
    t.Method("HearFlag", &Probe::HearFlag);
    t.Method("HearObject", &Probe::HearObject);
    t.Method("HearMood", &Probe::HearMood);
}

// One list for the whole process: entries pile up across Probes and tests until a caller clears it
// through the reference.
std::vector<std::string>& Probe::Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Also shared by the process, so set it to 0 before counting.
int& Probe::Awakened() {
    static int n = 0;
    return n;
}
