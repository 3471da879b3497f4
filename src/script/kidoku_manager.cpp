/*
 * Turns scripts into arrays of flags, one byte for a page stop or a choice, and carries them
 * between memory and a file. Build comes first: it sizes the arrays by walking the script texts,
 * and until it succeeds Load and Save leave the disk alone. Load then fills the arrays, and Save
 * writes the same layout back. Recount selects an entry and sets two ordinals; the message calls
 * use the flag under the stop ordinal, the choice calls that under the choice ordinal or a given
 * number, and the Next calls step on. Without a selected entry a mark goes nowhere.
 */
#include "script/kidoku_manager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/arc_file.h"
#include "core/archive_slots.h"
#include "core/error_log.h"
#include "core/game_path.h"
#include "core/sjis_text.h"
#include "platform/file_system.h"
#include "script/script_parser.h"

namespace {

constexpr char kMismatch[] = "既読情報が一致しませんので、既読情報を初期化します";
constexpr char kNotSaved[] = "既読情報を保存できませんでした";
constexpr char kOldFileSuffix[] = ".bak";
constexpr char kFolder[] = "sys/";

bool BeginsWith(const char* item, const char* prefix) {
    const size_t length = std::strlen(prefix);
    // The length is tested first because the string takes exactly that many characters from the
    // item: "<T" against "<TW" fails before anything past its end is read.
    return std::strlen(item) >= length &&
           CScriptParser::Equals(std::string(item, length).c_str(), prefix);
}

bool IsChoice(const char* item) {
    return BeginsWith(item, "<SltAdd");
}

// Lowest byte first, whatever order the machine uses: 258 becomes the bytes 2, 1, 0, 0.
// Reader::Word undoes exactly this.
void PutWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

// A little-endian reader that refuses to read past the end.
struct Reader {
    // Held by reference, so the string must outlive the reader.
    const std::string& bytes;
    size_t at = 0;

    bool Word(uint32_t& value) {
        if (bytes.size() - at < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast to uint8_t comes first because char may be signed: a byte of 255 would
            // otherwise widen to -1 and set all the higher bits too.
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        }
        at += 4;
        return true;
    }
    bool Skip(uint32_t count) {
        // The count comes from the file and can be as large as a word holds. Comparing it with
        // what is left avoids a sum that could wrap, and at never passes the size, so the
        // subtraction cannot wrap either.
        if (bytes.size() - at < count) {
            return false;
        }
        at += count;
        return true;
    }
};

}  // namespace

CKidokuManager::CKidokuManager(script::FileService& files, CScriptParser& parser)
    : files_(files), parser_(parser) {}

bool CKidokuManager::IsPageStop(const char* item) {
    return CScriptParser::Equals(item, "<KW>") || BeginsWith(item, "<TW");
}

// The two kinds are cut off differently at position. With position 10, a page stop running from 8
// to 12 is counted because it starts before 10, but a choice running from 8 to 12 is not, because
// it ends after it.
CKidokuManager::SCounts CKidokuManager::Count(const char* text, int size, int position) {
    SCounts counts;
    char item[CScriptParser::kWorkSize];
    const int end = position < 0 ? size : position;
    for (int at = 0; at < end && at < size;) {
        std::memset(item, 0, sizeof item);
        const int next = parser_.NextItem(text, size, at, item, sizeof item, 0);
        counts.stops += IsPageStop(item) ? 1 : 0;
        counts.choices += IsChoice(item) && (position < 0 || next <= position) ? 1 : 0;
        // An item that does not move the walk forward would hold the loop at one place for ever;
        // it is still counted before the walk ends.
        if (next <= at) {
            break;
        }
        at = next;
    }
    return counts;
}

CKidokuManager::SCounts CKidokuManager::CountFile(const char* script, int position) {
    SScriptState state;
    // A script that cannot be loaded counts as one with no stops and no choices, so callers cannot
    // tell the two apart.
    if (!parser_.LoadScript(script, state)) {
        return {};
    }
    const SCounts counts = Count(reinterpret_cast<const char*>(state.text), state.size, position);
    files_.FreeBuffer(&state.text);
    return counts;
}

