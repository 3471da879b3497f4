// CGameApp: installation values, archives, the whole-file loader and the path helpers.
#include <cstdio>
#include <new>

#include "app/game_app.h"
#include "core/game_path.h"
#include "core/lib_table.h"
#include "core/sjis_text.h"
#include "platform/dev_log.h"
#include "platform/file_system.h"
#include "platform/install_store.h"
#include "platform/local_time.h"
#include "platform/user_data_folder.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

// Reads the installation's paths, opens one archive per slot and hands whole files out of them to
// the rest of the application. ReadInstallInfo fills the paths and CreateArchives makes the
// archive objects; both have to come before OpenArchives, which passes over a slot that has no
// object. Loads then choose an archive by slot, with the patch archive as the fallback for sounds
// and pictures. Failed loads and opens go to error_log_ with the file's name. The path helpers
// join names to install_folder_ or write_folder_, both settled by ReadInstallInfo.
constexpr char kNoArchive[] = "[×]アーカイブデータがありませんでした";
constexpr char kNoSize[] = "[×]ファイルのサイズが取得できませんでした";
constexpr char kNotInArchive[] = "[×]ファイルがアーカイブファイル内に見つかりませんでした";
constexpr char kNoMemory[] = "[×]ファイルを読み込むメモリが確保できませんでした";

// The registry value of each archive path, in the order they are read.
struct ArchiveValue {
    const char* name;
    int slot;
};
// The patch archive has no row here, because ReadInstallInfo builds its path from the install
// folder.
constexpr ArchiveValue kArchiveValues[] = {
    {"PICT_ARC", core::kPictureArchive},  {"PICT_ARC2", core::kSecondPictureArchive},
    {"SCRIPT_ARC", core::kScriptArchive}, {"SOUND_ARC", core::kSoundArchive},
    {"DATA_ARC", core::kDataArchive},     {"LIB_ARC", core::kLibraryArchive},
};

bool IsSlot(int slot) {
    return slot >= 0 && slot < core::kArchiveSlotCount;
}

// Logs an archive's damage when it reported some.
void ReportFault(CErrorLog& log, const CArcFile& arc) {
    if (arc.GetFault().IsSet()) {
        log.ReportName(arc.GetFault().message.c_str(), arc.GetFault().name.c_str());
    }
}

}  // namespace

