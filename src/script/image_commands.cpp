// The commands that build the picture: the image layers (create, reset, load, place, order,
// colour, flip, animate) and the zoom layers. Each names its layer by argument 0 and does
// nothing when the table has no such layer.
#include <cstring>

#include "script/game_main.h"
#include "script/game_services.h"
#include "script/image_alias_table.h"
#include "script/object_control.h"
#include "script/object_surface.h"
#include "script/script_commands.h"

namespace {

// As a position, tint or priority argument "-" leaves the present value alone. The same sign as an
// easing argument means something else, see Easing.
bool IsKeep(const char* argument) {
    return std::strcmp(argument, "-") == 0;
}

bool IsColumn(const char* argument) {
    return CScriptParser::Equals(argument, "左") || CScriptParser::Equals(argument, "中") ||
           CScriptParser::Equals(argument, "右");
}

// Takes anything but "+" and "-" as linear, including an argument that was left out.
int32_t Easing(const char* argument) {
    if (std::strcmp(argument, "+") == 0) {
        return kEaseIn;
    }
    return std::strcmp(argument, "-") == 0 ? kEaseOut : kEaseLinear;
}

// A tween from (a0, b0) to (a1, b1) over `frames`, started at counter 0.
void StartTween(STween& tween, int frames, int a0, int b0, int a1, int b1, int32_t easing_a,
                int32_t easing_b) {
    // Emptying the whole tween puts its counter back to 0 and drops the shake mode and phase steps
    // of an earlier effect. Fields beyond the ones set here must therefore be filled in after this
    // call, as ImageShake does.
    tween = {};
    tween.start_a = a0;
    tween.start_b = b0;
    tween.end_a = a1;
    tween.end_b = b1;
    tween.frames = frames;
    tween.easing_a = easing_a;
    tween.easing_b = easing_b;
    tween.active = 1;
}

}  // namespace

// Null when the number names no layer. Methods that touch the layer's fields test for it first;
// those that only pass the pointer on leave that to the object control.
SImageObject* CScriptCommands::Layer(CGameMain& game, const SCommandArgs& args) {
    return game.GetImageLayer(game.ResolveNumber(args[0]));
}

SZoomObject* CScriptCommands::Zoom(CGameMain& game, const SCommandArgs& args) {
    return game.GetZoomLayer(game.ResolveNumber(args[0]));
}

// The common end of the commands that start a tween. Without the wait argument the script goes
// straight on to its next item while the effect runs; with it, kScriptPageWait makes StepScript
// finish the page and stop for the frame, and the timed wait holds the following ones.
int CScriptCommands::EffectStarted(CGameMain& game, const SCommandArgs& args, int frames,
                                   int wait_arg) {
    game.layer_effects_running_ = 1;
    if (!args.IsOn(wait_arg)) {
        return kScriptDone;
    }
    // Tween lengths are counted in frames at 30 a second and the wait in milliseconds: 45 frames
    // give 1500, and 10 give 333.
    game.SetTimedWait(frames * 1000 / 30);
    return kScriptPageWait;
}

// Serves image and zoom layers alike, since both have alpha, visible and a fade tween. Argument 1
// is the length in frames, 2 chooses in or out and 3 asks to wait.
template <class Layered>
int CScriptCommands::Fade(CGameMain& game, const SCommandArgs& args, Layered* layer) {
    if (layer == nullptr) {
        return kScriptDone;
    }
    const int in = args.IsOn(2) ? 1 : 0;
    // With effects skipped, the layer goes straight to the state the fade would end in and no
    // tween is started.
    if (SkipsEffects(game)) {
        game.Objects().SetVisible(layer, in);
        return kScriptDone;
    }
    // Fading out hides the layer at once: it is drawn with its alpha only while it fades.
    const int frames = game.ResolveNumber(args[1]);
    // Fading in runs from 0 to 255 and fading out from 255 to 0, so the end is always 255 - from.
    const int from = in ? 0 : 255;
    layer->alpha = from;
    layer->visible = in;
    StartTween(layer->fade, frames, from, 0, 255 - from, 0, kEaseLinear, kEaseLinear);
    return EffectStarted(game, args, frames, 3);
}

