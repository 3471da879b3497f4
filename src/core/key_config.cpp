/*
 * Fills the slot table from text, one line per slot, by looking up what follows the line's first
 * comma in a keyword list. Until Load has run with a text, GetAction finds no binding and answers
 * 0.
 */
#include "core/key_config.h"

#include <cstring>

#include "core/csv_text.h"

namespace {

struct ActionName {
    const char* keyword;
    int id;
};

// Two keywords share id 14, so an id does not lead back to a single keyword.
constexpr ActionName kActionNames[] = {
    {"決定", 1},
    {"決定2", 2},
    {"取消", 3},
    {"ウィンドウ消去", 4},
    {"オート", 5},
    {"スキップ", 6},
    {"セーブ", 7},
    {"ロード", 8},
    {"クイックセーブ", 9},
    {"クイックロード", 10},
    {"メニュー", 11},
    {"メニューを閉じる", 12},
    {"コンフィグ", 13},
    {"履歴スクロール", 14},
    {"バックログ", 14},
    {"履歴上へ", 15},
    {"履歴下へ", 16},
    {"タイトルへ戻る", 17},
    {"ゲーム終了", 18},
    {"パニックボタン", 19},
    {"サーフェイスビュア", 20},
    {"サウンドビュア", 21},
    {"スクリプトビュア", 22},
    {"タスクビュア", 23},
    {"直前選択肢へ", 24},
    {"画面変更", 25},
    {"最小化", 26},
    {"ボイス再生", 27},
    {"ＢＧＭ", 28},
};

}  // namespace

int CKeyConfig::Load(const char* text, int length) {
    // Cleared before the null check, so a load without text also drops the earlier bindings.
    for (int32_t& action : actions_) {
        action = 0;
    }
    if (text == nullptr) {
        return 0;
    }
    char line[CCsvText::kMaxLine + 1];
    char keyword[CCsvText::kMaxLine + 1];
    int offset = CCsvText::SkipLine(text, length, '\n');
    // Ends with the slots or the text, whichever comes first: a short table leaves the remaining
    // slots at 0.
    for (int slot = 0; slot < kSlotCount && offset < length; ++slot) {
        offset += CCsvText::ReadLine(text + offset, length - offset, line, sizeof line);
        CCsvText::RestAfter(line, static_cast<int>(std::strlen(line)), keyword, sizeof keyword,
                            ',');
        // An unknown keyword stores 0 but still uses up its slot, so the lines after it keep their
        // places.
        actions_[slot] = ActionFromName(keyword);
    }
    return 1;
}

int CKeyConfig::ActionFromName(const char* keyword) {
    for (const ActionName& name : kActionNames) {
        if (std::strcmp(keyword, name.keyword) == 0) {
            return name.id;
        }
    }
    return 0;
}

int CKeyConfig::GetAction(int slot) const {
    return slot >= 0 && slot < kSlotCount ? actions_[slot] : 0;
}
