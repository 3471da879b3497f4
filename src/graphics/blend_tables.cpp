/*
 * Keeps the blend tables and the MMX flag as process-wide state: the tables are zero until
 * BuildBlendTables runs, the flag is 0 until a refresh or a pin sets it.
 */
#include "graphics/blend_tables.h"

#include "platform/cpu_features.h"

namespace graphics {
namespace {

BlendTables g_tables;
int g_mmx_flag = 0;
int g_mmx_pin = -1;  // -1: follow the processor; 0 or 1: pinned by a test

}  // namespace

const BlendTables& GetBlendTables() {
    return g_tables;
}

void RefreshMmxFlag() {
    g_mmx_flag = g_mmx_pin >= 0 ? g_mmx_pin : (platform::CpuHasMmx() ? 1 : 0);
}

ScopedMmxFlag::ScopedMmxFlag(bool on) : previous_pin_(g_mmx_pin) {
    g_mmx_pin = on ? 1 : 0;
    RefreshMmxFlag();
}

// Restoring the saved pin rather than -1 lets scopes nest, provided they end in reverse order.
ScopedMmxFlag::~ScopedMmxFlag() {
    g_mmx_pin = previous_pin_;
    RefreshMmxFlag();
}

}  // namespace graphics

void BuildBlendTables() {
    auto& tables = graphics::g_tables;
    for (int a = 0; a < 256; ++a) {
        for (int x = 0; x < 256; ++x) {
            const int t1 = x * a / 255;
            int t2 = x * (255 - a) / 255;
            // The two floors together fall short of x by at most one: x = 100, a = 128 gives 50 +
            // 49, so t2 becomes 50.
            if (t1 + t2 != x) {
                ++t2;
            }
            tables.t1[x * 256 + a] = static_cast<uint8_t>(t1);
            tables.t2[x * 256 + a] = static_cast<uint8_t>(t2);
            tables.product[a * 256 + x] = static_cast<uint8_t>(t1);
        }
    }
}

int IsMmxAvailable() {
    return graphics::g_mmx_flag;
}
