// The records of a running script that the script reader works on. The game main object
// holds one SScriptState; the call stack is stored whole in save files.
#pragma once

#include <cstdint>
#include <memory>

constexpr int kLabelNameSize = 64;
constexpr int kCallStackDepth = 100;
constexpr int kScriptNameSize = 32;

struct SScriptLabel {
    int32_t position;           // offset of the byte just after the closing "]"
    char name[kLabelNameSize];  // not terminated when 64 bytes long
};

struct SCallStack {
    int32_t top;  // number of entries
    int32_t position[kCallStackDepth];
    char name[kCallStackDepth][kScriptNameSize];
};
static_assert(sizeof(SCallStack) == 3604, "the call stack is stored raw in save files");

struct SScriptState {
    char name[kScriptNameSize] = {};
    uint8_t* text =
        nullptr;  // the loader's buffer of the file's bytes; script::FileService::FreeBuffer
    int32_t size = 0;
    int32_t label_count = 0;
    std::unique_ptr<SScriptLabel[]> labels;
    SCallStack call_stack = {};
};
