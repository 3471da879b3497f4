// An emitter of animated sprite objects: ten definitions, ten emitters that spawn objects
// periodically or at random around a point, and a hundred live objects that move by their
// velocity and are drawn each frame. The application owns one; nothing in the game drives it.
#pragma once

#include <cstdint>

#include "core/game_task.h"
#include "effects/math_table.h"
#include "graphics/direct_draw_surface.h"
#include "graphics/sprite_anime.h"
#include "script/velocity.h"

struct SEffectDef {
    int32_t header[2];
    SSpriteAnime sprite;
    CDirectDrawSurface image;
};

struct SEffectEmitter {
    int32_t active;
    int32_t x, y;
    int32_t x_range, y_range;
    int32_t mode;    // 0 periodic, 1 random
    int32_t tick;    // frames counted toward the period
    int32_t period;  // mode 0; the modulus in mode 1
    int32_t burst;   // mode 0; the threshold in mode 1
    int32_t definition;
    int32_t motion;
    int32_t spare;
    double speed;
    int32_t polar;
    int32_t friction_x, friction_y;
    int32_t angle;  // degrees; -1 random
    int32_t spare_words[4];
};
static_assert(sizeof(SEffectEmitter) == 88);

class CEffectObjectManager : public CGameTask {
  public:
    static constexpr int kDefinitions = 10;
    static constexpr int kObjects = 100;
    static constexpr int kEmitters = 10;
    static constexpr int kModePeriodic = 0;
    static constexpr int kModeRandom = 1;

    explicit CEffectObjectManager(CSpriteAnime& sprites);
    ~CEffectObjectManager() override;

    // One object from emitter e. 0 for an emitter or definition outside 0..9; 1 otherwise,
    // also when every object slot is busy.
    int Emit(int emitter);
    // Every active emitter's frame: a periodic one bursts on its period, a random one emits
    // when rand() % modulus < threshold. Answers 1.
    int RunEmitters();
    // Every live object moves by its velocity and is drawn with its animation stepped.
    // 0 without a target, else 1.
    int MoveAndDraw(CDirectDrawSurface* target);
    // Definitions' pictures released; definitions, emitters and objects zeroed.
    int Clear();
    int OnUpdate();
    int OnDraw();

    // Loads definition i's sprite and picture. The sprite loader's answer; 0 outside 0..9.
    int LoadDefinition(int index, const char* file);
    SEffectEmitter* GetEmitter(int index);
    const SSpriteAnime& GetObject(int index) const { return objects_[index]; }
    const SVelocity& GetVelocity(int index) const { return velocities_[index]; }
    int GetNextSlot() const { return next_slot_; }
    void SetTarget(CDirectDrawSurface* target, int active) {
        target_ = target;
        active_ = active;
    }

  private:
    CSpriteAnime& sprites_;
    int32_t active_ = 0;
    CDirectDrawSurface* target_ = nullptr;
    SEffectDef definitions_[kDefinitions] = {};
    SSpriteAnime objects_[kObjects] = {};
    SVelocity velocities_[kObjects] = {};
    SEffectEmitter emitters_[kEmitters] = {};
    int32_t next_slot_ = 0;
    CMathTable math_;
};
