#pragma once

#include <string>
#include <vector>

namespace testing_support {

// What a simulated network was asked since the last look.
class CallLog {
public:
    explicit CallLog(const std::vector<std::string>& calls) : calls_(calls) {}

    std::vector<std::string> Take() {
        std::vector<std::string> fresh(calls_.begin() + static_cast<long>(seen_), calls_.end());
        seen_ = calls_.size();
        return fresh;
    }

private:
    const std::vector<std::string>& calls_;
    size_t seen_ = 0;
};

}  // namespace testing_support
