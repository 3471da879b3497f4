// Reading the items of a script whose text runs long without a tag, as counting the page
// stops at start-up does, beside a copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "script/script_parser.h"

namespace {

std::string LongRun(size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += "\x82\xA0\x82\xA2 text of a page without any tag, line after line.\r\n";
    }
    return text + "<KW>";
}

void BM_ReadItemsOfALongRun(benchmark::State& state) {
    const std::string text = LongRun(static_cast<size_t>(state.range(0)));
    CGameApp app;
    CScriptParser parser(app);
    char item[CScriptParser::kWorkSize];
    const int size = static_cast<int>(text.size());
    for (auto _ : state) {
        int items = 0;
        for (int pos = 0; pos < size; ++items) {
            pos = parser.NextItem(text.data(), size, pos, item, sizeof item, 1);
        }
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadItemsOfALongRun)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The reference: the same bytes copied once.
void BM_MemcpyOfTheRun(benchmark::State& state) {
    const std::string text = LongRun(static_cast<size_t>(state.range(0)));
    std::vector<char> copy(text.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemcpyOfTheRun)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
