// The effect-object emitter and the snow effect, driven as nothing in the game drives them:
// emitting, the periodic and random emitters, motion with friction, and the snow effect's
// update interval, camera and retiring of flakes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/effect_object_manager.h"
#include "effects/snow_effect.h"
#include "graphics/sprite_files.h"
#include "platform/clock.h"
#include "weather_fixture.h"

namespace {

using effects_test::WeatherTest;

// One definition "spark.def": a single 4 x 4 frame of "spark.png", looping for ever.
class SparkFiles : public graphics::SpriteFiles {
  public:
    // Only "spark.def" loads. The old buffer is freed before the name check, so after a refusal
    // the caller holds null and its size is left as it was.
    int LoadFile(const char* name, int, uint8_t** buffer, uint32_t* size) override {
        FreeBuffer(buffer);
        if (std::strcmp(name, "spark.def") != 0) {
            return 0;
        }
        *buffer = new uint8_t[kSpriteDefinitionSize]();
        // The trailing () above zero-fills the buffer: whatever these seven values and the name
        // don't cover stays zero, and the name copied without its terminator still ends as a C
        // string.
        const int32_t frame[7] = {0, 0, 4, 4, 0, 0, 0};
        std::memcpy(*buffer, frame, sizeof frame);
        std::memcpy(*buffer + kSpriteImageNameOffset, "spark.png", 9);
        *size = kSpriteDefinitionSize;
        return 1;
    }
    // Resetting to null makes a second release harmless, as delete[] on null does nothing;
    // LoadFile depends on this when handed an empty buffer.
    int FreeBuffer(uint8_t** buffer) override {
        delete[] * buffer;
        *buffer = nullptr;
        return 1;
    }
    // Gives the same opaque white picture for whatever name is asked, so a drawn spark must leave
    // pixels that are not black.
    int LoadSurface(const char*, CDirectDrawSurface* surface, CArcFile*) override {
        surface->Release();
        surface->Create(4, 4, kSurfaceSystemMemory, kSurfaceFormat8888);
        surface->Clear(255, 255, 255);
        surface->GetAlphaMap().Fill(255);
        return 1;
    }
};

class EffectObjectsTest : public WeatherTest {
  protected:
    // A failed load ends the test here, before its body runs against an empty definition 0.
    void SetUp() override { ASSERT_EQ(objects_.LoadDefinition(0, "spark.def"), 1); }
    SEffectEmitter& Emitter(int i) { return *objects_.GetEmitter(i); }
    // Adds up the active flags, so the count is right only while a live object's flag is exactly
    // 1.
    int LiveObjects() {
        int live = 0;
        for (int i = 0; i < CEffectObjectManager::kObjects; ++i) {
            live += objects_.GetObject(i).active;
        }
        return live;
    }

