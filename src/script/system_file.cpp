// The system file "option.dat" in the folder "sys": every variable (only the global ones are
// taken back), the 56 settings words and the CG-seen bits, little-endian with no header.
#include <cstring>
#include <string>

#include "core/error_log.h"
#include "core/sjis_text.h"
#include "platform/file_system.h"
#include "script/event_cg_list.h"
#include "script/game_main.h"
#include "script/variable_manager.h"

namespace {

constexpr char kFolder[] = "sys/";
constexpr char kDamaged[] = "システムファイルが壊れているため読み込みませんでした";
// Far beyond any real variable table.
constexpr size_t kMaxSystemFile = 64u << 20;

bool IsGlobal(const char* name) {
    return (name[0] == 'G' || name[0] == 'g') && name[1] == '_';
}

template <class Record>
void Append(std::string& out, const Record& record) {
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

template <class Record>
Record Take(const std::string& bytes, size_t at) {
    Record record;
    std::memcpy(&record, bytes.data() + at, sizeof record);
    return record;
}

// A name field may fill all 32 bytes without an ending zero.
std::string NameOf(const char (&field)[kVariableNameSize]) {
    return std::string(field, strnlen(field, sizeof field));
}

}  // namespace

int CGameMain::SetDefaultSettings() {
    settings_.SetDefaults();
    return 1;
}

int CGameMain::SaveSystemData(const char* name) {
    app_.MakeFolder("sys");
    const int numeric = variables_.GetNumericCount();
    const int strings = variables_.GetStringCount();
    std::string bytes;
    Append(bytes, int32_t{numeric});
    Append(bytes, int32_t{strings});
    for (int i = 0; i < numeric; ++i) {
        Append(bytes, *variables_.GetNumericAt(i));
    }
    for (int i = 0; i < strings; ++i) {
        Append(bytes, *variables_.GetStringAt(i));
    }
    Append(bytes, settings_);
    bytes.append(reinterpret_cast<const char*>(cg_seen_), sizeof cg_seen_);
    // Written at every save and load: most of the time nothing in it has changed.
    return platform::ReplaceFileUnlessSame(app_.GetWriteFolder() + kFolder + name, bytes) ? 1 : 0;
}

// The whole file is read and its length checked against its two counts before anything is
// taken over, so a damaged file changes nothing; a missing one neither, and the CG-seen bits
// of this run are kept rather than cleared.
int CGameMain::LoadSystemData(const char* name) {
    const std::string path = app_.GetWriteFolder() + kFolder + name;
    platform::InputFile file;
    file.Open(path);
    std::string bytes;
    const platform::ReadResult read = platform::ReadWholeFile(file, kMaxSystemFile, bytes);
    if (read == platform::ReadResult::kMissing) {
        return 0;
    }
    const size_t tail = sizeof(SGameSettings) + sizeof cg_seen_;
    bool whole = read == platform::ReadResult::kRead && bytes.size() >= 8 + tail;
    int32_t numeric = 0;
    int32_t strings = 0;
    if (whole) {
        numeric = Take<int32_t>(bytes, 0);
        strings = Take<int32_t>(bytes, 4);
        whole = numeric >= 0 && strings >= 0 &&
                bytes.size() == 8 + uint64_t(numeric) * sizeof(SNumericVariable) +
                                    uint64_t(strings) * sizeof(SStringVariable) + tail;
    }
    if (!whole) {
        app_.GetErrorLog().ReportName(kDamaged, path.c_str());
        return 0;
    }
    size_t at = 8;
    for (int32_t i = 0; i < numeric; ++i, at += sizeof(SNumericVariable)) {
        const SNumericVariable record = Take<SNumericVariable>(bytes, at);
        const std::string variable = NameOf(record.name);
        if (IsGlobal(variable.c_str())) {
            variables_.SetValue(variable.c_str(), record.value, 1);
        }
    }
    for (int32_t i = 0; i < strings; ++i, at += sizeof(SStringVariable)) {
        SStringVariable record = Take<SStringVariable>(bytes, at);
        record.value[kStringValueSize - 1] = '\0';
        const std::string variable = NameOf(record.name);
        if (IsGlobal(variable.c_str())) {
            variables_.SetString(variable.c_str(), record.value, 1);
        }
    }
    settings_ = Take<SGameSettings>(bytes, at);
    settings_.ClampToRanges();
    std::memcpy(cg_seen_, bytes.data() + at + sizeof(SGameSettings), sizeof cg_seen_);
    return 1;
}

int CGameMain::IsCgSeen(const char* name) const {
    const int n = app_.GetEventCgList().IndexOf(name);
    if (n < 0 || n > 999) {
        return 0;
    }
    return (cg_seen_[n / 8] >> (n % 8)) & 1;
}