int CKidokuManager::Build(const CArcFile& scripts) {
    Destroy();
    built_ = !scripts.GetPath().empty();
    keep_old_file_ = false;
    // The two header words. Each script kept below adds two length words and twice its unpacked
    // size, so a single script of 100 bytes gives 8 + 8 + 200 = 216.
    largest_file_ = 8;
    for (const auto& [key, entry] : scripts.GetIndex()) {
        const char* name = entry.name;
        const bool script = core::HasExtension(name, "txt") || core::HasExtension(name, "");
        if (!script || CScriptParser::Equals(name, "ver.txt") || entry.stored_size == 0) {
            continue;
        }
        SScriptState state;
        if (!parser_.LoadScript(name, state)) {
            // One failure decides the outcome: nothing in the loop sets built_ back to true, so
            // the entries made before and after it are all dropped at the end.
            built_ = false;
            continue;
        }
        const SCounts counts = Count(reinterpret_cast<const char*>(state.text), state.size, -1);
        files_.FreeBuffer(&state.text);
        if (counts.stops == 0 && counts.choices == 0) {
            continue;
        }
        // A stop or a choice takes at least one byte of its script, so neither flag array of
        // a file written for this script, or for any script no longer than it, holds more.
        largest_file_ += 8 + 2 * uint64_t{entry.unpacked_size};
        SEntry& made = entries_.emplace_back();
        made.stops.assign(counts.stops, 0);
        made.choices.assign(counts.choices, 0);
        core::CopyText(name, made.name, sizeof made.name);
    }
    if (!built_) {
        Destroy();
    }
    return built_ ? 1 : 0;
}

int CKidokuManager::Load(const char* name) {
    if (!built_) {
        return 1;
    }
    platform::InputFile file;
    file.Open(files_.GetWriteFolder() + kFolder + name);
    std::string bytes;
    const platform::ReadResult read = platform::ReadWholeFile(file, largest_file_, bytes);
    // Only a missing file ends here without a log line. Any other failed read goes on as an empty
    // text, which lacks even the first word, so LoadBytes treats it as a mismatch.
    if (read == platform::ReadResult::kMissing) {
        return 1;
    }
    return LoadBytes(read == platform::ReadResult::kRead ? bytes : std::string());
}

int CKidokuManager::LoadBytes(const std::string& bytes) {
    // The whole file is checked before any mark is taken over.
    Reader reader{bytes};
    uint32_t ignored = 0;
    uint32_t count = 0;
    // The first word is read but not tested. The number of entries must match; the array lengths
    // need only fit in the file and may differ from those in memory.
    bool fits = bytes.size() <= largest_file_ && reader.Word(ignored) && reader.Word(count) &&
                count == entries_.size();
    for (size_t i = 0; fits && i < entries_.size(); ++i) {
        uint32_t stops = 0;
        uint32_t choices = 0;
        fits = reader.Word(stops) && reader.Skip(stops) && reader.Word(choices) &&
               reader.Skip(choices);
    }
    for (SEntry& entry : entries_) {
        std::fill(entry.stops.begin(), entry.stops.end(), 0);
        std::fill(entry.choices.begin(), entry.choices.end(), 0);
    }
    if (!fits) {
        files_.GetErrorLog().Report(kMismatch);
        keep_old_file_ = true;
        return 0;
    }
    // Back to the first entry, behind the two header words. The pass above has proved every
    // length, so the results of Word and Skip need no test here.
    reader.at = 8;
    for (SEntry& entry : entries_) {
        for (std::vector<uint8_t>* flags : {&entry.stops, &entry.choices}) {
            uint32_t stored = 0;
            reader.Word(stored);
            // With 5 stored flags and room for 3, three are copied and all 5 skipped, so the next
            // length is read from the right place. With 2 stored and room for 3, the third stays
            // unread.
            const size_t taken = std::min<size_t>(stored, flags->size());
            std::copy_n(bytes.data() + reader.at, taken, flags->begin());
            reader.Skip(stored);
        }
    }
    return 1;
}

int CKidokuManager::Save(const char* name) {
    if (!built_) {
        return 1;
    }
    files_.MakeFolder("sys");
    const std::string path = files_.GetWriteFolder() + kFolder + name;
    // The rename has to come before the write, which would replace the old file. If it fails,
    // nothing is written and the flag stays set, so the next Save tries again.
    if (keep_old_file_) {
        if (!platform::RenameFile(path, path + kOldFileSuffix)) {
            files_.GetErrorLog().ReportName(kNotSaved, path.c_str());
            return 0;
        }
        keep_old_file_ = false;
    }
    if (!platform::ReplaceFile(path, SaveBytes())) {
        files_.GetErrorLog().ReportName(kNotSaved, path.c_str());
        return 0;
    }
    return 1;
}

