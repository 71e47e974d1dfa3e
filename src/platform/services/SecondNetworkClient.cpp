/*
 * Puts second-network banner positions into words and finds the current client through the service
 * context.
 */
#include "platform/services/SecondNetworkClient.h"

#include "platform/services/ServiceContext.h"

namespace engine {

const char* PositionWords(AdPosition position) {
    // With no default case, compilers that check enum switches can point out a position added
    // without words.
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "centre";
    }
    // Reached only by a value cast from outside the enumerators, such as 7.
    return "somewhere off the screen";
}

SecondNetworkClient& SecondNetworkClient::Current() { return ServiceContext::Current().secondNetwork(); }

void SecondNetworkClient::Install(std::unique_ptr<SecondNetworkClient> client) { ServiceContext::Current().Install(std::move(client)); }

}  // namespace engine
