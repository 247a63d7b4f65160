// The command-line converter as a whole process, start-up included: a 320 x 200 photograph to a hires
// program, beside its floor, a process that only starts and answers --version. Both are timed by the
// clock: the work is the child's, not this process's.
#include "Headless.h"
#include "RoseImage.h"

#include <benchmark/benchmark.h>
#include <loadpng.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {
namespace fs = std::filesystem;

// The folder of the run: the photograph as a PNG, made once, and the program written over and over.
const fs::path &Folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("pixolith-bench-convert-" + std::to_string(getpid()));
    return folder;
}

bool WritePhotograph(const fs::path &path) {
    StartHeadless(320, 200);
    BITMAP *rose = LoadRose();
    const bool written = rose && save_png(path.c_str(), rose, nullptr) == 0;
    if (rose) destroy_bitmap(rose);
    return written;
}

// Runs the converter with the arguments, its output thrown away; its exit status, or -1.
int RunConverter(const std::vector<std::string> &arguments) {
    std::vector<char *> argv = {const_cast<char *>(PIXOLITH_CONVERT)};
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, PIXOLITH_CONVERT, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void Measure(benchmark::State &state, const std::vector<std::string> &arguments) {
    for (auto _ : state)
        if (RunConverter(arguments) != 0) {
            state.SkipWithError("pixolith-convert failed");
            break;
        }
}

// The floor: the process starts, answers and exits.
void BM_ConverterStartOnly(benchmark::State &state) {
    Measure(state, {"--version"});
}

void BM_ConvertPhotographToHiresProgram(benchmark::State &state) {
    fs::create_directories(Folder());
    const fs::path photograph = Folder() / "rose.png";
    if (!WritePhotograph(photograph)) {
        state.SkipWithError("/usr/bin/convert could not make the rose picture");
        fs::remove_all(Folder());
        return;
    }
    Measure(state, {"--force", "--format", "exe", photograph.string(), (Folder() / "rose.prg").string()});
    fs::remove_all(Folder());
}
} // namespace

BENCHMARK(BM_ConverterStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertPhotographToHiresProgram)->Unit(benchmark::kMillisecond)->UseRealTime();
