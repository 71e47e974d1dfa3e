#pragma once

namespace engine {

// What the device is made of.
class SystemInfo {
public:
    // Megabytes of memory: the set value, else the machine's MemTotal from /proc/meminfo
    // (0, with one warning, where that cannot be read).
    static int systemMemorySize();
    // A negative value goes back to the machine's.
    static void SetSystemMemorySize(int megabytes);
};

}  // namespace engine
