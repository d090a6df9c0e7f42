/*
 * Spawns the program with standard output and error opened on /dev/null, blocks until that child
 * ends and returns its wait status and resource usage.
 */
#include "QuietChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

extern char** environ;

namespace bench {

bool ChildRun::Succeeded() const {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ChildRun RunQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers lead into args, which must stay unchanged until the spawn.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn does not search PATH, so args[0] has to be a path.
    const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) throw std::runtime_error("cannot start " + args[0]);
    ChildRun run;
    wait4(child, &run.status, 0, &run.usage);
    return run;
}

} // namespace bench
