// The command runner: posix_spawnp with the child's standard output on a pipe.
// Starting the program directly lets a caller hand over arguments that no
// shell ever reads; the shell form is the same with /bin/sh as the program.
#include "model/popen.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Owns a descriptor and closes it on every path out.
class Fd {
public:
    explicit Fd(int fd = -1) : fFd(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fFd; }
    void Close() {
        if (fFd >= 0) {
            ::close(fFd);
            fFd = -1;
        }
    }

private:
    int fFd;
};

// Owns the spawn settings of one start.
class SpawnSetup {
public:
    SpawnSetup() {
        fActionsReady = posix_spawn_file_actions_init(&fActions) == 0;
        fAttrReady = posix_spawnattr_init(&fAttr) == 0;
    }
    ~SpawnSetup() {
        if (fAttrReady) {
            posix_spawnattr_destroy(&fAttr);
        }
        if (fActionsReady) {
            posix_spawn_file_actions_destroy(&fActions);
        }
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // The child's standard output goes to `fd`; its signal state starts clean:
    // a host that ignores SIGPIPE or blocks signals must not hand that on, so
    // that a command ends when its reader stops reading.
    bool Prepare(int fd) {
        if (!fActionsReady || !fAttrReady) {
            return false;
        }
        sigset_t defaults;
        sigset_t none;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigemptyset(&none);
        // dup2 clears close-on-exec on the child's standard output only.
        return posix_spawn_file_actions_adddup2(&fActions, fd, STDOUT_FILENO) == 0 &&
               posix_spawnattr_setsigdefault(&fAttr, &defaults) == 0 &&
               posix_spawnattr_setsigmask(&fAttr, &none) == 0 &&
               posix_spawnattr_setflags(&fAttr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) ==
                   0;
    }

    const posix_spawn_file_actions_t* Actions() const { return &fActions; }
    const posix_spawnattr_t* Attr() const { return &fAttr; }

private:
    posix_spawn_file_actions_t fActions;
    posix_spawnattr_t fAttr;
    bool fActionsReady = false;
    bool fAttrReady = false;
};

// Reads fd into buff until the end of the output, a read error or a full
// buffer (capacity bytes); the number of bytes read.
uint32 read_all(int fd, char* buff, uint32 capacity) {
    uint32 size = 0;
    while (size < capacity) {
        const ssize_t got = ::read(fd, buff + size, capacity - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        size += static_cast<uint32>(got);
    }
    return size;
}

void wait_for(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

popen::popen() : m_buff(new char[kBuffSize]) {
    m_buff[0] = '\0';
}

popen::~popen() = default;

char* popen::get_buff(const char* command, uint32& size) {
    return run({"/bin/sh", "-c", command != nullptr ? command : ""}, size);
}

char* popen::get_buff(const std::vector<std::string>& argv, uint32& size) {
    return run(argv, size);
}

char* popen::run(const std::vector<std::string>& argv, uint32& size) {
    size = 0;
    m_buff[0] = '\0';
    if (argv.empty()) {
        return m_buff.get();
    }

    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return m_buff.get();
    }
    Fd read_end(ends[0]);
    Fd write_end(ends[1]);

    SpawnSetup setup;
    if (!setup.Prepare(write_end.Get())) {
        return m_buff.get();
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], setup.Actions(), setup.Attr(), args.data(), environ) != 0) {
        return m_buff.get();
    }
    // Only the child may hold the write end now, so the end of its output
    // shows as the end of the pipe.
    write_end.Close();

    // One byte stays for the zero that ends the text.
    size = read_all(read_end.Get(), m_buff.get(), kBuffSize - 1);
    m_buff[size] = '\0';
    // A command with more to say gets SIGPIPE on its next write and ends.
    read_end.Close();
    wait_for(pid);
    return m_buff.get();
}
