// Tables precomputed once for the screen size, so that transitions and rotations need no
// trigonometry per pixel: three pairs of per-pixel maps (an angle-like value and a distance),
// sine and cosine in 1024 steps scaled by 1024, a float sine of 5120 entries, a 4 x 4 ordered
// dither plane and a clamp table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "core/float_sine.h"

class CEffectTables {
  public:
    // Entries of the clamp table; read at kClampZero + v it gives 0 for v < 0, else v / 2048.
    static constexpr size_t kClampSize = 1048576;
    static constexpr size_t kClampZero = kClampSize / 2;
    static constexpr size_t kTrigSize = 1024;
    static constexpr size_t kFloatSineSize = core::kFloatSineSize;

    CEffectTables() = default;
    virtual ~CEffectTables() = default;
    CEffectTables(const CEffectTables&) = delete;
    CEffectTables& operator=(const CEffectTables&) = delete;

    // Fills every table for a width x height screen. The float sine is always computed; the
    // others are taken from `stored` (the contents of "cr.dat") when it holds exactly the bytes
    // of a table file for this size, and computed otherwise.
    void Build(int width, int height, std::span<const uint8_t> stored = {});

    // The byte size of a table file for a width x height screen.
    static size_t StoredSize(int width, int height);
    // Entry i of the float sine: sin(i * 0.00153398046875), computed in double precision.
    static float FloatSineEntry(size_t i) { return core::FloatSineEntry(i); }

    // Maps of width * height entries, row by row from the top.
    std::vector<int16_t> centred_angle;     // angle-like value about the screen centre
    std::vector<int16_t> centred_distance;  // distance from the screen centre, modulo 1024
    std::vector<int16_t> top_angle;         // angle-like value about the middle of the top edge
    std::vector<int16_t> top_distance;      // distance from the middle of the top edge
    std::vector<int16_t> ring_value;        // ring value about the screen centre
    std::vector<int16_t> ring_distance;     // distance from the screen centre, modulo 1024
    std::vector<int16_t> sine1024;          // sin(2 pi i / 1024) * 1024
    std::vector<int16_t> cosine1024;        // cos(2 pi i / 1024) * 1024
    std::vector<uint8_t> clamp;
    std::vector<uint8_t> dither;    // 4 x 4 ordered dither value of every pixel
    std::vector<float> float_sine;  // sin(i * 0.00153398046875)

  private:
    // Takes the tables from a table file; false (tables left to be computed) unless its size
    // is exactly that of one for this screen.
    bool ReadStored(int width, int height, std::span<const uint8_t> stored);
    void ComputeClamp();
    void ComputeDither(int width, int height);
    // The three pairs of maps, their rows shared out over the processor's cores.
    void ComputeMaps(int width, int height);
    void ComputeMapRows(int width, int height, int first_row, int end_row);
    void ComputeTrig();
};

// The process-wide tables, built by the engine application as its window comes up. While
// an EffectTablesBuild runs, the first caller waits for it to end.
CEffectTables& GetEffectTables();

// Builds the process-wide tables for width x height, taking them from "cr.dat" in the
// current folder when that file has exactly the size of a table file for this screen.
void BuildEffectTables(int width, int height);

// BuildEffectTables on a thread of its own, so that the tables are computed while the window
// shows and the game starts. Finish, the end of the object, or the first GetEffectTables waits
// for them. One build runs at a time, and only the window thread makes, finishes or ends it.
class EffectTablesBuild {
  public:
    EffectTablesBuild(int width, int height);
    ~EffectTablesBuild() { Finish(); }
    EffectTablesBuild(const EffectTablesBuild&) = delete;
    EffectTablesBuild& operator=(const EffectTablesBuild&) = delete;

    static void Finish();
};