// Reads a position that begins at argument `first`, in one of two forms: x, y, priority, or a
// column word followed by the priority. With first = 2, the priority is argument 4 in the first
// form and argument 3 in the second. `always` is false for the load commands, where an empty x
// means that no position was given.
void CScriptCommands::ApplyPosition(CGameMain& game, int n, const SCommandArgs& args, int first,
                                    bool always) {
    SImageObject* layer = game.GetImageLayer(n);
    const char* x = args[first];
    // Returning here skips the priority too, so a load command cannot set a priority without a
    // position.
    if (layer == nullptr || (!always && x[0] == '\0')) {
        return;
    }
    int priority_arg = first + 2;
    if (IsColumn(x)) {
        game.PlaceByAnchor(n, x);
        priority_arg = first + 1;
    } else {
        const char* y = args[first + 1];
        // Each coordinate can be kept on its own with "-", so a script can move a layer along one
        // axis.
        game.Objects().SetPos(layer, IsKeep(x) ? layer->x : game.ResolveNumber(x),
                              IsKeep(y) ? layer->y : game.ResolveNumber(y));
    }
    // An empty priority leaves the drawing order as it is.
    if (args[priority_arg][0] != '\0') {
        game.SetLayerPriority(n, game.ResolveNumber(args[priority_arg]));
    }
}

// Needs the picture to be loaded already: the part settings are applied to the new picture, and
// the name under which the CG is marked as seen is read from the layer's surface.
void CScriptCommands::ShowLoaded(CGameMain& game, SImageObject& layer) {
    const CObjectControl& objects = game.Objects();
    objects.ApplyPart(&layer, layer.part, 0);
    objects.SetVisible(&layer, 1);
    game.MarkCgSeen(layer.surface->GetFileName());
}

int CScriptCommands::ImageCreate(CGameMain& game, const SCommandArgs& args) {
    game.CreateImageLayers(game.ResolveNumber(args[0]));
    return kScriptDone;
}

int CScriptCommands::ImageInit(CGameMain& game, const SCommandArgs& args) {
    const CObjectControl& objects = game.Objects();
    if (CScriptParser::Equals(args[0], "ALL")) {
        for (int i = 0; i < game.image_layer_count_; ++i) {
            objects.ResetImage(&game.image_layers_[i]);
            // Each layer gets its own index as priority, which restores the order of the table.
            // The drawing order is rebuilt once after the loop, when all priorities are final.
            objects.SetPriority(&game.image_layers_[i], i);
        }
        game.RebuildZOrder();
    } else {
        objects.ResetImage(Layer(game, args));
    }
    return kScriptDone;
}

// Layer 0 is the background here and ChrInit takes the layers from 1 up, so the two together reset
// the whole table. Neither sets priorities as ImageInit does for "ALL".
int CScriptCommands::BgInit(CGameMain& game, const SCommandArgs&) {
    game.Objects().ResetImage(game.GetImageLayer(0));
    return kScriptDone;
}

int CScriptCommands::ChrInit(CGameMain& game, const SCommandArgs&) {
    for (int i = 1; i < game.image_layer_count_; ++i) {
        game.Objects().ResetImage(&game.image_layers_[i]);
    }
    return kScriptDone;
}

int CScriptCommands::Image(CGameMain& game, const SCommandArgs& args) {
    const int n = game.ResolveNumber(args[0]);
    SImageObject* layer = game.GetImageLayer(n);
    const SImageAlias* alias = game.app_.GetImageAliases().Find(args[1]);
    // Both lookups are tested before anything is loaded, so an unknown alias leaves the layer's
    // present picture alone.
    if (layer == nullptr || alias == nullptr) {
        return kScriptDone;
    }
    game.Objects().LoadImage(layer, alias->picture);
    ShowLoaded(game, *layer);
    if (alias->overlay[0] != '\0') {
        game.Objects().SetOverlay(layer, alias->overlay, alias->overlay_x, alias->overlay_y);
    }
    ApplyPosition(game, n, args, 2, false);
    return kScriptDone;
}

