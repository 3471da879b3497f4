/*
 * Fills the per-pixel maps, trigonometric tables, dither plane and clamp table for one screen
 * size, either from the bytes of a table file or by computing them. One process-wide set is
 * shared: EffectTablesBuild fills it on a background thread, and GetEffectTables joins a pending
 * build before handing the set out. When the maps are computed, their rows are split again over
 * helper threads, each writing only its own rows.
 */
#include "graphics/effect_tables.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

#include "core/byte_order.h"
#include "core/float_sine.h"
#include "platform/file_system.h"

namespace {

constexpr double kInvPi = 0.3183098861837907;
constexpr double kInvTwoPi = 0.15915494309189535;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTrigStep = 0.006135923151542565;  // 2 pi / 1024
constexpr size_t kClampRun = 2048;
// Fewer rows than this are not worth a thread of their own.
constexpr int kMinRowsPerPart = 32;

constexpr uint8_t kDitherMatrix[16] = {10, 4, 6, 8, 12, 0, 2, 14, 7, 9, 11, 5, 3, 15, 13, 1};

// An angle-like value folded into 0 to 1023: negative values are lifted by one turn,
// others taken modulo 1024, then truncated toward zero.
int16_t WrapAngle(double a) {
    const double wrapped = a < 0 ? a + 1024.0 : std::fmod(a, 1024.0);
    return static_cast<int16_t>(wrapped);
}

int16_t WrapDistance(double distance) {
    return static_cast<int16_t>(std::fmod(distance, 1024.0));
}

// Little-endian 16-bit values from a table file.
const uint8_t* ReadWords(const uint8_t* from, std::vector<int16_t>& into) {
    for (int16_t& v : into) {
        v = static_cast<int16_t>(core::ReadLe16(from));
        from += 2;
    }
    return from;
}

const uint8_t* ReadBytes(const uint8_t* from, std::vector<uint8_t>& into) {
    std::copy(from, from + into.size(), into.begin());
    return from + into.size();
}

}  // namespace

size_t CEffectTables::StoredSize(int width, int height) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One byte per pixel for the dither plane, then the clamp table, six 16-bit maps and two
    // 16-bit trig tables: 640 x 480 gives 5046272.
    return pixels + kClampSize + 6 * 2 * pixels + 2 * 2 * kTrigSize;
}

void CEffectTables::Build(int width, int height, std::span<const uint8_t> stored) {
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Sizing comes before ReadStored, whose helpers read as many entries as each vector holds.
    for (auto* map : {&centred_angle, &centred_distance, &top_angle, &top_distance, &ring_value,
                      &ring_distance}) {
        map->assign(pixels, 0);
    }
    sine1024.assign(kTrigSize, 0);
    cosine1024.assign(kTrigSize, 0);
    clamp.assign(kClampSize, 0);
    dither.assign(pixels, 0);
    const std::span<const float> sine = core::FloatSineTable();
    float_sine.assign(sine.begin(), sine.end());
    if (ReadStored(width, height, stored)) {
        return;
    }
    ComputeClamp();
    ComputeDither(width, height);
    ComputeMaps(width, height);
    ComputeTrig();
}

bool CEffectTables::ReadStored(int width, int height, std::span<const uint8_t> stored) {
    if (stored.size() != StoredSize(width, height)) {
        return false;
    }
    const uint8_t* at = stored.data();
    at = ReadBytes(at, dither);
    at = ReadBytes(at, clamp);
    // The list order is the file's layout, not the declaration order; swapping two entries would
    // load wrong tables unnoticed, since the total size still matches.
    for (auto* table : {&centred_angle, &top_angle, &ring_value, &centred_distance, &top_distance,
                        &ring_distance, &sine1024, &cosine1024}) {
        at = ReadWords(at, *table);
    }
    return true;
}

void CEffectTables::ComputeClamp() {
    for (size_t i = 0; i < 256; ++i) {
        // The 256 runs of 2048 fill exactly the upper half; the lower half keeps the zeros from
        // Build, which is what clamps negative values. An offset of 5000 lands in run 2.
        const auto run = clamp.begin() + static_cast<std::ptrdiff_t>(kClampZero + kClampRun * i);
        std::fill(run, run + kClampRun, static_cast<uint8_t>(i));
    }
}

void CEffectTables::ComputeDither(int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            dither[static_cast<size_t>(y) * width + x] = kDitherMatrix[(y % 4) * 4 + x % 4];
        }
    }
}

