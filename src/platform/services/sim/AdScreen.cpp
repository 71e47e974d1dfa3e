/*
 * Keeps the simulated screen's state, one optional full-screen ad and a list of views, and carries
 * the player's actions to the network that owns the ad. Networks put ads up and take them down;
 * Close and the click methods only notify the owner, so a closed ad stays up until its owner calls
 * Uncover. An ad is identified by owner address and number together. The owner pointers are not
 * owning, so a network must call Forget before it is destroyed.
 */
#include "platform/services/sim/AdScreen.h"

#include <algorithm>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/services/ServiceContext.h"

namespace engine {

AdScreen& AdScreen::Current() { return ServiceContext::Current().adScreen(); }

bool AdScreen::Cover(Owner& owner, int ad, std::string name) {
    if (cover_) return false;
    // Traced before the name is moved into cover_.
    Trace::Emit("ad", name + " shown");
    // The view kind is only a filler for a full-screen ad: ClickView searches views_ alone.
    cover_ = Shown{&owner, ad, View::Banner, std::move(name), {}};
    return true;
}

void AdScreen::Uncover(const Owner& owner, int ad) {
    // Both parts must match, so a late call for an ad that is no longer up can't remove another
    // one.
    if (!cover_ || cover_->owner != &owner || cover_->ad != ad) return;
    Trace::Emit("ad", cover_->name + " closed");
    cover_.reset();
}

void AdScreen::ShowView(Owner& owner, int ad, View view, std::string name, std::string where) {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const Shown& s) { return s.owner == &owner && s.ad == ad; });
    if (it == views_.end()) {
        Trace::Emit("ad", name + " shown at " + where);
        views_.push_back({&owner, ad, view, std::move(name), std::move(where)});
        return;
    }
    // Showing a view again at the same place leaves no trace line.
    if (it->where == where) return;
    Trace::Emit("ad", it->name + " moved to " + where);
    it->where = std::move(where);
}

void AdScreen::HideView(const Owner& owner, int ad) {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const Shown& s) { return s.owner == &owner && s.ad == ad; });
    if (it == views_.end()) return;
    Trace::Emit("ad", it->name + " hidden");
    views_.erase(it);
}

bool AdScreen::Close() {
    if (!cover_) return false;
    // A copy, because PlayerClosed may call Uncover, which destroys what cover_ holds while it is
    // still in use.
    const Shown up = *cover_;
    up.owner->PlayerClosed(up.ad);
    return true;
}

bool AdScreen::Click() {
    if (!cover_) return false;
    const Shown up = *cover_;
    Trace::Emit("ad", up.name + " clicked");
    up.owner->PlayerClicked(up.ad);
    return true;
}

bool AdScreen::ClickView(View view) {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const Shown& s) { return s.view == view; });
    if (it == views_.end()) return false;
    // Copied for the same reason: the owner may hide or add views during the call, which would
    // invalidate the iterator.
    const Shown shown = *it;
    Trace::Emit("ad", shown.name + " clicked");
    shown.owner->PlayerClicked(shown.ad);
    return true;
}

std::vector<std::string> AdScreen::Describe() const {
    std::vector<std::string> lines;
    if (cover_) lines.push_back(cover_->name + ", over the whole screen");
    for (const Shown& v : views_) lines.push_back(v.name + " at " + v.where);
    return lines;
}

void AdScreen::Forget(const Owner& owner) {
    if (cover_ && cover_->owner == &owner) cover_.reset();
    std::erase_if(views_, [&](const Shown& s) { return s.owner == &owner; });
}

}  // namespace engine
