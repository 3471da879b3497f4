// The seven archive slots and the key texts that scramble archive indexes and ".lib" tables.
//
// The engine's readers and the data tools share these values; changing a key makes every
// archive or table written with the old value unreadable.
#pragma once

namespace core {

enum ArchiveSlot : int {
    kScriptArchive = 0,
    kPictureArchive = 1,
    kSoundArchive = 2,
    kDataArchive = 3,
    kLibraryArchive = 4,
    kSecondPictureArchive = 5,
    kPatchArchive = 6,
    kArchiveSlotCount = 7,
};

// Index key of every archive but the library archive: two ASCII capitals.
inline constexpr char kCommonArchiveKey[] = "SV";
// Index key of the library archive (layout and key tables): five ASCII letters.
inline constexpr char kLibraryArchiveKey[] = "Heron";
// Key of the ".lib" tables themselves: three double-byte characters (six Shift-JIS bytes).
inline constexpr char kLibTableKey[] = "配列表";

constexpr const char* ArchiveKeyOfSlot(int slot) {
    return slot == kLibraryArchive ? kLibraryArchiveKey : kCommonArchiveKey;
}

}  // namespace core
