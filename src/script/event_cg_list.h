// The list of event CG pictures: the position of a picture's name in "イベントＣＧリスト.csv"
// is its CG number, the bit of the CG-seen flags that the gallery reads.
#pragma once

#include <cstdint>

#include "script/game_services.h"

class CEventCgList {
  public:
    static constexpr int kMaxNames = 1000;
    static constexpr int kNameSize = 32;

    explicit CEventCgList(script::FileService& files) : files_(files) {}

    // Reads "イベントＣＧリスト.csv": 1 loaded, 0 when it cannot be read.
    int Load();
    // Three heading lines, then field 0 of each line is the next name, up to 1,000 names.
    int LoadFile(const char* file);
    // The first position whose name equals name ignoring case; -1 when none or not loaded.
    int IndexOf(const char* name) const;
    int IsLoaded() const { return loaded_; }
    int GetCount() const { return count_; }
    const char* GetName(int index) const;

  private:
    script::FileService& files_;
    int32_t loaded_ = 0;
    int32_t count_ = 0;
    char names_[kMaxNames][kNameSize] = {};
};
