/*
 * Reports a memory size set for the current engine, or else the machine's own, which is read once
 * and then shared by all engines.
 */
#include "platform/app/SystemInfo.h"

#include <fstream>
#include <string>

#include "platform/app/DeviceState.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

int MachineMemoryMb() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (in >> key) {
        // The file counts in kilobytes: 16384000 becomes 16000 MB.
        if (key == "MemTotal:" && in >> kb) return static_cast<int>(kb / 1024);
        // Skips the rest of the line, so the next word read is a key.
        in.ignore(1 << 16, '\n');
    }
    Log::Warning("SystemInfo: the machine's memory size cannot be read from /proc/meminfo; reporting 0 MB");
    return 0;
}

}  // namespace

int SystemInfo::systemMemorySize() {
    const int set = DeviceState::Current().systemMemoryMb;
    if (set >= 0) return set;
    static const int machine = MachineMemoryMb();
    return machine;
}

void SystemInfo::SetSystemMemorySize(int megabytes) { DeviceState::Current().systemMemoryMb = megabytes < 0 ? -1 : megabytes; }

}  // namespace engine