int CScriptCommands::ImageLoad(CGameMain& game, const SCommandArgs& args) {
    const int n = game.ResolveNumber(args[0]);
    SImageObject* layer = game.GetImageLayer(n);
    if (layer == nullptr) {
        return kScriptDone;
    }
    game.Objects().LoadImage(layer, args[1]);
    ShowLoaded(game, *layer);
    ApplyPosition(game, n, args, 2, false);
    return kScriptDone;
}

int CScriptCommands::ImageLoadEye(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    if (layer == nullptr) {
        return kScriptDone;
    }
    if (CScriptParser::Equals(args[1], "OFF")) {
        game.Objects().ClearEyeBlink(layer);
    } else {
        // A "-" takes the layer's own coordinate at this moment as the eye position.
        game.Objects().LoadEyeBlink(layer, args[1],
                                    IsKeep(args[2]) ? layer->x : game.ResolveNumber(args[2]),
                                    IsKeep(args[3]) ? layer->y : game.ResolveNumber(args[3]));
    }
    return kScriptDone;
}

int CScriptCommands::ImagePos(CGameMain& game, const SCommandArgs& args) {
    // Here the position starts at argument 1 and is applied even when x is empty, since setting it
    // is the whole purpose of the command.
    ApplyPosition(game, game.ResolveNumber(args[0]), args, 1, true);
    return kScriptDone;
}

int CScriptCommands::ImageVisible(CGameMain& game, const SCommandArgs& args) {
    game.Objects().SetVisible(Layer(game, args), args.IsOn(1) ? 1 : 0);
    return kScriptDone;
}

int CScriptCommands::ImageRGBA(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    if (layer == nullptr) {
        return kScriptDone;
    }
    // A reference into the layer, so the components written below stay in the layer and later
    // loads apply them again through ShowLoaded.
    SObjectPart& part = layer->part;
    if (CScriptParser::Equals(args[1], "OFF")) {
        game.Objects().SetTint(layer, 0, 0, 0, 0);
    } else {
        uint8_t* components[4] = {&part.tint_r, &part.tint_g, &part.tint_b, &part.tint_level};
        for (int i = 0; i < 4; ++i) {
            // Arguments 1 to 4 are red, green, blue and the tint level. A component is stored in
            // one byte, so only the low 8 bits remain: 300 becomes 44.
            if (!IsKeep(args[1 + i])) {
                *components[i] = static_cast<uint8_t>(game.ResolveNumber(args[1 + i]));
            }
        }
    }
    game.Objects().ApplyPart(layer, part, 0);
    return kScriptDone;
}

// One handler for several commands, told apart by the name they were called with. A name other
// than the two tested sets the mono flag, so a further command routed here needs a branch of its
// own.
int CScriptCommands::ImagePartFlag(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    if (layer == nullptr) {
        return kScriptDone;
    }
    const int on = args.IsOn(1) ? 1 : 0;
    if (CScriptParser::Equals(args.name, "ImageReverse")) {
        layer->part.reverse = on;
    } else if (CScriptParser::Equals(args.name, "ImageNegaposi")) {
        layer->part.negaposi = on;
    } else {
        layer->part.mono = on;
    }
    game.Objects().ApplyPart(layer, layer->part, 0);
    return kScriptDone;
}

int CScriptCommands::ImageRate(CGameMain& game, const SCommandArgs& args) {
    game.Objects().SetScale(Layer(game, args), game.ResolveNumber(args[1]));
    return kScriptDone;
}

