/*
 * Turns the first network's error codes and positions into text through two constant tables, and
 * finds the current client through the service context. The error table is searched by code, while
 * the position table is indexed by the enumerator's value, so its row order matters.
 */
#include "platform/services/FirstNetworkClient.h"

#include <array>

#include "platform/services/ServiceContext.h"

namespace engine {

namespace {

// A code added to the enum needs a row here, or it is missing from EnumNames and prints as a
// number. The array size must rise with it: a row left unfilled would hold a null name.
constexpr std::array<std::pair<AdErrorCode, const char*>, 8> kCodes{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::InvalidAdUnit, "InvalidAdUnit"},
    {AdErrorCode::AdNotReady, "AdNotReady"},
    {AdErrorCode::AlreadyShowing, "AlreadyShowing"},
    {AdErrorCode::DisplayFailed, "DisplayFailed"},
}};

// Both position lists name the same nine places, in the same order.
constexpr std::array<std::pair<const char*, const char*>, 9> kPositions{{
    {"TopLeft", "top left"},
    {"TopCenter", "top centre"},
    {"TopRight", "top right"},
    {"Centered", "centre"},
    {"CenterLeft", "centre left"},
    {"CenterRight", "centre right"},
    {"BottomLeft", "bottom left"},
    {"BottomCenter", "bottom centre"},
    {"BottomRight", "bottom right"},
}};

// The row index serves as the enum value, so "Centered" comes out as 3 and "BottomRight" as 8 for
// both position types.
std::vector<std::pair<std::string, int>> PositionNames() {
    std::vector<std::pair<std::string, int>> names;
    for (size_t i = 0; i < kPositions.size(); ++i) names.emplace_back(kPositions[i].first, static_cast<int>(i));
    return names;
}

// The range is tested while the value is still signed, so a cast-in -1 or 9 gets the fallback text
// instead of reading outside the table.
const char* Words(int position) {
    return position >= 0 && position < static_cast<int>(kPositions.size()) ? kPositions[static_cast<size_t>(position)].second
                                                                           : "somewhere off the screen";
}

}  // namespace

std::vector<std::pair<std::string, int>> EnumNames<AdErrorCode>::Get() {
    std::vector<std::pair<std::string, int>> names;
    for (const auto& [code, name] : kCodes) names.emplace_back(name, static_cast<int>(code));
    return names;
}

std::string AdErrorCodeName(AdErrorCode code) {
    for (const auto& [c, name] : kCodes)
        if (c == code) return name;
    // The enum can hold any int, so a code such as -5001 is returned as "-5001".
    return std::to_string(static_cast<int>(code));
}

std::vector<std::pair<std::string, int>> EnumNames<BannerPosition>::Get() { return PositionNames(); }
std::vector<std::pair<std::string, int>> EnumNames<AdViewPosition>::Get() { return PositionNames(); }

const char* PositionWords(BannerPosition position) { return Words(static_cast<int>(position)); }
const char* PositionWords(AdViewPosition position) { return Words(static_cast<int>(position)); }

FirstNetworkClient& FirstNetworkClient::Current() { return ServiceContext::Current().firstNetwork(); }

void FirstNetworkClient::Install(std::unique_ptr<FirstNetworkClient> client) { ServiceContext::Current().Install(std::move(client)); }

}  // namespace engine
