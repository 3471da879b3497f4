// The 4 x 4 matrix of the snow effect's view transform.
//
// Sixteen floats in row-major order (m[0] to m[3] the first row). Vectors are rows multiplied
// from the left, so a translation sits in m[12], m[13], m[14].
#pragma once

#include "core/vector3.h"

class CMatrix4 {
  public:
    CMatrix4();  // the identity
    CMatrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
             float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15);
    virtual ~CMatrix4() = default;
    CMatrix4(const CMatrix4&) = default;
    CMatrix4& operator=(const CMatrix4&) = default;

    void SetIdentity();
    // out = a x b; out may be a or b.
    static void Multiply(CMatrix4& out, const CMatrix4& a, const CMatrix4& b);
    // this = this x T, T the translation by (x, y, z).
    void Translate(float x, float y, float z);
    void TranslateByVector(const CVector3& v) { Translate(v.x, v.y, v.z); }
    // this = this x Ry(ay) x Rx(ax) x Rz(az); angles in radians, sine and cosine taken from
    // the float sine of the effect tables (4096 steps a turn).
    void Rotate(float ax, float ay, float az);
    void RotateByVector(const CVector3& v) { Rotate(v.x, v.y, v.z); }

    float m[16];
};
