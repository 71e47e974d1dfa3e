#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the simulated ad networks have put on the phone's screen: at most one full-screen ad
// (an interstitial, a rewarded video, an app-open ad) over the game, and the banners and
// medium rectangles on show. The player's ad actions go through it to the network behind the
// ad, and it traces ("ad") what the player sees: "first network interstitial shown", "closed",
// "clicked", "first network banner shown at top centre", "moved to bottom left", "hidden".
// Names and places only: never an ad unit identifier. Each engine's services have their own.
class AdScreen {
public:
    // The network behind an ad on the screen.
    class Owner {
    public:
        virtual void PlayerClosed(int ad) = 0;
        virtual void PlayerClicked(int ad) = 0;

    protected:
        ~Owner() = default;
    };
    enum class View { Banner, MediumRectangle };

    // The running engine's.
    static AdScreen& Current();

    // A full-screen ad takes the screen; false, with nothing changed, while one is up already.
    bool Cover(Owner& owner, int ad, std::string name);
    // It leaves the screen (nothing when it is not the one up).
    void Uncover(const Owner& owner, int ad);
    bool Covered() const { return cover_.has_value(); }

    // A banner or rectangle is on the screen at `where`; one already on it moves there.
    void ShowView(Owner& owner, int ad, View view, std::string name, std::string where);
    void HideView(const Owner& owner, int ad);

    // The player's actions; false when there is no such ad on the screen.
    bool Close();
    bool Click();
    // The first view of that kind that came on the screen.
    bool ClickView(View view);

    // What is on the screen, the full-screen ad first: "first network interstitial, over the
    // whole screen", "first network banner at top centre".
    std::vector<std::string> Describe() const;

    // A network that goes takes its ads with it, without a trace.
    void Forget(const Owner& owner);

private:
    struct Shown {
        Owner* owner;
        int ad;
        View view;
        std::string name;
        std::string where;
    };
    std::optional<Shown> cover_;
    std::vector<Shown> views_;
};

}  // namespace engine
