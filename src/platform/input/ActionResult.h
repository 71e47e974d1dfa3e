#pragma once

#include <string>

namespace engine {

// The outcome of a player action: carried out (or queued to be), or refused with the reason.
struct ActionResult {
    bool ok = true;
    std::string reason;

    static ActionResult Done() { return {}; }
    static ActionResult Refused(std::string reason) { return {false, std::move(reason)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace engine
