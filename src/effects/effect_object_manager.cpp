/*
 * Spawns sprite objects from emitters, moves them by their velocities and draws them. Pass 0 runs
 * the emitters, whose Emit calls copy a definition's sprite into a free slot; pass 1 steps and
 * draws the live slots. An object and its velocity share the same slot index in two parallel
 * arrays. Movement happens only in the draw pass, so objects stand still without a target or while
 * active_ is 0, though emitters keep running.
 */
#include "effects/effect_object_manager.h"

#include <cstring>

#include "core/random.h"

namespace {

// Ranges, periods and moduli divide: below 1 they count as 1.
int AtLeastOne(int value) {
    return value < 1 ? 1 : value;
}

}  // namespace

CEffectObjectManager::CEffectObjectManager(CSpriteAnime& sprites) : sprites_(sprites) {
    SetName("CEffectObjectManager");
    SetHandlerName("CEffectObjectManager::【エフェクト生成クラス】");
    SetHandler(0, &CEffectObjectManager::OnUpdate);
    SetHandler(1, &CEffectObjectManager::OnDraw);
}

CEffectObjectManager::~CEffectObjectManager() {
    // Clear uses sprites_, so the CSpriteAnime passed to the constructor must outlive this object.
    Clear();
}

int CEffectObjectManager::LoadDefinition(int index, const char* file) {
    if (index < 0 || index >= kDefinitions) {
        return 0;
    }
    SEffectDef& definition = definitions_[index];
    // The old sprite and picture go before the load, so they are gone even when the load fails.
    sprites_.Clear(definition.sprite, &definition.image);
    return sprites_.Load(definition.sprite, &definition.image, file);
}

SEffectEmitter* CEffectObjectManager::GetEmitter(int index) {
    return index >= 0 && index < kEmitters ? &emitters_[index] : nullptr;
}

int CEffectObjectManager::Emit(int emitter) {
    const SEffectEmitter* e = GetEmitter(emitter);
    if (e == nullptr || e->definition < 0 || e->definition >= kDefinitions) {
        return 0;
    }
    const SEffectDef& definition = definitions_[e->definition];
    int slot = next_slot_;
    // Searches round the ring from the slot used last: with 98 and 99 busy it goes on to 0. After
    // kObjects busy slots it gives up and leaves next_slot_ unchanged.
    for (int tried = 0; objects_[slot].active; slot = (slot + 1) % kObjects) {
        if (++tried == kObjects) {
            return 1;  // every slot is busy
        }
    }
    next_slot_ = slot;
    SSpriteAnime& object = objects_[slot];
    object = definition.sprite;
    object.active = 1;
    // The range extends from x upward, not around it: x 100 with range 20 gives 100 to 119, and
    // range 0 gives 100.
    object.ownerX = core::Random() % AtLeastOne(e->x_range) + e->x;
    object.ownerY = core::Random() % AtLeastOne(e->y_range) + e->y;
    double vx = 0.0, vy = 0.0;
    // Without both flags the object starts with zero velocity.
    if (e->motion == 1 && e->polar == 1) {
        const int angle = e->angle == -1 ? core::Random() % 360 : e->angle;
        math_.PolarOffset(angle, static_cast<int>(e->speed), &vx, &vy);
    }
    SVelocity& velocity = velocities_[slot];
    CVelocity::InitVelocity(velocity, object.ownerX, object.ownerY, vx, vy);
    velocity.friction_x = e->friction_x;
    velocity.friction_y = e->friction_y;
    return 1;
}

int CEffectObjectManager::RunEmitters() {
    for (int i = 0; i < kEmitters; ++i) {
        SEffectEmitter& e = emitters_[i];
        if (!e.active) {
            continue;
        }
        if (e.mode == kModePeriodic) {
            // Period 30 and burst 3 emit three objects on every 30th call; a period of 0 emits on
            // every call.
            if (++e.tick >= AtLeastOne(e.period)) {
                e.tick = 0;
                for (int n = 0; n < e.burst; ++n) {
                    Emit(i);
                }
            }
        } else if (e.mode == kModeRandom && core::Random() % AtLeastOne(e.period) < e.burst) {
            // At most one object a frame in this mode: period 100 and burst 5 emit in about 5 of
            // 100 frames.
            Emit(i);
        }
    }
    return 1;
}

int CEffectObjectManager::MoveAndDraw(CDirectDrawSurface* target) {
    if (target == nullptr) {
        return 0;
    }
    for (int i = 0; i < kObjects; ++i) {
        if (objects_[i].active != 1) {
            continue;
        }
        // Stepped before drawing, so a new object first appears one step from its spawn point.
        CVelocity::StepVelocity(velocities_[i]);
        sprites_.Draw(objects_[i], target, static_cast<int>(velocities_[i].x),
                      static_cast<int>(velocities_[i].y), 1);
    }
    return 1;
}

int CEffectObjectManager::Clear() {
    for (SEffectDef& definition : definitions_) {
        // The sprite is still needed by this call, so it is zeroed only afterwards. The image is a
        // class object and is cleared through the call, never by memset.
        sprites_.Clear(definition.sprite, &definition.image);
        definition.sprite = {};
        std::memset(definition.header, 0, sizeof definition.header);
    }
    // All zero bytes mean an inactive emitter and a free object slot.
    std::memset(emitters_, 0, sizeof emitters_);
    std::memset(objects_, 0, sizeof objects_);
    std::memset(velocities_, 0, sizeof velocities_);
    next_slot_ = 0;
    return 1;
}

int CEffectObjectManager::OnUpdate() {
    return RunEmitters();
}

int CEffectObjectManager::OnDraw() {
    if (active_ && target_ != nullptr) {
        MoveAndDraw(target_);
    }
    return 1;
}