// Writes a zero word, the entry count, then for each entry the stop count, the stop flags, the
// choice count and the choice flags. One script with 2 stops and 1 choice gives 4 + 4 + 4 + 2 + 4
// + 1 = 19 bytes. No names are stored, so a flag finds its script by order alone.
std::string CKidokuManager::SaveBytes() const {
    std::string bytes;
    PutWord(bytes, 0);
    PutWord(bytes, static_cast<uint32_t>(entries_.size()));
    for (const SEntry& entry : entries_) {
        for (const std::vector<uint8_t>* flags : {&entry.stops, &entry.choices}) {
            PutWord(bytes, static_cast<uint32_t>(flags->size()));
            bytes.append(flags->begin(), flags->end());
        }
    }
    return bytes;
}

int CKidokuManager::FindEntry(const char* script) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (core::NamesEqual(entries_[i].name, script, kScriptNameSize)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CKidokuManager::Recount(const char* script, int position) {
    const int index = FindEntry(script);
    if (index < 0) {
        return 0;
    }
    current_ = index;
    stop_ordinal_ = 0;
    choice_ordinal_ = 0;
    // Nothing lies before position 0, so the script is not loaded for it. A negative position must
    // not get through either: Count would take it as the whole script.
    if (position > 0 && !entries_[index].stops.empty()) {
        const SCounts counts = CountFile(script, position);
        stop_ordinal_ = counts.stops;
        choice_ordinal_ = counts.choices;
    }
    return 1;
}

int CKidokuManager::CountStops(const char* script, int position) {
    return CountFile(script, position).stops;
}

int CKidokuManager::CountChoices(const char* script, int position) {
    return CountFile(script, position).choices;
}

// Leaves the selected entry and the choice ordinal as they are, so the new stop ordinal fits the
// flags only if script is the entry already selected.
int CKidokuManager::RecountStops(const char* script, int position) {
    stop_ordinal_ = CountStops(script, position);
    return 1;
}

// The pointer goes into entries_ and is good only until Build or Destroy changes that list.
CKidokuManager::SEntry* CKidokuManager::Current() {
    return current_ >= 0 && current_ < GetEntryCount() ? &entries_[current_] : nullptr;
}

const CKidokuManager::SEntry* CKidokuManager::Current() const {
    return current_ >= 0 && current_ < GetEntryCount() ? &entries_[current_] : nullptr;
}

int CKidokuManager::IsMessageRead() const {
    if (!files_.IsArchiveMode()) {
        return 1;
    }
    const SEntry* entry = Current();
    return entry != nullptr && stop_ordinal_ >= 0 &&
                   stop_ordinal_ < static_cast<int>(entry->stops.size())
               ? entry->stops[stop_ordinal_]
               : 0;
}

// Marks the stop under the current ordinal, so it must run before NextMessage; called after it,
// the mark would land on the following stop.
int CKidokuManager::MarkMessageRead() {
    SEntry* entry = Current();
    if (entry != nullptr && stop_ordinal_ >= 0 &&
        stop_ordinal_ < static_cast<int>(entry->stops.size())) {
        entry->stops[stop_ordinal_] = 1;
    }
    return 1;
}

// The ordinal may run past the last flag; the calls that use it check the range themselves.
int CKidokuManager::NextMessage() {
    ++stop_ordinal_;
    return 1;
}

int CKidokuManager::IsChoiceRead() const {
    return IsChoiceTaken(choice_ordinal_);
}

int CKidokuManager::IsChoiceTaken(int number) const {
    const SEntry* entry = Current();
    return entry != nullptr && number >= 0 && number < static_cast<int>(entry->choices.size())
               ? entry->choices[number]
               : 0;
}

int CKidokuManager::NextChoice() {
    ++choice_ordinal_;
    return 1;
}

// The number counts from the start of the script, as in IsChoiceTaken; choice_ordinal_ is not
// added to it.
int CKidokuManager::MarkChoiceRead(int number) {
    SEntry* entry = Current();
    if (entry != nullptr && number >= 0 && number < static_cast<int>(entry->choices.size())) {
        entry->choices[number] = 1;
    }
    return 1;
}

// Leaves built_ and keep_old_file_ alone; Build sets both itself after calling this.
void CKidokuManager::Destroy() {
    entries_.clear();
    current_ = -1;
    stop_ordinal_ = 0;
    choice_ordinal_ = 0;
}