int CScriptCommands::ImageMove(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    if (layer == nullptr) {
        // StepScript has no case for this result and goes on with the next item, as it does for
        // kScriptDone.
        return kScriptLayerOutOfRange;
    }
    const int x = game.ResolveNumber(args[2]);
    const int y = game.ResolveNumber(args[3]);
    if (SkipsEffects(game)) {
        game.Objects().SetPos(layer, x, y);
        // No tween will run to bring the layer to its place, so the layers are composed into dst_
        // right here with the new position.
        game.ComposeLayers(&game.dst_);
        return kScriptDone;
    }
    const int frames = game.ResolveNumber(args[1]);
    // The move starts from where the layer is now. Argument 4 asks to wait, and 5 and 6 give the
    // easing of x and y separately.
    StartTween(layer->move, frames, layer->x, layer->y, x, y, Easing(args[5]), Easing(args[6]));
    return EffectStarted(game, args, frames, 4);
}

int CScriptCommands::ImageFade(CGameMain& game, const SCommandArgs& args) {
    return Fade(game, args, Layer(game, args));
}

int CScriptCommands::ImageShake(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    // A shake leaves the layer where it was, so when effects are skipped there is no end state to
    // set.
    if (layer == nullptr || SkipsEffects(game)) {
        return kScriptDone;
    }
    const bool sway = CScriptParser::Equals(args.name, "ImageShake2");
    const int frames = game.ResolveNumber(args[1]);
    // The tween carries the strength of the shake on each axis, falling from arguments 2 and 3 to
    // 0.
    StartTween(layer->shake, frames, game.ResolveNumber(args[2]), game.ResolveNumber(args[3]), 0, 0,
               kEaseLinear, kEaseLinear);
    // Set after StartTween, which would wipe these fields. The phase steps are given in tenths: 5
    // means 0.5.
    if (sway) {
        layer->shake.shake_mode = kShakeSine;
        layer->shake.phase_step_a = game.ResolveNumber(args[4]) * 0.1;
        layer->shake.phase_step_b = game.ResolveNumber(args[5]) * 0.1;
    }
    // ImageShake2 has its phase steps in arguments 4 and 5, which moves its wait argument from 4
    // to 6.
    return EffectStarted(game, args, frames, sway ? 6 : 4);
}

int CScriptCommands::ImagePry(CGameMain& game, const SCommandArgs& args) {
    // The empty test is needed besides "-", since a missing argument would otherwise be resolved
    // as a number and change the order.
    if (args[1][0] != '\0' && !IsKeep(args[1])) {
        game.SetLayerPriority(game.ResolveNumber(args[0]), game.ResolveNumber(args[1]));
    }
    return kScriptDone;
}

int CScriptCommands::ImageParts(CGameMain& game, const SCommandArgs& args) {
    game.Objects().SetOverlay(Layer(game, args), args[1], game.ResolveNumber(args[2]),
                              game.ResolveNumber(args[3]));
    return kScriptDone;
}

int CScriptCommands::ImagePartsDel(CGameMain& game, const SCommandArgs& args) {
    game.Objects().ClearOverlay(Layer(game, args));
    return kScriptDone;
}

int CScriptCommands::ImageMoveRate(CGameMain& game, const SCommandArgs& args) {
    SImageObject* layer = Layer(game, args);
    if (layer == nullptr) {
        return kScriptDone;
    }
    // A negative rate is no size: it settles at 0, which draws nothing.
    int percent = game.ResolveNumber(args[2]);
    percent = percent < 0 ? 0 : percent;
    if (SkipsEffects(game)) {
        game.Objects().SetScale(layer, percent);
        game.ComposeLayers(&game.dst_);
        return kScriptDone;
    }
    const int frames = game.ResolveNumber(args[1]);
    // Only the first value of the pair is used for the scale, so the second runs from 0 to 0. The
    // start is the present scale, which lets a new change take over from a half-finished one.
    StartTween(layer->scale, frames, game.Objects().GetScale(layer), 0, percent, 0, Easing(args[4]),
               kEaseLinear);
    return EffectStarted(game, args, frames, 3);
}

