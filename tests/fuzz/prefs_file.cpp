// Feeds arbitrary bytes to the preference file reader, which must take exactly what the
// writer writes: bytes it accepts are the ones writing their values gives again, bytes it
// refuses get a reason, and nothing crashes, hangs or leaks. The same bytes, cut into keys
// and values of every kind, must come back whole through a write and a read.
//
//   make fuzz CMAKE_FLAGS=-DDUSKROAD_FUZZ_SECONDS=60
//   build-fuzz/fuzz_prefs_file -max_total_time=60 tests/fuzz/corpus/prefs_file

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsFile.h"

using engine::PrefsFile;

namespace {

PrefsFile::Values Cut(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    PrefsFile::Values values;
    while (in.remaining_bytes() > 0) {
        std::string key = in.ConsumeRandomLengthString(64);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0: values[std::move(key)] = in.ConsumeIntegral<int>(); break;
            case 1: values[std::move(key)] = std::bit_cast<float>(in.ConsumeIntegral<uint32_t>()); break;
            default: values[std::move(key)] = in.ConsumeRandomLengthString(256); break;
        }
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PrefsFile::Values read;
    std::string problem;
    if (PrefsFile::Read(bytes, read, problem)) {
        // Compared as bytes: a float's bits, NaNs included, are what is kept.
        if (PrefsFile::Write(read) != bytes) std::abort();
    } else if (problem.empty() || !read.empty()) {
        std::abort();
    }

    const PrefsFile::Values made = Cut(data, size);
    const std::string written = PrefsFile::Write(made);
    PrefsFile::Values back;
    if (!PrefsFile::Read(written, back, problem) || PrefsFile::Write(back) != written || back.size() != made.size())
        std::abort();
    return 0;
}
