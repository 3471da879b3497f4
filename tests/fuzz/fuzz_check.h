// The assertion of the fuzz targets: a broken condition stops the run where it failed, in
// builds with and without assertions alike.
#pragma once

inline void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}
