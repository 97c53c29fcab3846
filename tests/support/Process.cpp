/*
 * Starts programs for tests and collects their exit status, standard output and standard error.
 * RunProcess uses posix_spawn and sends output to two temporary files, which it reads back and
 * unlinks after waitpid. RunProcessAs forks by hand so it can set a file-size limit and make
 * standard error a pseudo-terminal, and it drains two pipes with poll while the child runs. Both
 * build the child's environment with MergedEnvironment and report a death by signal as 128 plus
 * the signal number. RunPagehost and RunPagehostAs put PAGEHOST_BIN first and set PAGEHOST_HOME.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace pagelume::test {

namespace {
std::string TempFileName() {
    char name[] = "/tmp/pagelume-process-XXXXXX";
    // The file is created empty and closed at once. The child later opens it without O_CREAT, so
    // it must already exist; RunProcess unlinks it afterwards.
    const int fd = ::mkstemp(name);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    ::close(fd);
    return name;
}
}  // namespace

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads every byte in binary mode; a file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

// The environment of the test with `env` over it, as "KEY=VALUE" strings.
std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        const auto eq = entry.find('=');
        // An entry without '=' is dropped. A key seen twice keeps its later value, and the map
        // orders the result by key.
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // The caller's values win: with env PAGEHOST_HOME=/x over the test's PAGEHOST_HOME=/y, the
    // child sees /x.
    for (const auto& [key, value] : env)
        merged[key] = value;
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged)
        envStrings.push_back(key + "=" + value);
    return envStrings;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::map<std::string, std::string>& env) {
    // Output goes through files: a pipe could fill while we wait.
    const std::string outName = TempFileName();
    const std::string errName = TempFileName();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads /dev/null, so a child that reads input gets end of file instead of
    // waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_TRUNC, 0);

    std::vector<std::string> envStrings = MergedEnvironment(env);
    // These pointers point into envStrings and args, so both must outlive the spawn. args is a
    // copy because argv is const and posix_spawn takes non-const pointers.
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& s : args)
        argp.push_back(s.data());
    argp.push_back(nullptr);

    pid_t pid = 0;
    ProcessResult result;
    // argp[0] is taken as a path, with no PATH search. If the spawn fails, status stays -1 and out
    // and err read the empty files.
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by signal 9, for example, reports 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(outName);
    result.err = ReadFile(errName);
    ::unlink(outName.c_str());
    ::unlink(errName.c_str());
    return result;
}

ProcessResult RunPagehost(const std::string& home, const std::vector<std::string>& args) {
    // PAGEHOST_BIN comes first, as the path that is run and the child's argv[0].
    std::vector<std::string> argv{PAGEHOST_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, {{"PAGEHOST_HOME", home}});
}

}  // namespace pagelume::test

namespace pagelume::test {

namespace {

// Owns one descriptor and closes it when it goes. Close sets it to -1, so a later Close or the
// destructor does nothing.
struct Fd {
    int fd = -1;
    ~Fd() { Close(); }
    void Close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// A pseudo-terminal without output processing: the program's "\n" arrives
// as "\n". Answers false when the system has none to give.
bool OpenTerminal(Fd& master, Fd& slave) {
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. With O_CLOEXEC no
    // end reaches the child except through dup2, and dup2's copy does not keep that flag.
    master.fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master.fd < 0 || ::grantpt(master.fd) != 0 || ::unlockpt(master.fd) != 0)
        return false;
    const char* name = ::ptsname(master.fd);
    if (!name)
        return false;
    slave.fd = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios mode{};
    if (slave.fd < 0 || ::tcgetattr(slave.fd, &mode) != 0)
        return false;
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return ::tcsetattr(slave.fd, TCSANOW, &mode) == 0;
}

}  // namespace

ProcessResult RunProcessAs(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& env,
                           const ProcessSetting& setting) {
    ProcessResult result;
    Fd outRead, outWrite, errRead, errWrite;
    int pipeFds[2];
    // Both ends are close-on-exec; in the child only the dup2 copies on descriptors 1 and 2
    // survive execve.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    outRead.fd = pipeFds[0];
    outWrite.fd = pipeFds[1];
    if (setting.errIsTerminal) {
        if (!OpenTerminal(errRead, errWrite))
            throw std::runtime_error("no pseudo-terminal");
    } else {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        errRead.fd = pipeFds[0];
        errWrite.fd = pipeFds[1];
    }

    // Everything the child needs is made before the fork.
    std::vector<std::string> envStrings = MergedEnvironment(env);
    std::vector<char*> envp;
    for (auto& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The soft and hard limits both get the value, so the child cannot raise it again. 0 is a
        // real limit; only a negative value means none.
        if (setting.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(setting.fileSizeLimit),
                               static_cast<rlim_t>(setting.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // A write past the limit then fails with EFBIG instead of
            // killing the program.
            ::signal(SIGXFSZ, SIG_IGN);
        }
        ::dup2(devNull, 0);
        ::dup2(outWrite.fd, 1);
        ::dup2(errWrite.fd, 2);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(devNull);
    // The parent must close its write ends. While a writer stays open, read never sees end of file
    // and the loop below would not end.
    outWrite.Close();
    errWrite.Close();

    // Both are read as they come, so neither can fill while the other waits.
    pollfd fds[2] = {{outRead.fd, POLLIN, 0}, {errRead.fd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Counts the streams still open; the loop ends when both have reached end of file or an error.
    int remaining = 2;
    while (remaining > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A finished stream gets fd -1, which poll ignores and this check skips.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            // At most 4096 bytes per turn, so long output takes several rounds, shared between the
            // two streams.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // A terminal whose last writer closed answers EIO.
                fds[i].fd = -1;
                --remaining;
            }
        }
    }
    // waitpid comes only after both streams have closed, so the child can never block on a full
    // pipe while the parent waits.
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ProcessResult RunPagehostAs(const std::string& home, const std::vector<std::string>& args,
                            const ProcessSetting& setting) {
    std::vector<std::string> argv{PAGEHOST_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcessAs(argv, {{"PAGEHOST_HOME", home}}, setting);
}

}  // namespace pagelume::test
