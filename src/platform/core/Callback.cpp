/*
 * Turns a failure in a callback into one error line and logs it unless the same object has already
 * reported the same text.
 */
#include "platform/core/Callback.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

std::mutex reportedMutex;
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> reported;
    return reported;
}

std::string Who(const Object& who) {
    std::string path = who.GetName();
    // A component is named by its object's full path, or by its plain name when it has no object.
    if (const auto* c = ObjectCast<const Component>(&who); c && c->gameObject()) path = c->gameObject()->Path();
    else if (const auto* go = ObjectCast<const GameObject>(&who)) path = go->Path();
    return who.GetType().Name() + " '" + path + "'";
}

}  // namespace

void Callback::Report(std::string_view kind, std::string_view name, const Object* who, std::string_view message) {
    std::string text = "Error in " + std::string(kind);
    if (!name.empty()) text += " " + std::string(name);
    if (who) text += " of " + Who(*who);
    text += ": ";
    text += message;
    {
        // The instance id keeps two objects with equal paths apart; 0 stands for no owner. The
        // lock ends before logging, so a Report caused by the logging itself cannot deadlock.
        const std::string key = std::to_string(who ? who->GetInstanceId() : 0) + "|" + text;
        std::lock_guard lock(reportedMutex);
        if (!Reported().insert(key).second) return;
    }
    Log::Error(text);
}

void Callback::ForgetReports() {
    std::lock_guard lock(reportedMutex);
    Reported().clear();
}

std::weak_ptr<const Object> Callback::OwnerForLater() { return owner_ ? owner_->weak_from_this() : std::weak_ptr<const Object>(); }

}  // namespace engine
