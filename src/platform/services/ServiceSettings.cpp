/*
 * Registers the fields of each settings record under the names they carry in the settings file,
 * with lower bounds on some numbers, and passes reading, overriding and listing on to
 * SettingsReader. ServiceSettings is the root: its five sections are records themselves, so dotted
 * paths such as "firstNetwork.banner.fill" follow the nesting of the registrations. Records that
 * derive from another get the base's fields through shared templates, called before their own are
 * added. Load and Apply write into whichever object the caller passes, while Current gives the one
 * held by the running engine's context.
 */
#include "platform/services/ServiceSettings.h"

#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/services/ServiceContext.h"

namespace engine {

namespace {

// A field of a base record, registered with the record that holds it.
template <class R, class F, class B>
void Inherited(RecordBuilder<R>& t, const char* name, F B::*member) {
    // A pointer to an inherited member has the base's type even when named through the derived
    // record: &Rewarded::show is a member pointer of FullScreen. The cast turns it into one of R,
    // the record being registered.
    t.Field(name, static_cast<F R::*>(member));
}

// Templated on the record so that one list serves Format itself and, through
// FirstNetworkFullScreen, FullScreen and Rewarded. A field added here appears in all three.
template <class R>
void FirstNetworkFormat(RecordBuilder<R>& t) {
    using F = ServiceSettings::FirstNetwork::Format;
    Inherited(t, "fill", &F::fill);
    Inherited(t, "loadFrames", &F::loadFrames);
    // Inherited returns nothing to chain on, so the bound is set on the builder. AtLeast names no
    // field and must directly follow the registration it limits; a field put in between would take
    // the bound instead.
    t.AtLeast(1);
    Inherited(t, "revenue", &F::revenue);
    t.AtLeast(0);
    Inherited(t, "errorCode", &F::errorCode);
    Inherited(t, "errorMessage", &F::errorMessage);
}

template <class R>
void FirstNetworkFullScreen(RecordBuilder<R>& t) {
    using F = ServiceSettings::FirstNetwork::FullScreen;
    FirstNetworkFormat(t);
    Inherited(t, "show", &F::show);
    Inherited(t, "showErrorCode", &F::showErrorCode);
    Inherited(t, "showErrorMessage", &F::showErrorMessage);
}

// The second network's Format is a separate type with its own payment fields, so it can't share
// the first network's list. Its amounts are whole millionths: the banner default of 200 is 0.0002,
// the same figure as the first network's banner revenue.
template <class R>
void SecondNetworkFormat(RecordBuilder<R>& t) {
    using F = ServiceSettings::SecondNetwork::Format;
    Inherited(t, "fill", &F::fill);
    Inherited(t, "loadFrames", &F::loadFrames);
    t.AtLeast(1);
    Inherited(t, "paidMicros", &F::paidMicros);
    Inherited(t, "currency", &F::currency);
    Inherited(t, "errorMessage", &F::errorMessage);
}

}  // namespace

ENGINE_REGISTER_RECORD(ServiceSettings) {
    t.Field("analytics", &ServiceSettings::analytics);
    t.Field("android", &ServiceSettings::android);
    t.Field("firstNetwork", &ServiceSettings::firstNetwork);
    t.Field("secondNetwork", &ServiceSettings::secondNetwork);
    t.Field("remoteConfig", &ServiceSettings::remoteConfig);
}

ENGINE_REGISTER_RECORD(ServiceSettings::Analytics) {
    t.Field("dependencyStatus", &Analytics::dependencyStatus);
    // Zero is allowed here, unlike the other frame counts: the check is then due in the frame that
    // asks for it and completes the first time its queued callback runs.
    t.Field("checkFrames", &Analytics::checkFrames).AtLeast(0);
}

ENGINE_REGISTER_RECORD(ServiceSettings::Android) {
    t.Field("available", &Android::available);
    t.Field("failStep", &Android::failStep);
    t.Field("failMessage", &Android::failMessage);
}

ENGINE_REGISTER_RECORD(ServiceSettings::FirstNetwork) {
    t.Field("initializes", &FirstNetwork::initializes);
    t.Field("initFrames", &FirstNetwork::initFrames).AtLeast(1);
    t.Field("networkName", &FirstNetwork::networkName);
    t.Field("banner", &FirstNetwork::banner);
    t.Field("mrec", &FirstNetwork::mrec);
    t.Field("interstitial", &FirstNetwork::interstitial);
    t.Field("rewarded", &FirstNetwork::rewarded);
    t.Field("appOpen", &FirstNetwork::appOpen);
}

ENGINE_REGISTER_RECORD(ServiceSettings::FirstNetwork::Format) { FirstNetworkFormat(t); }

ENGINE_REGISTER_RECORD(ServiceSettings::FirstNetwork::FullScreen) { FirstNetworkFullScreen(t); }

// Three levels end up in one flat record: the load fields, then the show fields, then the reward's
// own. In the file, rewarded.fill and rewarded.watchSeconds therefore sit side by side.
ENGINE_REGISTER_RECORD(ServiceSettings::FirstNetwork::Rewarded) {
    FirstNetworkFullScreen(t);
    t.Field("watchSeconds", &Rewarded::watchSeconds).AtLeast(0);
    t.Field("rewardLabel", &Rewarded::rewardLabel);
    t.Field("rewardAmount", &Rewarded::rewardAmount);
}

ENGINE_REGISTER_RECORD(ServiceSettings::SecondNetwork) {
    t.Field("initializes", &SecondNetwork::initializes);
    t.Field("initFrames", &SecondNetwork::initFrames).AtLeast(1);
    t.Field("notReadyDescription", &SecondNetwork::notReadyDescription);
    t.Field("adapters", &SecondNetwork::adapters);
    t.Field("banner", &SecondNetwork::banner);
    t.Field("interstitial", &SecondNetwork::interstitial);
    t.Field("appOpen", &SecondNetwork::appOpen);
}

ENGINE_REGISTER_RECORD(ServiceSettings::SecondNetwork::Format) { SecondNetworkFormat(t); }

ENGINE_REGISTER_RECORD(ServiceSettings::SecondNetwork::FullScreen) {
    SecondNetworkFormat(t);
    // `show` belongs to this record, so here the cast in Inherited changes nothing; only the
    // fields from SecondNetworkFormat need it.
    Inherited(t, "show", &FullScreen::show);
    Inherited(t, "showErrorMessage", &FullScreen::showErrorMessage);
}

ENGINE_REGISTER_RECORD(ServiceSettings::SecondNetwork::Adapter) {
    t.Field("name", &Adapter::name);
    t.Field("ready", &Adapter::ready);
    t.Field("description", &Adapter::description);
}

ENGINE_REGISTER_RECORD(ServiceSettings::RemoteConfig) {
    t.Field("initializes", &RemoteConfig::initializes);
    t.Field("initError", &RemoteConfig::initError);
    t.Field("initFrames", &RemoteConfig::initFrames).AtLeast(1);
    t.Field("fetchFrames", &RemoteConfig::fetchFrames).AtLeast(1);
    t.Field("origin", &RemoteConfig::origin);
    t.Field("values", &RemoteConfig::values);
}

// The reference is to the live settings, so writing through it changes what the simulated clients
// read next.
ServiceSettings& ServiceSettings::Current() { return ServiceContext::Current().settings; }

bool ServiceSettings::Load(const std::string& path, ServiceSettings& into, std::vector<std::string>& errors) {
    Diagnostics diagnostics;
    const bool ok = SettingsReader::ReadFile(path, into, diagnostics);
    // Messages are added after those already in `errors`, which is never cleared, so one list can
    // gather the problems of several files. Success is told by the return value, not by an empty
    // list.
    errors.insert(errors.end(), diagnostics.Messages().begin(), diagnostics.Messages().end());
    return ok;
}

bool ServiceSettings::Apply(std::string_view assignment, ServiceSettings& into, std::string& error) {
    return SettingsReader::Assign(assignment, into, error);
}

// Both lists come from the registered record type, so a section or key registered above shows up
// in them with no second list to keep in step.
std::vector<std::string> ServiceSettings::Sections() { return SettingsReader::Sections(RecordType()); }

std::vector<std::string> ServiceSettings::Keys() { return SettingsReader::Keys(RecordType()); }

}  // namespace engine
