// What the widgets' fonts hold: the fonts loaded and the atlas baked for the play screen's texts in
// each language (and a pet name with emoji), as the window does at its start. Counters: the atlas
// the window uploads (bytes, also held once on the CPU side), and the heap the fonts keep while
// alive (this measuring copy also keeps the toolkit's own alpha and RGBA atlas pictures, 1.25 ×
// atlas_bytes, which the window frees after the upload). The time is that of loading the fonts
// and baking the atlas.
//   purrloft-bench --benchmark_filter=FontAtlas
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TextFit.h"

namespace {

using purr::platform::TextFit;

const std::vector<std::string>& ScreenTexts(int language) {
    static const std::vector<std::vector<std::string>> texts = {
        {"Mission", "Shop", "Dress up", "Furnish", "Go out", "Call", "Feed", "Trick", "Test advert · 1", "Lv. 1"},
        {"ミッション", "ショップ", "きせかえ", "もようがえ", "おでかけ", "よぶ", "ごはん", "芸", "テスト広告 · 1"},
        {"Misión", "Tienda", "Vestir", "Decorar", "Salir", "Llamar", "Comida", "Truco", "Anuncio de prueba · 1"},
        {"Миссия", "Магазин", "Наряды", "Мебель", "Пойти", "Позвать", "Кормить", "Трюк", "Тестовая реклама · 1"},
    };
    return texts[static_cast<std::size_t>(language)];
}

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_FontAtlas(benchmark::State& state) {
    const int language = static_cast<int>(state.range(0));
    std::size_t atlas = 0, held = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        std::unique_ptr<TextFit> fit = TextFit::Create(1.0f);
        std::string all = "Mo🐱mo🌸";  // one rebuild for the whole screen, as the painter does
        for (const std::string& text : ScreenTexts(language)) all += " " + text;
        fit->Glyphs(all);
        atlas = fit->AtlasBytes();
        held = HeapInUse() - before;
        benchmark::DoNotOptimize(fit.get());
    }
    state.counters["atlas_bytes"] = static_cast<double>(atlas);
    state.counters["heap_bytes"] = static_cast<double>(held);
    static const char* const kNames[] = {"en", "ja", "es", "ru"};
    state.SetLabel(kNames[language]);
}
BENCHMARK(BM_FontAtlas)->ArgName("language")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
