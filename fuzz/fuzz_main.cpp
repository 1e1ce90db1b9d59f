// The libFuzzer entry of one target, chosen at build time by CORVANE_FUZZ_TARGET.
#include <cstdlib>
#include <string_view>

#include "fuzz_targets.h"

namespace {
corvane::fuzz::Target findTarget() {
    const std::string_view name = CORVANE_FUZZ_TARGET;
    for (const auto& t : corvane::fuzz::coreTargets())
        if (t.name == name) return t.run;
#ifdef CORVANE_FUZZ_PLATFORM
    for (const auto& t : corvane::fuzz::platformTargets())
        if (t.name == name) return t.run;
#endif
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const corvane::fuzz::Target target = findTarget();
    target({data, size});
    return 0;
}
