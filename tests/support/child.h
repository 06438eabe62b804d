// A test's body run in a forked child, optionally as an unprivileged user, with its
// answer sent back through a pipe.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

// The body's answer ("" when all went well) from a forked child. Unprivileged: root
// becomes nobody first, since root passes every permission check. An alarm turns a
// hang (a FIFO opened the blocking way) into a failure instead of a stuck test.
inline std::string run_in_child(bool unprivileged, const std::function<std::string()>& body) {
    int answer[2];
    if (pipe(answer) != 0) return "no pipe";
    std::fflush(nullptr);  // the child must not write what the parent has buffered
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(answer[0]);
        std::string result;
        constexpr uid_t kNobody = 65534;
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "cannot become an unprivileged user";
        else if (unprivileged && access(".", R_OK | W_OK | X_OK) != 0)
            result = "the test directory is closed to an unprivileged user (see TMPDIR)";
        if (result.empty()) {
            alarm(30);
            result = body();
        }
        if (::write(answer[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(answer[1]);
    std::string result;
    char buffer[512];
    ssize_t got;
    while ((got = read(answer[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return result + " (child hung)";
    if (!WIFEXITED(status)) return result + " (child ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    return result;
}
