/*
 * Defines the preset banner sizes and words any size for display, with the kind deciding whether
 * width and height mean anything.
 */
#include "platform/services/AdSize.h"

namespace engine {

const AdSize AdSize::Banner{Kind::Fixed, 320, 50};
const AdSize AdSize::SmartBanner{Kind::Smart, FullWidth, 0};
const AdSize AdSize::Leaderboard{Kind::Fixed, 728, 90};

AdSize AdSize::AnchoredAdaptive(int width) { return AdSize(Kind::Adaptive, width, 0); }

std::string AdSize::Describe() const {
    switch (kind_) {
        case Kind::Smart: return "smart";
        // FullWidth is -1, a marker and not a measure, so it gets its own wording.
        case Kind::Adaptive: return width_ == FullWidth ? "adaptive at full width" : "adaptive at " + std::to_string(width_);
        case Kind::Fixed: break;
    }
    return std::to_string(width_) + "x" + std::to_string(height_);
}

}  // namespace engine
