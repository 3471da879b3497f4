// The transition command "Update" and the game main object's hand-over to a transition: the
// old scene kept in Src, the new one composed into Dst, and the game task out of the list
// until the transition calls it back.
#include <cstdint>

#include "core/error_log.h"
#include "script/game_main.h"
#include "script/game_services.h"
#include "script/scene_transitions.h"
#include "script/script_commands.h"

namespace {

using script::TransitionKind;

// The cross-fade from the screen into the scene after a quick load.
constexpr uint32_t kScreenFadeMs = 1000;

constexpr char kNoTransition[] = "[×]画面切り替えを開始できませんでした";
constexpr char kUnknownTransition[] = "[×]画面切り替えの種類が見つかりませんでした";
constexpr char kNoRulePicture[] = "[×]画面切り替えのルール画像を読み込めませんでした";

struct SKindName {
    const char* name;
    TransitionKind kind;
};

constexpr SKindName kKinds[] = {
    {"Cross", TransitionKind::kCross},
    {"MaskCross", TransitionKind::kMaskCross},
    {"MaskCrossR", TransitionKind::kMaskCrossReversed},
    {"Waip", TransitionKind::kWipe},
    {"Circle", TransitionKind::kCircle},
    {"Blind", TransitionKind::kBlind},
    {"Water", TransitionKind::kWater},
    {"NoiseC", TransitionKind::kNoise},
    {"ImageCross", TransitionKind::kImageCross},
    {"ImageBlind", TransitionKind::kImageBlind},
    {"Pattern", TransitionKind::kPattern},
};

// The sides of "ImageCross" that slide a gradient in, numbered 0 to 3.
constexpr const char* kSides[] = {"left", "top", "right", "bottom"};

// The water always lasts this long, whatever the command says.
constexpr uint32_t kWaterDuration = 3000;

bool FindKind(const char* name, TransitionKind& kind) {
    for (const SKindName& entry : kKinds) {
        if (CScriptParser::Equals(name, entry.name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

bool UsesRulePlane(TransitionKind kind) {
    return kind == TransitionKind::kMaskCross || kind == TransitionKind::kMaskCrossReversed ||
           kind == TransitionKind::kImageCross || kind == TransitionKind::kImageBlind;
}

// A count from the script plus one, kept inside the int range.
int CountPlusOne(int32_t value) {
    return value == INT32_MAX ? INT32_MAX : value + 1;
}

}  // namespace

int CGameMain::RunTransition(script::TransitionRequest request) {
    request.target = BackBuffer();
    if (request.old_picture == nullptr) {
        request.old_picture = &src_;
        request.new_picture = &dst_;
    }
    request.owner = this;
    request.callback = static_cast<CGameTask::Callback>(&CGameMain::OnScreenReturn);
    if (!app_.GetTransitions().Start(request)) {
        return 0;
    }
    Finish();
    return 1;
}

int CGameMain::FadeInFromScreen() {
    CDirectDrawSurface& scene = app_.GetWorkSurfaceA();
    CDirectDrawSurface& shown = app_.GetWorkSurfaceB();
    DrawSceneTo(&scene);
    if (CDirectDrawSurface* back = BackBuffer()) {
        shown.Blt(0, 0, kScreenWidth, kScreenHeight, back, 0, 0, 0);
    }
    script::TransitionRequest fade;
    fade.duration = kScreenFadeMs;
    fade.old_picture = &shown;
    fade.new_picture = &scene;
    return RunTransition(fade);
}

int CScriptCommands::Update(CGameMain& game, const SCommandArgs& args) {
    game.FinishLayerEffects();
    game.src_.Blt(0, 0, CGameMain::kScreenWidth, CGameMain::kScreenHeight, &game.dst_, 0, 0, 0);
    game.ComposeLayers(&game.dst_);
    if (SkipsEffects(game)) {
        return kScriptStopFrame;
    }
    script::TransitionRequest request;
    if (!FindKind(args[0], request.kind)) {
        game.app_.GetErrorLog().ReportName(kUnknownTransition, args[0]);
        return kScriptStopFrame;
    }
    request.duration = static_cast<uint32_t>(game.ResolveNumber(args[1]));
    if (UsesRulePlane(request.kind)) {
        game.app_.LoadAlphaMap(args[2], &game.mask_plane_, nullptr);
        if (game.mask_plane_.IsEmpty()) {
            game.app_.GetErrorLog().ReportName(kNoRulePicture, args[2]);
            return kScriptStopFrame;
        }
        request.plane = &game.mask_plane_;
    }
    switch (request.kind) {
        case TransitionKind::kImageCross:
            for (int side = 0; side < 4; ++side) {
                if (CScriptParser::Equals(args[3], kSides[side])) {
                    request.kind = TransitionKind::kImageCrossFromSide;
                    request.side = side;
                }
            }
            break;
        case TransitionKind::kBlind:
        case TransitionKind::kNoise:
            request.work = &game.spare_[0];
            break;
        case TransitionKind::kWater:
            request.duration = kWaterDuration;
            request.work = &game.spare_[0];
            break;
        case TransitionKind::kPattern:
            game.app_.LoadSurface(args[2], &game.spare_[1], nullptr);
            request.work = &game.spare_[1];
            request.frames = CountPlusOne(game.ResolveNumber(args[3]));
            request.cell_width = game.ResolveNumber(args[4]);
            request.cell_height = game.ResolveNumber(args[5]);
            break;
        default:
            break;
    }
    if (!game.RunTransition(request)) {
        // The new scene shows from this frame on, as without a transition.
        game.app_.GetErrorLog().ReportName(kNoTransition, args[0]);
    }
    return kScriptStopFrame;
}