    // Declaration order matters: each object is passed to the constructor of the next, and they
    // are destroyed in reverse.
    SparkFiles files_;
    CSpriteAnime sprites_{files_};
    CEffectObjectManager objects_{sprites_};
};

TEST_F(EffectObjectsTest, EmitRefusesUnknownEmittersAndDefinitions) {
    EXPECT_EQ(objects_.Emit(-1), 0);
    EXPECT_EQ(objects_.Emit(10), 0);
    // Emitter 1 itself is valid, so this refusal can come only from its definition index.
    Emitter(1).definition = 10;
    EXPECT_EQ(objects_.Emit(1), 0);
    Emitter(1).definition = 0;
    EXPECT_EQ(objects_.Emit(1), 1);
    EXPECT_EQ(LiveObjects(), 1);
}

TEST_F(EffectObjectsTest, ObjectsSpawnInTheRangeAndMoveAlongTheirAngle) {
    SEffectEmitter& e = Emitter(0);
    e = {};
    e.x = 100;
    e.y = 200;
    e.x_range = 10;
    e.y_range = 0;  // a range below 1 counts as 1 rather than dividing by zero
    e.motion = e.polar = 1;
    e.angle = 90;
    e.speed = 3.7;
    ASSERT_EQ(objects_.Emit(0), 1);
    const SSpriteAnime& object = objects_.GetObject(0);
    // A range of 10 gives offsets 0 to 9, hence 110 is excluded.
    EXPECT_GE(object.ownerX, 100);
    EXPECT_LT(object.ownerX, 110);
    EXPECT_EQ(object.ownerY, 200);
    const SVelocity& v = objects_.GetVelocity(0);
    EXPECT_NEAR(v.vx, 3.0, 0.01);  // the whole part of the speed, at 90 degrees
    EXPECT_NEAR(v.vy, 0.0, 0.01);
    EXPECT_EQ(objects_.MoveAndDraw(nullptr), 0);
    EXPECT_EQ(objects_.MoveAndDraw(&target_), 1);
    // object is a reference, so ownerX is read as it stands after the draw; the velocity's
    // position is one step of 3 ahead of it.
    EXPECT_NEAR(objects_.GetVelocity(0).x, object.ownerX + 3.0, 0.01);
    EXPECT_FALSE(IsBlack());
}

TEST_F(EffectObjectsTest, FrictionSlowsAVelocityToRest) {
    SVelocity v = {};
    CVelocity::InitVelocity(v, 0, 0, 1.25, -0.5);
    v.friction_x = v.friction_y = 1;
    CVelocity::StepVelocity(v);
    EXPECT_DOUBLE_EQ(v.vx, 1.15);
    EXPECT_DOUBLE_EQ(v.vy, -0.5);  // between -1 and 1: kept
    // A step moves by the current speed first and slows it by 0.1 afterwards: 1.25, 1.15 and 1.05
    // are travelled, then 0.95 has a whole part of 0 and becomes rest.
    CVelocity::StepVelocity(v);
    CVelocity::StepVelocity(v);
    EXPECT_EQ(v.vx, 0.0);  // its whole part reached 0
    EXPECT_DOUBLE_EQ(v.x, 1.25 + 1.15 + 1.05);
}

TEST_F(EffectObjectsTest, APeriodicEmitterBurstsOnItsPeriodUntilTheSlotsAreFull) {
    SEffectEmitter& e = Emitter(2);
    e.active = 1;
    e.mode = CEffectObjectManager::kModePeriodic;
    e.period = 3;
    e.burst = 40;
    e.x_range = e.y_range = 1;
    objects_.RunEmitters();
    objects_.RunEmitters();
    EXPECT_EQ(LiveObjects(), 0);
    objects_.RunEmitters();
    EXPECT_EQ(LiveObjects(), 40);
    // Six more runs are two more periods: the first burst brings 40 to 80, the second finds only
    // 20 free slots and stops at 100.
    for (int i = 0; i < 6; ++i) {
        objects_.RunEmitters();
    }
    EXPECT_EQ(LiveObjects(), 100);
    // The result tells that the emitter and definition are valid, not that an object was spawned.
    EXPECT_EQ(objects_.Emit(2), 1);  // every slot busy
    objects_.Clear();
    EXPECT_EQ(LiveObjects(), 0);
    EXPECT_EQ(objects_.GetNextSlot(), 0);
}

TEST_F(EffectObjectsTest, ARandomEmitterWithAThresholdOfZeroNeverEmits) {
    SEffectEmitter& e = Emitter(3);
    e.active = 1;
    e.mode = CEffectObjectManager::kModeRandom;
    e.period = 0;  // the modulus, counted as 1
    // In this mode burst is a threshold, not a number of objects. With a modulus of 1 the draw is
    // 0, and 0 < 0 fails, so the 50 runs don't depend on luck.
    e.burst = 0;
    for (int i = 0; i < 50; ++i) {
        objects_.RunEmitters();
    }
    EXPECT_EQ(LiveObjects(), 0);
    e.burst = 1;  // rand() % 1 < 1 always
    objects_.RunEmitters();
    EXPECT_EQ(LiveObjects(), 1);
}

// Puts counters in handler slots 0 and 1, so the test can tell an update from a draw.
class CountingFlake : public CSnowFlakeTask {
  public:
    CountingFlake() {
        SetHandler(0, &CountingFlake::Update);
        SetHandler(1, &CountingFlake::Draw);
    }
    int updates = 0;
    int draws = 0;

  private:
    int Update() { return ++updates, 0; }
    int Draw() { return ++draws, 0; }
};

TEST_F(WeatherTest, TheSnowEffectUpdatesItsFlakesEvery32MsAndRetiresIdleOnes) {
    platform::ManualClock clock(1000);
    platform::ScopedClock use_clock(clock);
    CountingFlake idle, busy;  // outlive the effect, which takes them out of its list
    CSnowEffect snow;
    busy.busy = 1;
    snow.AddFlake(idle, CSnowEffect::kFlakePriority);
    snow.AddFlake(busy, CSnowEffect::kFlakePriority);
    snow.OnUpdate();
    // The first call updated at 1000. At 1031 only 31 ms have passed, so this call draws without
    // updating; at 1032 the next update is due.
    clock.Advance(31);
    snow.OnUpdate();
    EXPECT_EQ(idle.updates, 1);
    EXPECT_EQ(idle.draws, 2);
    clock.Advance(1);
    snow.OnUpdate();
    EXPECT_EQ(idle.updates, 2);
    snow.SetRetireCount(2);
    // The clock has not moved since the last update, so retiring does not wait for the 32 ms
    // interval.
    snow.OnUpdate();
    EXPECT_EQ(idle.GetKill(), 1);
    EXPECT_EQ(busy.GetKill(), 0);
    // The count drops by one for each flake retired, so what is left of the 2 is the request the
    // busy flake did not meet.
    EXPECT_EQ(snow.GetRetireCount(), 1);  // the busy flake is kept
    // The camera at (0, 0, -2) moves the world by +2 along z.
    EXPECT_FLOAT_EQ(snow.GetView().m[14], 2.0f);
}

}  // namespace
