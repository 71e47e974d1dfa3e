/*
 * Imitates the Java side with a table of live handles and a log of steps. Operations other than
 * Release first pass Check, which fails them as the settings demand, then resolve their handles,
 * and only then log the step, so one refused at either point leaves no log entry. Handles come
 * from Add and stay valid until Release. Objects remember their constructor arguments, which lets
 * Call find an intent's action when it is handed to startActivity.
 */
#include "platform/services/sim/SimAndroidBridge.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Trace.h"
#include "platform/services/AndroidError.h"
#include "platform/services/ServiceSettings.h"

namespace engine {

namespace {
constexpr const char* kIntentClass = "android.content.Intent";
}

void SimAndroidBridge::Check(const std::string& step) const {
    const auto& s = ServiceSettings::Current().android;
    // Tested first, so an unavailable bridge gives this message even when failStep matches.
    // Settings are read at each step, so a test can switch failures on midway.
    if (!s.available) throw AndroidError("Android bridge not available");
    if (!s.failStep.empty() && s.failStep == step) throw AndroidError(s.failMessage);
}

// The reference points into live_; adding entries leaves it valid, releasing this handle doesn't.
const SimAndroidBridge::Entry& SimAndroidBridge::Lookup(AndroidHandle handle) const {
    auto it = live_.find(static_cast<uint64_t>(handle));
    if (it == live_.end()) throw AndroidError("invalid handle");
    return it->second;
}

AndroidHandle SimAndroidBridge::Add(Entry entry) {
    // Ids start at 1 and are not reused on release, so a released handle isn't mistaken for a
    // newer object.
    const uint64_t id = next_++;
    live_.emplace(id, std::move(entry));
    return static_cast<AndroidHandle>(id);
}

// Strings are quoted and handles shown by class: the arguments "a", 3 and true give `"a", 3,
// true`.
std::string SimAndroidBridge::Describe(const std::vector<AndroidArg>& args) const {
    std::string out;
    for (const auto& a : args) {
        if (!out.empty()) out += ", ";
        if (auto* s = std::get_if<std::string>(&a)) out += "\"" + *s + "\"";
        else if (auto* i = std::get_if<int>(&a)) out += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&a)) out += *b ? "true" : "false";
        else if (auto* f = std::get_if<float>(&a)) out += fmt::format("{}", *f);
        else {
            auto it = live_.find(static_cast<uint64_t>(std::get<AndroidHandle>(a)));
            // A dead handle among the arguments is printed rather than thrown on, unlike one
            // passed as the target, which Lookup rejects.
            out += it == live_.end() ? std::string("<released>") : "<" + it->second.className + ">";
        }
    }
    return out;
}

AndroidHandle SimAndroidBridge::FindClass(const std::string& name) {
    Check(name);
    steps_.push_back("FindClass " + name);
    return Add({true, name, {}});
}

AndroidHandle SimAndroidBridge::GetStaticObject(AndroidHandle cls, const std::string& field) {
    Check(field);
    const Entry& c = Lookup(cls);
    steps_.push_back("GetStatic " + c.className + "." + field);
    // This one field gets a real class name, so that later calls on it are logged as calls on the
    // activity; other fields yield a plain Object.
    const bool activity = c.className == kPlayerClass && field == "currentActivity";
    return Add({false, activity ? kActivityClass : "java.lang.Object", {}});
}

AndroidHandle SimAndroidBridge::NewObject(const std::string& className, const std::vector<AndroidArg>& args) {
    Check(className);
    steps_.push_back("New " + className + "(" + Describe(args) + ")");
    return Add({false, className, args});
}

void SimAndroidBridge::Call(AndroidHandle object, const std::string& method, const std::vector<AndroidArg>& args) {
    Check(method);
    const Entry& o = Lookup(object);
    steps_.push_back("Call " + o.className + "." + method + "(" + Describe(args) + ")");
    // The call is already logged by now; what follows only picks out the action of a started
    // intent. Any other method, argument count or argument type ends here or below without error.
    if (method != "startActivity" || args.size() != 1) return;
    const auto* h = std::get_if<AndroidHandle>(&args[0]);
    if (!h) return;
    // Throws if the intent was released before the call, although the step has been logged,
    // showing <released>.
    const Entry& intent = Lookup(*h);
    if (intent.className != kIntentClass || intent.args.empty()) return;
    if (const auto* action = std::get_if<std::string>(&intent.args[0])) {
        started_.push_back(*action);
        Trace::Emit("android", "startActivity " + *action);
    }
}

void SimAndroidBridge::CallStatic(AndroidHandle cls, const std::string& method, const std::vector<AndroidArg>& args) {
    Check(method);
    const Entry& c = Lookup(cls);
    const std::string call = c.className + "." + method + "(" + Describe(args) + ")";
    steps_.push_back("CallStatic " + call);
    // Kept without arguments, unlike the step and the trace line.
    staticCalls_.push_back(c.className + "." + method);
    Trace::Emit("android", call);
}

// Doesn't go through Check, so handles can be given back even while the settings make other steps
// fail. An unknown or already released handle is ignored.
void SimAndroidBridge::Release(AndroidHandle handle) noexcept {
    auto it = live_.find(static_cast<uint64_t>(handle));
    if (it == live_.end()) return;
    // Logging may throw when memory runs out, which would end the program in a noexcept function.
    // The log line is given up instead, and the handle is still erased.
    try {
        steps_.push_back("Release " + it->second.className);
    } catch (...) {
    }
    live_.erase(it);
}

SimAndroidBridge& SimAndroidBridge::Current() {
    auto* sim = dynamic_cast<SimAndroidBridge*>(&AndroidBridge::Current());
    if (!sim) throw std::logic_error("the running engine's Android bridge is not the stand-in");
    return *sim;
}

}  // namespace engine
