#include "TracePrinter.h"

#include <charconv>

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
    // "%9.2f  %-14s %-11s %s\n", made in one buffer kept from line to line and written at once.
    // to_chars writes a number as printf does, digit for digit; the largest double fits.
    char time[400];
    const char* end = std::to_chars(time, time + sizeof time, gameTime, std::chars_format::fixed, 2).ptr;
    const auto digits = static_cast<size_t>(end - time);
    line_.assign(digits < 9 ? 9 - digits : 0, ' ');
    line_.append(time, digits);
    line_ += "  ";
    const auto padded = [this](size_t from, size_t width) {
        const size_t written = line_.size() - from;
        if (written < width) line_.append(width - written, ' ');
    };
    size_t from = line_.size();
    if (scene.empty()) line_ += '-';
    else AppendPrintable(line_, scene);
    padded(from, 14);
    line_ += ' ';
    from = line_.size();
    line_ += what;
    padded(from, 11);
    line_ += ' ';
    AppendPrintable(line_, text);
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), out_);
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
