// Lays arbitrary text out the way script text reaches a message window: several runs into one
// page with ruby, links and icons between them, then every position and hit test. The layout
// must keep within its cells, lines, ruby entries and links.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "fuzz_check.h"
#include "graphics/text_renderer.h"
#include "script/message_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGameApp app;
    static CTextRenderer renderer;
    static CMessageText text(app, renderer);
    auto layout = std::make_unique<SMessageLayout>();
    text.ClearLayout(*layout);
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Runs are separated by 0 bytes; the byte after a separator picks what goes between.
    size_t at = 0;
    int run = 0;
    while (at <= input.size()) {
        const size_t end = std::min(input.find('\0', at), input.size());
        const std::string piece = input.substr(at, end - at);
        const int choice = end + 1 < input.size() ? static_cast<uint8_t>(input[end + 1]) : 0;
        text.SetVertical(choice & 1);
        text.SetBox(choice % 3, 800, 400);
        text.SetSize(8 + choice % 30);
        if (choice & 2) {
            text.AddTextWithRuby(*layout, piece.c_str(), choice % 50, piece.c_str());
        } else {
            text.AddText(*layout, piece.c_str(), kMaxCells);
        }
        if (choice & 4) {
            text.AddIcon(*layout, piece.c_str());
        }
        text.BeginLink(*layout, run % 24, choice & 8 ? -1 : choice);
        text.EndLink(*layout, run % 24, -1);
        Check(layout->cell_count >= 0 && layout->cell_count <= kMaxCells);
        Check(layout->ruby_count >= 0 && layout->ruby_count <= kMaxRuby);
        at = end + 1;
        ++run;
    }
    text.RelayoutAtSize(*layout, 22);
    for (int i = 0; i < layout->cell_count; ++i) {
        text.GetCellPos(*layout, i);
        text.SetCellFade(*layout, i, 1);
    }
    for (int k = 0; k < kMaxRuby; ++k) {
        text.GetRubyCharPos(*layout, k, 0);
    }
    text.HitTestLink(*layout, 100, 100, 0, 0);
    text.IsFullyRevealed(*layout);
    text.RevealAll(*layout);
    return 0;
}
