#include "app/process_objects.h"

#include "core/engine_log.h"
#include "core/engine_time.h"
#include "core/mouse.h"
#include "graphics/direct_draw_manager.h"
#include "graphics/effect_tables.h"
#include "graphics/surface_registry.h"
#include "sound/sound_manager.h"

// Each object is made on first use and ends after the objects made before it end (the
// language ends such objects in the reverse order of their making), so touching them here in
// order fixes both orders.
void BuildProcessObjects() {
    GetTimePeriod();
    GetEffectTables();
    GetGlobalMouse();
    GetDirectDrawManager();
    GetSurfaceRegistryCount();
    BuildSoundStreamList();
    GetEngineLog();
}
