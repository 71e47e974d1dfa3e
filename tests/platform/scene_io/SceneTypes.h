/*
 * Declares a small set of types that covers the kinds of member a scene file can fill: plain
 * values, an enumeration, references, lists, a map, records and events. A Probe's Hear methods
 * turn the call they get into one line of text in a shared list, starting with the object's name,
 * so a test can tell which object was called and with what argument. Awake adds to a shared
 * counter instead.
 */
#pragma once

// Small registered types that the scene files of these tests are written against.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

// Angry is 5 and not 1, so a value's number differs from its position in the list.
enum class Mood { Calm = 0, Angry = 5 };

// Kept in step with Mood by hand: a new enumerator needs a pair here with the same number.
template <>
struct engine::EnumNames<Mood> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Calm", 0}, {"Angry", 5}}; }
};

struct Line {
    ENGINE_RECORD(Line);
    std::string speaker;
    std::string text;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::AudioClip> voice;
};

class ProbeData : public engine::Object {
    ENGINE_OBJECT(ProbeData, engine::Object)
public:
    int level = 0;
    std::string title;
    engine::Ref<engine::AudioClip> music;
};

// Every kind of field, and methods of every argument kind that record what they were given.
class Probe : public engine::Behaviour {
    ENGINE_OBJECT(Probe, engine::Behaviour)
public:
    static std::vector<std::string>& Heard();
    static int& Awakened();

    // Counts calls over all Probes together, not for one object.
    void Awake() override { ++Awakened(); }
    void Hear() { Heard().push_back(GetName()); }
    void HearInt(int v) { Heard().push_back(GetName() + " int " + std::to_string(v)); }
    // std::to_string writes six decimals, so 0.5 is recorded as "float 0.500000".
    void HearFloat(float v) { Heard().push_back(GetName() + " float " + std::to_string(v)); }
    void HearText(const std::string& v) { Heard().push_back(GetName() + " text " + v); }
    void HearFlag(bool v) { Heard().push_back(GetName() + " flag " + (v ? "true" : "false")); }
    // An empty reference is recorded as "object none".
    void HearObject(engine::Ref<engine::GameObject> v) { Heard().push_back(GetName() + " object " + (v ? v->GetName() : "none")); }
    // Records the number, not the name: Mood::Angry gives "mood 5".
    void HearMood(Mood v) { Heard().push_back(GetName() + " mood " + std::to_string(static_cast<int>(v))); }

    bool flag = false;
    int count = 0;
    float speed = 0;
    double amount = 0;
    std::string label;
    engine::Vector3 offset{0, 0, 0};
    engine::Quaternion turn{1, 0, 0, 0};
    glm::vec4 tint{0, 0, 0, 0};
    Mood mood = Mood::Calm;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Probe> peer;
    engine::Ref<engine::Behaviour> any;
    engine::Ref<engine::AudioClip> clip;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<ProbeData> data;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    std::vector<int> numbers;
    std::vector<Line> lines;
    std::map<std::string, int> scores;
    engine::EventList onFire;
    engine::Event<float> onLevel;
    engine::Event<std::string, Mood> onPair;
    int secret = 0;
};