// ---- zoom layers

int CScriptCommands::ZoomCreate(CGameMain& game, const SCommandArgs& args) {
    game.CreateZoomLayers(game.ResolveNumber(args[0]));
    return kScriptDone;
}

int CScriptCommands::ZoomInit(CGameMain& game, const SCommandArgs& args) {
    if (CScriptParser::Equals(args[0], "ALL")) {
        for (int i = 0; i < game.zoom_layer_count_; ++i) {
            game.Objects().InitZoom(&game.zoom_layers_[i]);
        }
    } else {
        game.Objects().InitZoom(Zoom(game, args));
    }
    return kScriptDone;
}

int CScriptCommands::ZoomVisible(CGameMain& game, const SCommandArgs& args) {
    game.Objects().SetVisible(Zoom(game, args), args.IsOn(1) ? 1 : 0);
    return kScriptDone;
}

// Handles both rectangles of a zoom layer: ZoomDst sets the destination and any other name the
// source.
int CScriptCommands::ZoomRect(CGameMain& game, const SCommandArgs& args) {
    const int x = game.ResolveNumber(args[1]);
    const int y = game.ResolveNumber(args[2]);
    const int w = game.ResolveNumber(args[3]);
    const int h = game.ResolveNumber(args[4]);
    if (CScriptParser::Equals(args.name, "ZoomDst")) {
        game.Objects().SetZoomDst(Zoom(game, args), x, y, w, h);
    } else {
        game.Objects().SetZoomSrc(Zoom(game, args), x, y, w, h);
    }
    return kScriptDone;
}

// Tweens one pair of values of a zoom layer, chosen by name in argument 2. Arguments 3 and 4 are
// the target, 5 asks to wait, and 6 and 7 are the easings.
int CScriptCommands::ZoomMove(CGameMain& game, const SCommandArgs& args) {
    SZoomObject* zoom = Zoom(game, args);
    if (zoom == nullptr) {
        return kScriptDone;
    }
    struct Pair {
        const char* name;
        int32_t* a;
        int32_t* b;
        STween* tween;
    };
    // Ties each name to the two fields it changes and to the tween that drives them. The pointers
    // lead into this layer, so the table has to be built anew in each call.
    const Pair pairs[] = {{"SrcPos", &zoom->src_x, &zoom->src_y, &zoom->src_pos},
                          {"DstPos", &zoom->dst_x, &zoom->dst_y, &zoom->dst_pos},
                          {"SrcSize", &zoom->src_w, &zoom->src_h, &zoom->src_size},
                          {"DstSize", &zoom->dst_w, &zoom->dst_h, &zoom->dst_size}};
    const Pair* pair = nullptr;
    for (const Pair& candidate : pairs) {
        if (CScriptParser::Equals(args[2], candidate.name)) {
            pair = &candidate;
        }
    }
    const int x = game.ResolveNumber(args[3]);
    const int y = game.ResolveNumber(args[4]);
    // The target is written straight into the fields, as no tween will do it; a name outside the
    // table sets nothing here.
    if (SkipsEffects(game)) {
        if (pair != nullptr) {
            *pair->a = x;
            *pair->b = y;
        }
        return kScriptDone;
    }
    const int frames = game.ResolveNumber(args[1]);
    // Another name moves the destination, from where its tween last started.
    STween& tween = pair != nullptr ? *pair->tween : zoom->dst_pos;
    // The start values are copied before StartTween empties the tween, because for an unknown name
    // they come from that same tween.
    const int a0 = pair != nullptr ? *pair->a : tween.start_a;
    const int b0 = pair != nullptr ? *pair->b : tween.start_b;
    StartTween(tween, frames, a0, b0, x, y, Easing(args[6]), Easing(args[7]));
    return EffectStarted(game, args, frames, 5);
}

int CScriptCommands::ZoomFade(CGameMain& game, const SCommandArgs& args) {
    return Fade(game, args, Zoom(game, args));
}
