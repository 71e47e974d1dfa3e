#include "platform/services/ServiceSettings.h"

#include "platform/scene_io/Diagnostics.h"
#include "platform/scene_io/SettingsReader.h"
#include "platform/services/ServiceContext.h"

namespace engine {

ENGINE_REGISTER_RECORD(ServiceSettings) {
    t.Field("analytics", &ServiceSettings::analytics);
    t.Field("android", &ServiceSettings::android);
}

ENGINE_REGISTER_RECORD(ServiceSettings::Analytics) {
    t.Field("dependencyStatus", &Analytics::dependencyStatus);
    t.Field("checkFrames", &Analytics::checkFrames).AtLeast(0);
}

ENGINE_REGISTER_RECORD(ServiceSettings::Android) {
    t.Field("available", &Android::available);
    t.Field("failStep", &Android::failStep);
    t.Field("failMessage", &Android::failMessage);
}

ServiceSettings& ServiceSettings::Current() { return ServiceContext::Current().settings; }

bool ServiceSettings::Load(const std::string& path, ServiceSettings& into, std::vector<std::string>& errors) {
    Diagnostics diagnostics;
    const bool ok = SettingsReader::ReadFile(path, into, diagnostics);
    errors.insert(errors.end(), diagnostics.Messages().begin(), diagnostics.Messages().end());
    return ok;
}

bool ServiceSettings::Apply(std::string_view assignment, ServiceSettings& into, std::string& error) {
    return SettingsReader::Assign(assignment, into, error);
}

std::vector<std::string> ServiceSettings::Sections() { return SettingsReader::Sections(RecordType()); }

std::vector<std::string> ServiceSettings::Keys() { return SettingsReader::Keys(RecordType()); }

}  // namespace engine
