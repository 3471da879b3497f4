/*
 * Builds and combines row-major matrices for row vectors. Translate and Rotate make elementary
 * matrices and pass them to Multiply as the right-hand factor, so a new step acts after those
 * already in the matrix. Angles go through a sine table instead of the math library.
 */
#include "core/matrix4.h"

#include <cmath>

#include "core/float_sine.h"

namespace {

constexpr double kTableStepsPerRadian = 651.898782528094;  // 4096 / 6.283184
constexpr int kTableTurn = 4096;
constexpr int kCosineOffset = 1024;

// The float-sine table entry of an angle: truncated toward zero, wrapped into one turn.
int TableIndex(float angle) {
    const double steps = std::trunc(static_cast<double>(angle) * kTableStepsPerRadian);
    // An infinite or NaN angle uses entry 0, because converting such a value to int is undefined.
    if (!std::isfinite(steps)) {
        return 0;
    }
    double wrapped = std::fmod(steps, kTableTurn);
    // fmod keeps the sign of its first operand: -1 step becomes 4095, which keeps the index in 0
    // to 4095.
    if (wrapped < 0) {
        wrapped += kTableTurn;
    }
    return static_cast<int>(wrapped);
}

void SineCosine(float angle, float& s, float& c) {
    const size_t i = static_cast<size_t>(TableIndex(angle));
    const std::span<const float> sine = core::FloatSineTable();
    s = sine[i];
    // The cosine is the sine a quarter turn further on. The index is not wrapped again and reaches
    // 4095 + 1024 = 5119, so the table needs at least 5120 entries.
    c = sine[i + kCosineOffset];
}

}  // namespace

CMatrix4::CMatrix4() {
    SetIdentity();
}

CMatrix4::CMatrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                   float m8, float m9, float m10, float m11, float m12, float m13, float m14,
                   float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

void CMatrix4::SetIdentity() {
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 form the diagonal.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void CMatrix4::Multiply(CMatrix4& out, const CMatrix4& a, const CMatrix4& b) {
    // Collected aside, since writing straight into out would change a or b while their elements
    // are still needed.
    float product[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[r * 4 + k] * b.m[k * 4 + c];
            }
            product[r * 4 + c] = sum;
        }
    }
    for (int i = 0; i < 16; ++i) {
        out.m[i] = product[i];
    }
}

void CMatrix4::Translate(float x, float y, float z) {
    CMatrix4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    Multiply(*this, *this, t);
}

void CMatrix4::Rotate(float ax, float ay, float az) {
    float s;
    float c;
    SineCosine(ay, s, c);
    const CMatrix4 ry(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    SineCosine(ax, s, c);
    const CMatrix4 rx(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    SineCosine(az, s, c);
    const CMatrix4 rz(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // Matrix products do not commute, so changing this order of y, x, z changes the resulting
    // orientation.
    Multiply(*this, *this, ry);
    Multiply(*this, *this, rx);
    Multiply(*this, *this, rz);
}
