/*
 * Holds a widget's string and traces its changes through SetText, which rejects destroyed widgets
 * before comparing or storing.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {

ENGINE_REGISTER(Text) {
    t.Field("text", &Text::text_).Multiline(3, 10);
    t.Method("SetText", &Text::SetText);
}

void Text::SetText(const std::string& text) {
    if (IsDestroyed()) {
        Log::Warning("SetText on a destroyed Text ignored");
        return;
    }
    if (text == text_) return;
    text_ = text;
    // Without a game object the path is empty, so "Hi" is traced as ": Hi".
    Trace::Emit("text", (gameObject() ? gameObject()->Path() : std::string()) + ": " + text_);
}

}  // namespace engine
