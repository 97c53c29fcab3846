// Whole saves as the user runs them: `pagehost save` on a catalogue, in a
// process of its own, with the Pagelume6 plug-in. Each page of the catalogue
// holds one two-column text frame of 1,500 characters and one picture. The
// XML description is on and the PDF rendition off (the defaults), at the
// resolution given.
//
// Every benchmark saves the same file twice: first a document without a
// description, then the same document holding the description of the first
// save. The pair runs three times (for a file too large to open again,
// the first save alone) and each figure is its best round: on a shared or
// virtual machine a single run of a few seconds wanders by a third, and
// what other work adds is never less than nothing. Counters, from getrusage of each child
// process:
//   wall_s, user_s, sys_s       the first save
//   sys_share                   its system time over its wall time
//   peak_rss_MB                 the larger peak resident size of the two saves
//   first_peak_rss_MB           the first save's own
//   description_MB              the stored description's size
//   rss_x_description           peak_rss_MB over description_MB
//   first_rss_x_description     first_peak_rss_MB over description_MB
//   second_x_first              the second save's wall time over the first's
//   second_cpu_x_first          the same for user and system time together
//                               (these only when the saved file is small
//                               enough for the host to open it again on any
//                               machine, 256 MiB; the 5,000-page catalogue,
//                               some 410 MB, is not)
//   ms_per_page                 the first save's wall time per page
//   per_page_x_1000             ms_per_page over that of the 1,000-page
//                               catalogue at the same resolution, when that
//                               ran earlier in the same run
//
// Targets: sys_share at most 0.15 (300 pages at 150 dpi); rss_x_description
// at most 4; second_x_first at most 1.1; per_page_x_1000 at most 1.15
// (5,000 pages).
//
// The 5,000-page row takes about two minutes, 1.7 GB of memory and
// 0.9 GB of the temporary folder; run it with the 1,000-page row for its
// ratio: --benchmark_filter='BM_CatalogueSave/(1000|5000)/72'. A save that
// fails skips its row with the reason (pagehost's own message goes to the
// terminal).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "format/DocumentWriter.h"
#include "testing/DocumentBuilder.h"
#include "testing/TestHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildUse {
    double wall = 0;  // seconds
    double user = 0;
    double system = 0;
    double peakMB = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The command and plug-in folder of this build; PAGELUME_BENCH_PAGEHOST and
// PAGELUME_BENCH_PLUGIN_DIR name others (say, a copy of an earlier build to
// hold against this one).
std::string Configured(const char* variable, const char* built) {
    const char* value = std::getenv(variable);
    return value && *value ? value : built;
}

