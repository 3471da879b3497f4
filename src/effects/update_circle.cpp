#include "effects/update_circle.h"

#include <cstring>

#include "core/engine_time.h"
#include "graphics/effect_tables.h"

namespace {

constexpr int kLastProgress = 1023;

// The map value plus the progress, brought into 0 to 1023 as each mode reads the clamp table.
int ClampedSum(int mode, int map, int b) {
    const int e = map + b;
    if (mode == 0) {
        // A sum outside the map's range counts as too large.
        return e < 0 || e > kLastProgress ? kLastProgress : e;
    }
    return e <= 0 ? 0 : e >= 1024 ? kLastProgress : e;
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
    EndEarlierRun();
    if (!Prepare(target, old_picture, new_picture)) {
        return false;
    }
    start_ = GetTime();
    duration_ = duration == 0 ? 1 : duration;
    mode_ = mode == 1 ? 1 : 0;
    Begin(owner, callback);
    return true;
}

int CUpdateCircle::Progress(int mode, uint32_t elapsed, uint32_t duration) {
    int64_t b = static_cast<int64_t>(elapsed) * 1024 / duration;
    if (mode == 1) {
        b -= 512;
    }
    return b >= 1024 ? kLastProgress : static_cast<int>(b);
}

uint8_t CUpdateCircle::BlockValue(const CEffectTables& tables, int mode, int map, int b) {
    return tables.clamp[static_cast<size_t>(ClampedSum(mode, map, b)) * 1024];
}

int CUpdateCircle::OnDraw() {
    if (GetClicked()) {
        FinishRun();
        return 0;
    }
    const int b = Progress(mode_, GetTime() - start_, duration_);
    ReadClampValues();
    BlendThroughMask([this, b](int first, int end) { BuildMaskRows(b, first, end); });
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

void CUpdateCircle::BuildMaskRows(int b, int first, int end) {
    // A band holds whole blocks but the last.
    static_assert(CDirectDrawSurface::kMaskBlendBand % kBlock == 0);
    const CEffectTables& tables = GetEffectTables();
    const std::vector<int16_t>& map = mode_ == 0 ? tables.ring_value : tables.centred_angle;
    const int width = GetScreenWidth();
    const int mode = mode_;
    const uint8_t* values = clamp_values_;
    for (int y = first; y < end; y += kBlock) {
        uint8_t* first_row = mask_.GetRow(y);
        const int16_t* map_row = map.data() + static_cast<size_t>(y) * width;
        int x = 0;
        for (; x + kBlock <= width; x += kBlock) {
            std::memset(first_row + x, values[ClampedSum(mode, map_row[x], b)], kBlock);
        }
        if (x < width) {
            std::memset(first_row + x, values[ClampedSum(mode, map_row[x], b)], width - x);
        }
        // The block's other rows are the same as its first.
        for (int row = y + 1; row < y + kBlock && row < end; ++row) {
            std::memcpy(mask_.GetRow(row), first_row, width);
        }
    }
}