// Returns 1 only when every value was read and the install folder exists; otherwise it shows the
// message box and returns 0. Members are filled as values arrive, so after a 0 some may be set and
// others not.
int CGameApp::ReadInstallInfo(int) {
    platform::InstallStore store;
    std::string text;
    bool ok = store.Open(kInstallKey) && store.ReadText("INSTALL_PATH", text, kPathSize);
    if (ok) {
        // Every path is the folder and a name glued on: a folder written without its last
        // separator gets one, rather than glue names to the folder's own name.
        if (core::FileNameStart(text) != text.size()) {
            // "C:/Game" becomes "C:/Game/", while "C:/Game/" is left alone. ChooseWriteFolder also
            // counts on this separator, as it cuts the last character off.
            text += '/';
        }
        install_folder_ = text;
        archive_paths_[core::kPatchArchive] = install_folder_ + "patch.arc";
    }
    for (const ArchiveValue& value : kArchiveValues) {
        // Once ok is false the && skips the read, so the first missing value ends the reading and
        // the later paths keep what they held.
        ok = ok && store.ReadText(value.name, archive_paths_[value.slot], kPathSize);
    }
    ok = ok && store.ReadText("MEDIA_TYPE", media_type_, kPathSize) &&
         store.ReadNumber("INSTALL_TYPE", install_type_);
    // A folder that is gone is no installation (and not a missing bug-fix program).
    ok = ok && platform::IsFolder(install_folder_);
    if (ok) {
        ChooseWriteFolder();
    }
    if (!ok) {
        platform::ShowMessageBox(nullptr, "『ゲーム』がインストールされていません。", "Kestrelune",
                                 platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    return 1;
}

void CGameApp::CreateArchives() {
    for (auto& arc : archives_) {
        arc = std::make_unique<CArcFile>();
    }
}

void CGameApp::DeleteArchives() {
    for (auto& arc : archives_) {
        arc.reset();
    }
}

// Returns 1 even when the archive cannot be opened; the failure shows only in the log and in the
// slot's time.
int CGameApp::OpenArchive(int slot, const char* path, const char* key) {
    CArcFile* arc = GetArchive(slot);
    if (arc == nullptr) {
        return 1;
    }
    arc->GetCache().SetLimit(0);
    arc->SetKey(key);
    if (arc->Open(path)) {
        // Recorded only for an archive that opened. A slot that failed keeps the 0 from
        // ClearArchiveTimes, which GetArchiveTimeText answers with its fixed text.
        platform::FileModificationTime(path, archive_times_[slot]);
    } else {
        error_log_.ReportName(kNoArchive, path);
    }
    ReportFault(error_log_, *arc);
    return 1;
}

int CGameApp::OpenArchives() {
    ClearArchiveTimes();
    for (int slot = 0; slot < core::kArchiveSlotCount; ++slot) {
        OpenArchive(slot, archive_paths_[slot].c_str(), core::ArchiveKeyOfSlot(slot));
    }
    // A picture surface is rebuilt through the archive it was loaded from, which the
    // surface registry keeps beside it; the display needs no archive of its own.
    return 1;
}

CArcFile* CGameApp::GetArchive(int slot) {
    return IsSlot(slot) ? archives_[slot].get() : nullptr;
}

// The first picture archive wins when both hold the name. The patch archive is returned without
// being searched, so a result does not prove that the picture exists, and it is null before
// CreateArchives.
CArcFile* CGameApp::FindPictureArchive(const char* name) {
    for (int slot : {core::kPictureArchive, core::kSecondPictureArchive}) {
        if (archives_[slot] && archives_[slot]->Find(name)) {
            return archives_[slot].get();
        }
    }
    return archives_[core::kPatchArchive].get();
}

int CGameApp::GetArchiveTimeText(int slot, char* out, int size) const {
    if (!IsSlot(slot) || archive_times_[slot] == 0) {
        core::CopyText("ファイル実行", out, size);
        return 0;
    }
    static constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const platform::LocalTime t =
        platform::ProcessLocalTime().FromUnixSeconds(archive_times_[slot]);
    char text[64];
    // Month and day are padded with spaces, hour and minute with zeros: month 3, day 5, 9:07 gives
    // " 3/ 5" and "09:07".
    std::snprintf(text, sizeof(text), "%4d/%2d/%2d(%2s) %02d:%02d", t.year, t.month, t.day,
                  kWeekdays[t.weekday % 7], t.hour, t.minute);
    core::CopyText(text, out, size);
    return 1;
}

void CGameApp::ClearArchiveTimes() {
    for (int64_t& time : archive_times_) {
        time = 0;
    }
}

const std::string& CGameApp::GetArchivePath(int slot) const {
    // Static because the function returns a reference, which has to outlive the call for a bad
    // slot too.
    static const std::string kNone;
    return IsSlot(slot) ? archive_paths_[slot] : kNone;
}

// Only the sound slot falls back to the patch archive. GetFileSize and FileExists ask the given
// slot alone, so their answer for a sound can differ from what LoadFile finds.
CArcFile* CGameApp::ArchiveForLoad(const char* name, int slot) {
    if (slot == core::kSoundArchive && !(archives_[slot] && archives_[slot]->Find(name))) {
        return archives_[core::kPatchArchive].get();
    }
    return GetArchive(slot);
}

// The old buffer is freed first, so *buffer must be null or come from an earlier load. *size is
// written only on success. When the read itself fails, *buffer stays allocated and the caller
// still has to call FreeBuffer.
int CGameApp::LoadFile(const char* name, int slot, uint8_t** buffer, uint32_t* size) {
    FreeBuffer(buffer);
    CArcFile* arc = ArchiveForLoad(name, slot);
    uint32_t length = 0;
    if (arc == nullptr || !arc->GetFileSize(name, &length)) {
        error_log_.ReportName(kNoSize, name);
        return 0;
    }
    *buffer = new (std::nothrow) uint8_t[length == 0 ? 1 : length]();
    // An empty file still gets one zeroed byte, so null here means that the allocation failed.
    if (*buffer == nullptr) {
        error_log_.ReportName(kNoMemory, name);
        return 0;
    }
    if (!arc->ReadFile(name, *buffer, length)) {
        error_log_.ReportName(kNotInArchive, name);
        ReportFault(error_log_, *arc);
        return 0;  // the buffer stays the caller's
    }
    *size = length;
    return 1;
}

// Nulling the pointer makes a second call harmless, since delete[] on null does nothing.
int CGameApp::FreeBuffer(uint8_t** buffer) {
    delete[] * buffer;
    *buffer = nullptr;
    return 1;
}

// Gives 0 when the slot has no archive, which a caller cannot tell from an empty file.
uint32_t CGameApp::GetFileSize(const char* name, int slot) {
    uint32_t size = 0;
    if (CArcFile* arc = GetArchive(slot)) {
        arc->GetFileSize(name, &size);
    }
    return size;
}

int CGameApp::FileExists(const char* name, int slot) {
    CArcFile* arc = GetArchive(slot);
    return arc != nullptr && arc->Exists(name) ? 1 : 0;
}

int CGameApp::LoadSound(const char* name, std::vector<uint8_t>& bytes) {
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    const int read = LoadFile(name, core::kSoundArchive, &buffer, &size);
    // A failed load may leave a buffer or null; adding 0 makes the range empty either way, so
    // bytes ends up cleared rather than keeping its old content.
    bytes.assign(buffer, buffer + (read ? size : 0));
    FreeBuffer(&buffer);
    return read;
}

// Returns 1 even when the file is missing; the sign of that is the message box, and parse is not
// called.
int CGameApp::LoadLibTable(const char* name, const std::function<void(const char*, int)>& parse) {
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!LoadFile(name, core::kLibraryArchive, &bytes, &size)) {
        FreeBuffer(&bytes);
        platform::ShowMessageBox(GetWindow().GetHandle(), std::string(name) + " がありません。",
                                 "ERROR", platform::MB_OK);
        return 1;
    }
    if (HasExtension(name, "lib")) {
        DescrambleLib(bytes, size, core::kLibTableKey);
    }
    // The bytes have no terminator added and are freed right after, so parse must go by the size
    // and copy whatever it keeps.
    parse(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    FreeBuffer(&bytes);
    return 1;
}

int CGameApp::GetInstallPath(char* out, int size) const {
    core::CopyText(install_folder_, out, size);
    return 1;
}

namespace {

// Gives an empty string and 0 when the name leaves the folder or the path does not fit with its
// terminator: a path of 15 characters needs a size of 16, as 15 >= 15 is refused.
int MakePathIn(const std::string& folder, const char* name, int size, char* out) {
    const std::string path = folder + name;
    if (!core::IsNameInsideFolder(name) || static_cast<int>(path.size()) >= size) {
        core::CopyText("", out, size);
        return 0;
    }
    core::CopyText(path, out, size);
    return 1;
}

}  // namespace

int CGameApp::MakeInstallPath(const char* name, int size, char* out) const {
    return MakePathIn(install_folder_, name, size, out);
}

int CGameApp::MakeWritePath(const char* name, int size, char* out) const {
    return MakePathIn(write_folder_, name, size, out);
}

void CGameApp::ChooseWriteFolder() {
    write_folder_ = install_folder_;
    // The empty test also protects the size() - 1 below, which would wrap around on an empty
    // folder.
    if (install_folder_.empty() || platform::IsFolderWritable(install_folder_)) {
        return;
    }
    // Installed read-only (by another user, or on read-only media): the game's own folder
    // in the user's data folder, named after the install folder.
    const std::string_view folder(install_folder_.data(), install_folder_.size() - 1);
    // "C:/Games/Foo/" loses its last separator above, so the part taken here is "Foo" and not an
    // empty name.
    const std::string user = platform::UserDataFolder(folder.substr(core::FileNameStart(folder)));
    if (!user.empty() && platform::MakeDirectories(user)) {
        write_folder_ = user;
    } else {
        platform::DevLog(platform::LogLevel::kWarning, platform::LogChannel::kApp,
                         "the install folder cannot be written and there is no user data "
                         "folder: saves go to the install folder and will fail");
    }
}

int CGameApp::MakeFolder(const char* name) const {
    if (!core::IsNameInsideFolder(name)) {
        return 0;
    }
    return platform::MakeDirectory(write_folder_ + name) ? 1 : 0;
}

int CGameApp::GetFileName(const char* path, char* out, int size) {
    const std::string_view text(path);
    core::CopyText(text.substr(core::FileNameStart(text)), out, size);
    return 1;
}

int CGameApp::GetExtension(const char* path, char* out, int size) {
    core::CopyText(core::ExtensionOf(path), out, size);
    return 1;
}

int CGameApp::HasExtension(const char* path, const char* extension) {
    return core::HasExtension(path, extension) ? 1 : 0;
}

// The test is inverted: a readable movie.ini in the install folder turns movies off.
int CGameApp::IsMovieEnabled() const {
    return platform::IsFileReadable(install_folder_ + "movie.ini") ? 0 : 1;
}