// Runs pagehost with `arguments` and waits for it; throws when it fails.
ChildUse RunPagehost(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{Configured("PAGELUME_BENCH_PAGEHOST", PAGELUME_PAGEHOST)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    rusage use{};
    if (wait4(child, &status, 0, &use) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command = "pagehost";
        for (const std::string& argument : arguments)
            command += " " + argument;
        throw std::runtime_error(command + " failed");
    }
    ChildUse result;
    result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.user = Seconds(use.ru_utime);
    result.system = Seconds(use.ru_stime);
    result.peakMB = static_cast<double>(use.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return result;
}

// The largest document file that the host opens.
constexpr std::uintmax_t kLargestOpened = 256u << 20;

std::string CatalogueText(int page) {
    static const std::string sentence =
        "Oak chair with woven seat, hand finished, 46 x 52 x 81 cm; ships flat. ";
    std::string text = "Item " + std::to_string(page) + ". ";
    while (text.size() < 1500)
        text += sentence;
    text.resize(1500);
    return text;
}

void WriteCatalogue(int pages, const fs::path& file, const std::string& picture) {
    pagehost::DocumentBuilder builder;
    for (int p = 0; p < pages; ++p)
        builder.Story(CatalogueText(p), 9);
    for (int p = 0; p < pages; ++p) {
        builder.Spread(1)
            .TextFrame({36, 36, 576, 400}, p)
            .Columns(2)
            .ImageFrame({36, 420, 576, 756}, {picture});
    }
    pagehost::WriteDocumentFile(builder.Build(), file);
}

// ms per page of the 1,000-page catalogue by resolution, for the ratio.
std::map<int, double>& ThousandPageFigures() {
    static std::map<int, double> figures;
    return figures;
}

void BM_CatalogueSave(benchmark::State& state) try {
    const int pages = static_cast<int>(state.range(0));
    const int dpi = static_cast<int>(state.range(1));
    pagehost::testing::TempDir dir;
    const fs::path picture = dir.Path() / "picture.jpg";
    fs::copy_file(fs::path(PAGELUME_FIXTURES) / "three_pages-blue.jpg", picture);
    const fs::path file = dir.Path() / "catalogue.json";
    const fs::path home = dir.Path() / "home";
    const fs::path xml = dir.Path() / "description.xml";
    const std::string plugin =
        (fs::path(Configured("PAGELUME_BENCH_PLUGIN_DIR", PAGELUME_PLUGIN_DIR)) / "libPagelume6.so")
            .string();
    RunPagehost({"--plugin", plugin, "--home", home.string(), "dialog", "--set",
                 "resolution=" + std::to_string(dpi), "--set", "save-xml=on", "--set",
                 "generate-pdf=off", "--ok"});

    // The best of the rounds, figure by figure.
    auto best = [](ChildUse& kept, const ChildUse& use, bool firstRound) {
        if (firstRound) {
            kept = use;
            return;
        }
        kept.wall = std::min(kept.wall, use.wall);
        kept.user = std::min(kept.user, use.user);
        kept.system = std::min(kept.system, use.system);
        kept.peakMB = std::max(kept.peakMB, use.peakMB);
    };
    ChildUse first, second;
    double descriptionMB = 0;
    bool readable = false;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            state.PauseTiming();
            WriteCatalogue(pages, file, picture.string());
            state.ResumeTiming();
            best(first,
                 RunPagehost({"--plugin", plugin, "--home", home.string(), "save", file.string()}),
                 round == 0);
            // The host opens no document file over its size limit; a
            // catalogue saved beyond it is measured on its first save only.
            readable = fs::file_size(file) <= kLargestOpened;
            if (!readable)
                continue;
            best(second,
                 RunPagehost({"--plugin", plugin, "--home", home.string(), "save", file.string()}),
                 round == 0);
        }
        if (readable) {
            state.PauseTiming();
            RunPagehost({"--plugin", plugin, "--home", home.string(), "describe", file.string(),
                         "--xml", xml.string()});
            descriptionMB = static_cast<double>(fs::file_size(xml)) / (1024.0 * 1024.0);
            state.ResumeTiming();
        }
    }
    const double peak = std::max(first.peakMB, second.peakMB);
    const double perPage = first.wall * 1e3 / pages;
    state.counters["wall_s"] = first.wall;
    state.counters["user_s"] = first.user;
    state.counters["sys_s"] = first.system;
    state.counters["sys_share"] = first.system / first.wall;
    state.counters["peak_rss_MB"] = peak;
    state.counters["first_peak_rss_MB"] = first.peakMB;
    if (readable) {
        state.counters["description_MB"] = descriptionMB;
        state.counters["rss_x_description"] = peak / descriptionMB;
        state.counters["first_rss_x_description"] = first.peakMB / descriptionMB;
        state.counters["second_x_first"] = second.wall / first.wall;
        state.counters["second_cpu_x_first"] =
            (second.user + second.system) / (first.user + first.system);
    }
    state.counters["ms_per_page"] = perPage;
    if (pages == 1000)
        ThousandPageFigures()[dpi] = perPage;
    const auto thousand = ThousandPageFigures().find(dpi);
    if (pages != 1000 && thousand != ThousandPageFigures().end())
        state.counters["per_page_x_1000"] = perPage / thousand->second;
} catch (const std::exception& e) {
    state.SkipWithError(e.what());
}

BENCHMARK(BM_CatalogueSave)
    ->Args({300, 150})
    ->Args({1000, 72})
    ->Args({5000, 72})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
