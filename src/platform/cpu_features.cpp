#include "platform/cpu_features.h"

namespace platform {

#if defined(__x86_64__) || defined(__i386__)
bool CpuHasMmx() {
    return __builtin_cpu_supports("mmx");
}
bool CpuHasSse2() {
    return __builtin_cpu_supports("sse2");
}
bool CpuHasAvx2() {
    return __builtin_cpu_supports("avx2");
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
#endif

}  // namespace platform
