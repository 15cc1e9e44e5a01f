// Child processes, on POSIX systems: posix_spawn with every descriptor above
// the standard streams closed in the child, whatever its close-on-exec flag.
#include "platform/pproc.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

extern char** environ;

namespace {

// Detached children not yet reaped.
constexpr int NDETACHED = 64;
pid_t detached[NDETACHED];

void reapdetached() {
    for (pid_t& p : detached)
        if (p > 0 && waitpid(p, nullptr, WNOHANG) == p) p = 0;
}

void closeends(ChildProc* c) {
    if (c->out >= 0) close(c->out);
    if (c->in >= 0) close(c->in);
    c->out = c->in = -1;
}

// Spawn argv with the child's standard input from tochild (or the
// interpreter's own when -1) and its standard output on fromchild (likewise);
// the interpreter's ends are closed in the child by the descriptor sweep.
int spawn(char* const argv[], int tochild, int fromchild, pid_t* pid) {
    posix_spawn_file_actions_t fa;
    int rc = posix_spawn_file_actions_init(&fa);
    if (rc) return rc;
    if (tochild >= 0) rc = posix_spawn_file_actions_adddup2(&fa, tochild, 0);
    if (!rc && fromchild >= 0) rc = posix_spawn_file_actions_adddup2(&fa, fromchild, 1);
    if (!rc) rc = posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    // The child starts with the signals' default actions, not the interpreter's.
    posix_spawnattr_t at;
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    if (!rc) rc = posix_spawnattr_init(&at);
    if (!rc) {
        posix_spawnattr_setsigmask(&at, &none);
        posix_spawnattr_setsigdefault(&at, &all);
        posix_spawnattr_setflags(&at, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        rc = posix_spawn(pid, argv[0], &fa, &at, argv, environ);
        posix_spawnattr_destroy(&at);
    }
    posix_spawn_file_actions_destroy(&fa);
    return rc;
}

int shellargs(const char* line, int tochild, int fromchild, pid_t* pid) {
    char sh[] = "/bin/sh", dashc[] = "-c";
    char* argv[] = {sh, dashc, const_cast<char*>(line), nullptr};
    return spawn(argv, tochild, fromchild, pid);
}

}  // namespace

int child_shell(const char* line, bool, ChildProc* c) {
    *c = ChildProc{0, 0, -1, -1};
    int p[2];
    if (pipe2(p, O_CLOEXEC)) return errno;
    pid_t pid;
    int rc = shellargs(line, -1, p[1], &pid);
    close(p[1]);
    if (rc) {
        close(p[0]);
        return rc;
    }
    c->pid = pid;
    c->out = p[0];
    return 0;
}

int child_detach(const char* line, int, int64_t* pid) {
    reapdetached();
    pid_t p;
    int rc = shellargs(line, -1, -1, &p);
    if (rc) return rc;
    *pid = p;
    for (pid_t& slot : detached)
        if (slot <= 0) {
            slot = p;
            break;
        }
    return 0;
}

int child_program(const char* file, ChildProc* c) {
    *c = ChildProc{0, 0, -1, -1};
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC)) return errno;
    if (pipe2(out, O_CLOEXEC)) {
        int e = errno;
        close(in[0]);
        close(in[1]);
        return e;
    }
    char* argv[] = {const_cast<char*>(file), nullptr};
    pid_t pid;
    int rc = spawn(argv, in[0], out[1], &pid);
    close(in[0]);
    close(out[1]);
    c->in = in[1];
    c->out = out[0];
    if (rc) {
        closeends(c);
        return rc;
    }
    c->pid = pid;
    return 0;
}

long child_writefd(int fd, const void* buf, size_t n) {
    // The signal is blocked on this thread for the write, and taken back
    // when the write raised it.
    sigset_t sig, old;
    sigemptyset(&sig);
    sigaddset(&sig, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &sig, &old);
    ssize_t k = write(fd, buf, n);
    if (k < 0 && errno == EPIPE) {
        timespec zero = {0, 0};
        while (sigtimedwait(&sig, nullptr, &zero) == SIGPIPE) {
        }
        errno = EPIPE;
    }
    int e = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = e;
    return long(k);
}

int child_wait(ChildProc* c, int* err) {
    closeends(c);
    int status;
    pid_t r;
    while ((r = waitpid(pid_t(c->pid), &status, 0)) < 0 && errno == EINTR) {
    }
    c->pid = 0;
    if (r < 0) {
        *err = errno;
        return -1;
    }
    *err = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void child_kill(ChildProc* c) {
    closeends(c);
    if (c->pid > 0) {
        kill(pid_t(c->pid), SIGTERM);
        while (waitpid(pid_t(c->pid), nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    c->pid = 0;
}

int child_probe(const char* file, bool exec) {
    struct stat st;
    if (stat(file, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    return exec && access(file, X_OK) != 0 ? errno : 0;
}
