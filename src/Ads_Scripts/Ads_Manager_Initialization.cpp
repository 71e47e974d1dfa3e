#include "Ads_Scripts/Ads_Manager.h"

using namespace engine;

void Ads_Manager::InitializeAdmob() {
    // filled in with the networks' start-up
}

void Ads_Manager::InitializeMaxlovin() {
    // filled in with the networks' start-up
}

void Ads_Manager::MediationAdapterConsent(const std::string& /*AdapterClassname*/) {
    // filled in with the networks' start-up
}

void Ads_Manager::OnSecondNetworkInitialized(const engine::InitializationStatus& /*status*/) {
    // filled in with the networks' start-up
}

void Ads_Manager::OnFirstNetworkInitialized(const engine::SdkConfiguration& /*configuration*/) {
    // filled in with the networks' start-up
}