void CEffectTables::ComputeMaps(int width, int height) {
    // Every entry depends on its own pixel only, so the rows can be computed in any order on
    // any thread and give the same bytes as one pass from the top.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 480 rows, 8 cores give 8 parts of 60 rows, while 20 cores are cut to 480 / 32 = 15
    // parts. Below 64 rows the caller does everything.
    const int parts = std::clamp(static_cast<int>(cores), 1, std::max(1, height / kMinRowsPerPart));
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(parts - 1));
    const auto part_start = [&](int part) {
        return static_cast<int>(int64_t{height} * part / parts);
    };
    // Rows from `computed_here` on, whose helper could not be started, are done here.
    int computed_here = height;
    for (int part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back(&CEffectTables::ComputeMapRows, this, width, height,
                                 part_start(part), part_start(part + 1));
        } catch (const std::system_error&) {
            // With 4 parts of 120 rows and a failure at part 2, the one helper has rows 120 to 239
            // and the caller does 0 to 119 and 240 to 479.
            computed_here = part_start(part);
            break;
        }
    }
    ComputeMapRows(width, height, 0, part_start(1));
    ComputeMapRows(width, height, computed_here, height);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

void CEffectTables::ComputeMapRows(int width, int height, int first_row, int end_row) {
    const int cx = width / 2;
    const int cy = height / 2;
    size_t i = static_cast<size_t>(first_row) * static_cast<size_t>(width);
    for (int y = first_row; y < end_row; ++y) {
        for (int x = 0; x < width; ++x, ++i) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double distance = std::hypot(dx, dy);
            // Dividing by pi leaves -1 to 1, taken as radians, so the value is not linear in the
            // angle: straight below the centre gives sin(0.5) * 1024, cut to 490, and straight
            // above gives 533.
            centred_angle[i] = WrapAngle(std::sin(std::atan2(dy, dx) * kInvPi) * 1024.0);
            centred_distance[i] = WrapDistance(distance);

            const double top_dy = y;
            top_angle[i] = WrapAngle(std::sin(std::atan2(top_dy, dx) * kInvTwoPi) * 1024.0);
            top_distance[i] = WrapDistance(std::hypot(dx, top_dy));

            double r = distance * kTwoOverPi;
            // The floor avoids dividing by zero at the centre and holds the value at 861 out to
            // about 9.87 pixels; farther out it falls, to 100 at distance 100.
            if (r <= kTwoPi) {
                r = kTwoPi;
            }
            ring_value[i] = WrapAngle(std::sin(kTwoPi / r) * 1024.0);
            ring_distance[i] = centred_distance[i];
        }
    }
}

void CEffectTables::ComputeTrig() {
    for (size_t i = 0; i < kTrigSize; ++i) {
        const double t = static_cast<double>(i) * kTrigStep;
        // The cast truncates toward zero, so entry 128 is 724. Entry 256 is a full 1024, one above
        // the top of the wrapped maps.
        sine1024[i] = static_cast<int16_t>(std::sin(t) * 1024.0);
        cosine1024[i] = static_cast<int16_t>(std::cos(t) * 1024.0);
    }
}

namespace {

CEffectTables& Tables() {
    static CEffectTables tables;
    return tables;
}

// The build of an EffectTablesBuild; `pending` is set while its thread may still run.
struct PendingBuild {
    std::atomic<bool> pending{false};
    std::thread thread;
};

PendingBuild& Pending() {
    static PendingBuild build;
    return build;
}

}  // namespace

CEffectTables& GetEffectTables() {
    if (Pending().pending.load(std::memory_order_acquire)) {
        EffectTablesBuild::Finish();
    }
    return Tables();
}

void BuildEffectTables(int width, int height) {
    std::vector<uint8_t> stored;
    platform::InputFile file;
    const size_t expected = CEffectTables::StoredSize(width, height);
    if (file.Open("cr.dat") && file.Size() == expected) {
        stored.resize(expected);
        if (file.ReadAt(0, stored.data(), expected) != expected) {
            stored.clear();
        }
    }
    // Uses Tables() directly: on the build thread GetEffectTables could call Finish, and the
    // thread would wait for itself.
    Tables().Build(width, height, stored);
}

EffectTablesBuild::EffectTablesBuild(int width, int height) {
    // Assigning to a std::thread that is still joinable ends the program, and two builds would
    // write the same tables, so an earlier build is finished first.
    Finish();
    PendingBuild& build = Pending();
    try {
        build.thread = std::thread(BuildEffectTables, width, height);
        build.pending.store(true, std::memory_order_release);
    } catch (const std::system_error&) {
        BuildEffectTables(width, height);  // no thread to spare: build them now
    }
}

void EffectTablesBuild::Finish() {
    PendingBuild& build = Pending();
    // After an earlier Finish, or a build made on the calling thread, there is nothing to join, so
    // a repeated call only clears the flag.
    if (build.thread.joinable()) {
        build.thread.join();
    }
    build.pending.store(false, std::memory_order_release);
}
