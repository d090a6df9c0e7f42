// The main() of every benchmark. Debian builds the benchmark library without NDEBUG, so its console report
// would open with "***WARNING*** Library was built as DEBUG", which says nothing of the timings of our code
// (built with the release preset's -O2 -DNDEBUG); with it go the machine's description lines. The console
// shows only the figures; the other formats (--benchmark_format=json or csv) are the library's own.

#include <benchmark/benchmark.h>
#include <string_view>
#include <unistd.h>

namespace {

class FiguresOnly : public benchmark::ConsoleReporter {
public:
    explicit FiguresOnly(OutputOptions options) : ConsoleReporter(options) {}

    bool ReportContext(const Context& context) override {
        name_field_width_ = context.name_field_width;
        printed_header_ = false;
        prev_counters_.clear();
        return true;
    }
};

bool ConsoleFormat(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--benchmark_format=") && arg != "--benchmark_format=console") return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool console = ConsoleFormat(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (console) {
        FiguresOnly reporter(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_ColorTabular
                                                        : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
