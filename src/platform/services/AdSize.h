#pragma once

#include <string>

namespace engine {

// The size of a second-network banner: one of the network's fixed sizes, or the anchored
// adaptive size that the network works out for a width in the orientation of the moment.
class AdSize {
public:
    // The width of the whole screen, for the adaptive size.
    static constexpr int FullWidth = -1;

    static const AdSize Banner;       // 320 by 50
    static const AdSize SmartBanner;  // the screen's width, the height the network picks
    static const AdSize Leaderboard;  // 728 by 90
    static AdSize AnchoredAdaptive(int width);

    int width() const { return width_; }
    int height() const { return height_; }
    bool IsAdaptive() const { return kind_ == Kind::Adaptive; }
    // "320x50", "smart", "adaptive at full width", "adaptive at 300"
    std::string Describe() const;

    bool operator==(const AdSize&) const = default;

private:
    enum class Kind { Fixed, Smart, Adaptive };
    constexpr AdSize(Kind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}

    Kind kind_;
    int width_;
    int height_;
};

}  // namespace engine
