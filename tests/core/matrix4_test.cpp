#include "core/matrix4.h"

#include <gtest/gtest.h>

#include "graphics/effect_tables.h"

namespace {

class Matrix4 : public testing::Test {
  protected:
    static void SetUpTestSuite() { GetEffectTables().Build(4, 4); }
};

void ExpectMatrix(const CMatrix4& a, const float (&expected)[16], float tolerance = 0.0f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], expected[i], tolerance) << "m" << i;
    }
}

TEST_F(Matrix4, MultiplyIsRowByColumnAndMayWriteIntoAnOperand) {
    CMatrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    CMatrix4 b(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 1, 1, 1);
    CMatrix4 out;
    CMatrix4::Multiply(out, a, b);
    ExpectMatrix(out, {6, 10, 16, 4, 18, 26, 36, 8, 30, 42, 56, 12, 42, 58, 76, 16});
    CMatrix4::Multiply(a, a, b);
    ExpectMatrix(a, {6, 10, 16, 4, 18, 26, 36, 8, 30, 42, 56, 12, 42, 58, 76, 16});
}

TEST_F(Matrix4, TranslateComposesOnTheRight) {
    CMatrix4 m;
    m.TranslateByVector(CVector3(1, 2, 3).Negate());
    m.Translate(10, 0, 0);
    ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, -2, -3, 1});
    m.SetIdentity();
    ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(Matrix4, RotationsUseTheTableSine) {
    CMatrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m.Rotate(0, 0, 0);
    ExpectMatrix(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

    constexpr float kTolerance = 1e-5f;
    // A quarter turn about z takes the row vector (1, 0, 0) to (0, 1, 0): the first row.
    CMatrix4 z;
    z.Rotate(0, 0, 1.5708f);
    ExpectMatrix(z, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-3f);
    // About x, (0, 1, 0) goes to (0, 0, 1); about y, (0, 0, 1) goes to (1, 0, 0).
    CMatrix4 x;
    x.Rotate(1.5708f, 0, 0);
    EXPECT_NEAR(x.m[6], 1.0f, kTolerance);
    CMatrix4 y;
    y.RotateByVector(CVector3(0, 1.5708f, 0));
    EXPECT_NEAR(y.m[8], 1.0f, kTolerance);
    // A negative angle wraps to the same entry as its turn-complement.
    CMatrix4 back;
    back.Rotate(0, 0, -1.5708f);
    EXPECT_NEAR(back.m[1], -1.0f, 1e-3f);
    // The angles compose as Ry x Rx x Rz.
    CMatrix4 all;
    all.Rotate(0.3f, 0.7f, 1.1f);
    CMatrix4 parts;
    parts.Rotate(0, 0.7f, 0);
    parts.Rotate(0.3f, 0, 0);
    parts.Rotate(0, 0, 1.1f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(all.m[i], parts.m[i], kTolerance) << i;
    }
}

TEST_F(Matrix4, AnglesIndexTheTableByTruncation) {
    // 0.0015 rad x 651.9 = 0.98 steps: entry 0, so no rotation at all.
    CMatrix4 m;
    m.Rotate(0, 0, 0.0015f);
    EXPECT_EQ(m.m[0], 1.0f);
    EXPECT_EQ(m.m[1], 0.0f);
    // 0.0016 rad is entry 1.
    m.SetIdentity();
    m.Rotate(0, 0, 0.0016f);
    EXPECT_EQ(m.m[1], GetEffectTables().float_sine[1]);
}

}  // namespace
