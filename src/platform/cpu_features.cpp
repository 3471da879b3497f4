#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

#include <cstdint>
#endif

namespace platform {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Whether the OS saves the 512-bit state on a switch: XCR0 must hold the SSE, AVX, mask
// register and both upper ZMM parts (bits 1, 2, 5, 6 and 7). XGETBV exists only when CPUID
// reports OSXSAVE (function 1, ECX bit 27).
bool OsSavesZmmState() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & (1u << 27)) == 0) {
        return false;
    }
    uint32_t low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    constexpr uint32_t kZmmState = 0xE6;
    return (low & kZmmState) == kZmmState;
}

}  // namespace

bool CpuHasMmx() {
    return __builtin_cpu_supports("mmx");
}
bool CpuHasSse2() {
    return __builtin_cpu_supports("sse2");
}
bool CpuHasAvx2() {
    return __builtin_cpu_supports("avx2");
}
bool CpuHasAvx512() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vbmi") && OsSavesZmmState();
}
#else
bool CpuHasMmx() {
    return false;
}
bool CpuHasSse2() {
    return false;
}
bool CpuHasAvx2() {
    return false;
}
bool CpuHasAvx512() {
    return false;
}
#endif

}  // namespace platform
