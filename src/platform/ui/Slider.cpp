#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

ENGINE_REGISTER(Slider) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value_);
    t.Field("interactable", &Slider::interactable);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float v) const {
    // A range given upside down still has its two ends.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return std::clamp(v, lo, hi);
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) {
    if (IsDestroyed()) {
        Log::Warning("SetValue on a destroyed Slider ignored");
        return;
    }
    const float before = value();
    value_ = Clamp(v);
    // Each listener gets the value set here, even if one before it sets the slider again.
    const float now = value_;
    if (now != before) onValueChanged.Invoke(now);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

bool Slider::Move(float v) {
    if (IsDestroyed() || !isActiveAndEnabled() || !interactable) return false;
    SetValue(v);
    return true;
}

}  // namespace engine
