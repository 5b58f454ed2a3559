#pragma once

#include "CStopwatch.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs an outside tool (grep, wc, cat) as a baseline: its output drained
// through a pipe (grep stops at the first hit when it sees its output is
// /dev/null) into output, in the C locale. Wall seconds, or -1 when it could
// not be started.
inline double RunTool(std::vector<std::string> args, std::string& output)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string envC = "LC_ALL=C";
    std::string envPath = "PATH=/usr/bin:/bin";
    char* envp[] = {envC.data(), envPath.data(), nullptr};

    CStopwatch sw;
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    output.clear();
    char sink[1 << 16];
    for (;;) {
        const ssize_t n = read(fds[0], sink, sizeof sink);
        if (n <= 0)
            break;
        output.append(sink, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return sw.Seconds();
}
