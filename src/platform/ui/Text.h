#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace engine {

// A text widget. What it shows is part of the trace: every change is written to the "text"
// channel as "<object path>: <text>".
class Text : public Behaviour {
    ENGINE_OBJECT(Text, Behaviour)
public:
    const std::string& text() const { return text_; }
    // Setting the text it already shows traces nothing.
    void SetText(const std::string& text);

private:
    std::string text_;
};

}  // namespace engine
