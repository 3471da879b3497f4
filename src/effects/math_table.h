// The angle table of the weather and the effect objects: 360 whole degrees in radians, taken
// as i * 3.14 / 180 (3.14, not pi, as the effects were tuned with), and the polar offset of
// an angle. A direction of 0 points down the screen, 90 to the right.
#pragma once

class CMathTable {
  public:
    static constexpr int kAngles = 360;

    CMathTable();

    double GetAngle(int degrees) const { return angles_[Wrap(degrees)]; }
    // x := r * sin, y := r * cos of the tabled angle; any whole degree, negative ones too
    // (-10 is 350). Answers 1.
    int PolarOffset(int degrees, double r, double* x, double* y) const;

  private:
    static int Wrap(int degrees) {
        const int d = degrees % kAngles;
        return d < 0 ? d + kAngles : d;
    }

    double angles_[kAngles];
    // The sine and cosine of each entry, worked out once: the same values the functions give.
    double sines_[kAngles];
    double cosines_[kAngles];
};
