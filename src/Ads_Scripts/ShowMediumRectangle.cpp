#include "Ads_Scripts/ShowMediumRectangle.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

using namespace engine;

ENGINE_REGISTER(ShowMediumRectangle) { t.Private("mediation", &ShowMediumRectangle::mediation); }

void ShowMediumRectangle::Awake() { mediation = Engine::Current().FindFirstActive<Ads_Manager>(); }

void ShowMediumRectangle::OnEnable() {
    if (mediation && Application::IsNetworkReachable()) mediation->ShowMediumBanner();
}

// Offline too: a rectangle shown before the network went stays no longer than its holder.
void ShowMediumRectangle::OnDisable() {
    if (mediation) mediation->HideMediumBanner();
}
