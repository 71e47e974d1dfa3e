#include "TracePrinter.h"

#include "Printable.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

// "Canvas/Panel on" -> the object, if it is a panel: under a canvas, or a canvas of its own
// that draws over the screen (the connectivity watcher's copy of its panel), not a HUD.
bool IsPanel(const std::string& path) {
    if (!Engine::HasCurrent()) return false;
    GameObject* go = Engine::Current().Find(path);
    if (!go) return false;
    Transform* parent = go->transform()->parent();
    if (!parent) return go->GetComponent<Canvas>() && go->GetComponent<Image>();
    return parent->gameObject()->GetComponentInParent<Canvas>() != nullptr;
}

}  // namespace

void TracePrinter::Line(double gameTime, const std::string& scene, const char* what, const std::string& text) {
    std::fprintf(out_, "%9.2f  %-14s %-11s %s\n", gameTime, scene.empty() ? "-" : Printable(scene).c_str(), what,
                 Printable(text).c_str());
}

void TracePrinter::Write(const TraceEvent& e) {
    if (e.channel == "active") {
        // "Path on" / "Path off"
        size_t space = e.text.rfind(' ');
        if (space == std::string::npos) return;
        std::string path = e.text.substr(0, space);
        bool on = e.text.compare(space + 1, std::string::npos, "on") == 0;
        if (!IsPanel(path)) return;
        Line(e.gameTime, e.scene, on ? "shown" : "hidden", path);
        return;
    }
    Line(e.gameTime, e.scene, e.channel.c_str(), e.text);
}

void TracePrinter::Write(const LogEntry& entry) {
    std::string scene = Engine::HasCurrent() ? Engine::Current().ActiveScene().name() : std::string();
    const char* what = entry.level == LogLevel::Info ? "log" : entry.level == LogLevel::Warning ? "warning" : "error";
    Line(entry.gameTime, scene, what, entry.text);
}
