// The already-read store: which page stops and which text choices of every script the player
// has seen, across all plays. Marks are counted per script by ordinal (the n-th page stop, the
// n-th "<SltAdd" tag), built from the script archive at start-up and kept in "kidoku.dat" in
// the folder "sys". Whilst the game reads from a data folder every page counts as read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/script_state.h"

class CArcFile;
#include "script/game_services.h"
class CScriptParser;

class CKidokuManager {
  public:
    CKidokuManager(script::FileService& files, CScriptParser& parser);

    // One entry, zeroed, for each script of the archive ("txt" or no extension, not
    // "ver.txt") that holds a page stop or a choice, in the archive's name order. 0 when the
    // archive was not read or one of its scripts cannot be: the store then knows nothing, and
    // neither Load nor Save touches the file, so its marks wait for a readable archive.
    int Build(const CArcFile& scripts);
    // Reads "sys/" + name over the entries. A missing file (or one that is no regular file)
    // keeps them (1); a file written for another set of scripts, one cut short and one larger
    // than these scripts can need are logged and leave every mark unread (0).
    int Load(const char* name);
    // Writes "sys/" + name; 0 and a log line when it cannot be written. After Load found a
    // file of other scripts, that file is first kept as name + ".bak", so a wrong archive
    // costs no marks for good.
    int Save(const char* name);
    // Takes the marks from a file's bytes, checked whole as Load checks them (Load passes an
    // empty text for a file too large to read); same results as Load.
    int LoadBytes(const std::string& bytes);
    // The bytes of the file Save writes.
    std::string SaveBytes() const;

    // Selects the script's entry and sets both ordinals to what lies before position; 0 and
    // nothing changed for a script without entry.
    int Recount(const char* script, int position);
    // Page stops among the items that start before position (-1: the whole script).
    int CountStops(const char* script, int position);
    // "<SltAdd" items that end at or before position (-1: the whole script).
    int CountChoices(const char* script, int position);
    int RecountStops(const char* script, int position);

    int IsMessageRead() const;
    int MarkMessageRead();
    int NextMessage();
    int IsChoiceRead() const;
    // Choice flag `number` of the current entry; 0 outside it or without an entry.
    int IsChoiceTaken(int number) const;
    int NextChoice();
    int MarkChoiceRead(int number);
    int FindEntry(const char* script) const;
    void Destroy();

    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    int GetStopOrdinal() const { return stop_ordinal_; }
    int GetChoiceOrdinal() const { return choice_ordinal_; }

    // "<KW>" in any case, or any item beginning "<TW": the stops the marks count.
    static bool IsPageStop(const char* item);

  private:
    struct SEntry {
        std::vector<uint8_t> stops;    // 1 = read
        std::vector<uint8_t> choices;  // 1 = taken
        char name[kScriptNameSize];
    };
    struct SCounts {
        int stops = 0;
        int choices = 0;
    };
    // Walks the text item by item up to position (-1: the end).
    SCounts Count(const char* text, int size, int position);
    SCounts CountFile(const char* script, int position);
    SEntry* Current();
    const SEntry* Current() const;

    script::FileService& files_;
    CScriptParser& parser_;
    std::vector<SEntry> entries_;
    bool built_ = false;
    bool keep_old_file_ = false;
    uint64_t largest_file_ = 0;  // the size the marks of these scripts can need at most
    int current_ = -1;
    int stop_ordinal_ = 0;
    int choice_ordinal_ = 0;
};
