#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace engine {

// A slider with a float value kept between minValue and maxValue.
class Slider : public Behaviour {
    ENGINE_OBJECT(Slider, Behaviour)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    // Raised with the new value whenever SetValue changes it.
    Event<float> onValueChanged;

    // The value, within the range as it stands now.
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // A move by the player: only an active, enabled, interactable slider takes it.
    bool Move(float v);

private:
    float Clamp(float v) const;
    float value_ = 0.0f;
};

}  // namespace engine
