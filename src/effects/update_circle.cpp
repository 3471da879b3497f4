/*
 * Computes one mask value per block from a map value plus the run's progress, and blends the two
 * pictures through those values. Start copies what a run needs from the shared effect tables into
 * small arrays. OnDraw then derives the progress from the time and has BuildBlockRow fill one row
 * of block values at a time. The frame at the last progress value is drawn before the run ends,
 * because FinishRun copies no picture here.
 */
#include "effects/update_circle.h"

#include "core/engine_time.h"
#include "graphics/clamped_lookup_rows.h"
#include "graphics/effect_tables.h"

namespace {

constexpr int kLastProgress = graphics::kClampedLookUpSize - 1;

// How each mode brings the map value plus the progress into the clamp table: mode 0 counts a
// sum outside the map's range as too large.
graphics::OutOfRange RuleOf(int mode) {
    return mode == 0 ? graphics::OutOfRange::kLast : graphics::OutOfRange::kNearerEnd;
}

}  // namespace

CUpdateCircle::CUpdateCircle(int width, int height) : CMaskWipe("CUpdateCircle", width, height) {
    SetHandler(1, &CUpdateCircle::OnDraw);
}

bool CUpdateCircle::Start(uint32_t duration, int mode, CDirectDrawSurface* target,
                          CDirectDrawSurface* old_picture, CDirectDrawSurface* new_picture,
                          CGameTask* owner, Callback callback) {
    if (!HasSurfaces({target, old_picture, new_picture})) {
        return false;
    }
    const CEffectTables& tables = GetEffectTables();
    const size_t pixels = static_cast<size_t>(GetScreenWidth()) * GetScreenHeight();
    if (tables.ring_value.size() != pixels || tables.centred_angle.size() != pixels ||
        tables.clamp.size() != CEffectTables::kClampSize) {
        return Refuse("the effect tables are not built for this screen");
    }
    // The table checks come before this line and leave a current run alone; if PrepareBlocks fails
    // after it, the earlier run has already ended with its callback.
    EndEarlierRun();
    if (!PrepareBlocks(target, old_picture, new_picture)) {
        return false;
    }
    start_ = GetTime();
    duration_ = duration == 0 ? 1 : duration;
    mode_ = mode == 1 ? 1 : 0;
    ReadClampValues();
    look_up_ = graphics::SelectClampedLookUpRow();
    // Needs mode_ to be set already, since the mode picks the map.
    ReadBlockMap();
    Begin(owner, callback);
    return true;
}

int CUpdateCircle::Progress(int mode, uint32_t elapsed, uint32_t duration) {
    // The 64-bit product keeps long runs from overflowing. With a duration of 1000, 500 ms give
    // 512 in mode 0 and 0 in mode 1. The duration must not be 0, which Start ensures by storing 1
    // instead.
    int64_t b = static_cast<int64_t>(elapsed) * 1024 / duration;
    if (mode == 1) {
        b -= 512;
    }
    return b >= 1024 ? kLastProgress : static_cast<int>(b);
}

uint8_t CUpdateCircle::BlockValue(const CEffectTables& tables, int mode, int map, int b) {
    return tables.clamp[static_cast<size_t>(graphics::ClampedIndex(RuleOf(mode), map, b)) * 1024];
}

int CUpdateCircle::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const int b = Progress(mode_, GetTime() - start_, duration_);
    BlendThroughBlocks([this, b](int y, uint8_t* values) { BuildBlockRow(b, y, values); });
    if (b == kLastProgress) {
        FinishRun();
    }
    return 0;
}

void CUpdateCircle::ReadClampValues() {
    const CEffectTables& tables = GetEffectTables();
    for (int e = 0; e <= kLastProgress; ++e) {
        clamp_values_[e] = tables.clamp[static_cast<size_t>(e) * 1024];
    }
}

void CUpdateCircle::ReadBlockMap() {
    const CEffectTables& tables = GetEffectTables();
    const std::vector<int16_t>& map = mode_ == 0 ? tables.ring_value : tables.centred_angle;
    const int width = GetScreenWidth(), height = GetScreenHeight();
    // Rounds up so that a partial block at the edge has its own entry: with blocks of 4, a height
    // of 602 gives 151 rows of blocks.
    blocks_across_ = (width + kBlock - 1) / kBlock;
    block_map_.clear();
    block_map_.reserve(static_cast<size_t>(blocks_across_) * ((height + kBlock - 1) / kBlock));
    for (int y = 0; y < height; y += kBlock) {
        for (int x = 0; x < width; x += kBlock) {
            block_map_.push_back(map[static_cast<size_t>(y) * width + x]);
        }
    }
}

void CUpdateCircle::BuildBlockRow(int b, int y, uint8_t* values) const {
    // Here y is a pixel row: with blocks of 4, y = 8 reads from entry 2 * blocks_across_. The
    // caller's buffer must hold blocks_across_ bytes.
    look_up_(values, block_map_.data() + static_cast<size_t>(y / kBlock) * blocks_across_,
             blocks_across_, b, RuleOf(mode_), clamp_values_);
}
