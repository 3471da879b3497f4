// What the processor offers for the pixel routines: the MMX bit the blends are keyed on, and
// the vector units the fast paths may use.
#pragma once

namespace platform {

bool CpuHasMmx();   // CPUID function 1, EDX bit 23
bool CpuHasSse2();  // CPUID function 1, EDX bit 26
bool CpuHasAvx2();  // CPUID function 7, EBX bit 5, with the OS saving the YMM registers
// AVX-512 F, BW, VL, DQ and VBMI, with the OS saving the mask and ZMM registers.
bool CpuHasAvx512();

}  // namespace platform
