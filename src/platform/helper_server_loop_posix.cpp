#include "platform/helper_server_loop_posix.h"

#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace tessary::helper_server {

namespace {

struct Request {
    std::vector<std::string> arguments;
    std::size_t size = 0; // the packet's length, so it can be handed on as it came
    int descriptors[kMaxDescriptors] = {-1, -1, -1, -1};
    int descriptorCount = 0;

    void CloseDescriptors(int from = 0) {
        for (int i = from; i < descriptorCount; ++i) {
            ::close(descriptors[i]);
        }
        descriptorCount = std::min(descriptorCount, from);
    }
};

enum class Received { Request, Malformed, End };

// One packet of arguments with `fewest` to kMaxDescriptors descriptors attached.
Received Receive(int socket, std::vector<char>& buffer, Request& request, int fewest) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)];
    iovec part{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        return Received::End;
    }
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const int count = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            for (int i = 0; i < count; ++i) {
                int fd;
                std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                if (request.descriptorCount < kMaxDescriptors) {
                    request.descriptors[request.descriptorCount++] = fd;
                } else {
                    ::close(fd);
                }
            }
        }
    }
    const std::size_t size = static_cast<std::size_t>(got);
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || request.descriptorCount < fewest ||
        size == 0 || buffer[size - 1] != '\0') {
        return Received::Malformed;
    }
    request.size = size;
    for (std::size_t start = 0; start < size;) {
        const std::size_t end = std::strlen(buffer.data() + start) + start;
        request.arguments.emplace_back(buffer.data() + start, end - start);
        start = end + 1;
    }
    return Received::Request;
}

void Send(int socket, const OperationEnd& end) {
    while (::send(socket, &end, sizeof end, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// Hands bytes and descriptors on over `socket`; false with errno set when they cannot go.
bool SendWithDescriptors(int socket, const char* bytes, std::size_t size, const int* descriptors,
                         int count) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)] = {};
    iovec part{const_cast<char*>(bytes), size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * static_cast<std::size_t>(count));
    cmsghdr* attached = CMSG_FIRSTHDR(&message);
    attached->cmsg_level = SOL_SOCKET;
    attached->cmsg_type = SCM_RIGHTS;
    attached->cmsg_len = CMSG_LEN(sizeof(int) * static_cast<std::size_t>(count));
    std::memcpy(CMSG_DATA(attached), descriptors, sizeof(int) * static_cast<std::size_t>(count));
    ssize_t sent;
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent >= 0;
}

void CloseFrom(int first) {
#if defined(SYS_close_range)
    if (::syscall(SYS_close_range, first, ~0U, 0) == 0) {
        return;
    }
#endif
    for (int fd = first, last = static_cast<int>(::sysconf(_SC_OPEN_MAX)); fd < last; ++fd) {
        ::close(fd);
    }
}

// What runs in a process forked before its request: it waits for the one request it is given
// (its streams and the passed descriptor come with it), runs it, and reports how it ended.
[[noreturn]] void ServeOneRequest(int channel, Operation operation, pid_t server) {
#if defined(__linux__)
    // When the server is killed, the operation must not run on unwatched; a server that died
    // before the signal was asked for is seen as another parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != server) {
        ::_exit(127);
    }
#else
    (void)server;
#endif
    // Nothing of the server's stays open here: a request's socket held by this process would
    // keep that request's control waiting for the end of an operation that is not this one.
    if (::dup2(channel, kOperationEndDescriptor) != kOperationEndDescriptor) {
        ::_exit(127);
    }
    ::close(PassedDescriptorInChild);
    CloseFrom(kOperationEndDescriptor + 1);

    std::vector<char> buffer(kMaxRequestBytes);
    Request request;
    if (Receive(kOperationEndDescriptor, buffer, request, 2) != Received::Request) {
        ::_exit(127); // the server has gone, or sent what no server sends
    }
    const int output = request.descriptors[0];
    const int errors = request.descriptors[1];
    const int passed = request.descriptorCount > 2 ? request.descriptors[2] : -1;
    const int input = ::open("/dev/null", O_RDONLY);
    const bool placed =
        input >= 0 && ::dup2(input, 0) == 0 && ::dup2(output, 1) == 1 && ::dup2(errors, 2) == 2 &&
        (passed < 0 || ::dup2(passed, PassedDescriptorInChild) == PassedDescriptorInChild);
    if (!placed) {
        ::_exit(127);
    }
    if (passed < 0) {
        ::close(PassedDescriptorInChild);
    }
    CloseFrom(kOperationEndDescriptor + 1);

    const std::int32_t status = operation(request.arguments) & 0xFF;
    // The streams end and the end is told before this process is torn down, which nobody has
    // to wait for.
    for (int fd = 0; fd <= PassedDescriptorInChild; ++fd) {
        ::close(fd);
    }
    CloseFrom(kOperationEndDescriptor + 1);
    while (::send(kOperationEndDescriptor, &status, sizeof status, MSG_NOSIGNAL) < 0 &&
           errno == EINTR) {
    }
    ::_exit(status);
}

int EndDescriptor(pid_t pid) {
#if defined(SYS_pidfd_open)
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void Reap(pid_t pid, int& status) {
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void CloseIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// A process forked ahead of the request it will run, so that the fork is not waited for.
struct Spare {
    pid_t pid = -1;
    int channel = -1; // the server's end of the socket it waits on
    int ending = -1;  // a descriptor that becomes readable when it ends; -1 where none

    bool Ready() const { return pid > 0; }

    // Ends a spare that was never given a request (or could not take one).
    void Discard() {
        if (pid > 0) {
            int status = 0;
            ::kill(pid, SIGKILL);
            Reap(pid, status);
            pid = -1;
        }
        CloseIfOpen(channel);
        CloseIfOpen(ending);
    }
};

// Forks a spare; false with errno set when no process can be made.
bool Fork(Spare& spare, Operation operation) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return false;
    }
    const pid_t server = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ServeOneRequest(ends[1], operation, server);
    }
    const int failure = errno;
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        errno = failure;
        return false;
    }
    spare = {pid, ends[0], EndDescriptor(pid)};
    return true;
}

// One operation's process, from its request until the control hears of its end.
struct Running {
    pid_t pid;
    int requestSocket; // -1 once the control has its answer and has closed its end
    int ending;        // a descriptor that becomes readable when the process ends; -1 where none
    int channel;       // where the process tells its end; -1 once told or closed
    bool told = false; // the control has heard how the operation ended
};

void Forget(Running& running) {
    CloseIfOpen(running.requestSocket);
    CloseIfOpen(running.ending);
    CloseIfOpen(running.channel);
}

// Gives the request to the spare (forked now when none is ready) and forks the next spare; the
// request's socket stays here until the end.
void Start(Request& request, Operation operation, Spare& spare, std::vector<Running>& running,
           const std::vector<char>& packet) {
    const int requestSocket = request.descriptors[0];
    Send(requestSocket, {OperationEnd::Accepted, 0});
    bool handed = false;
    int failure = 0;
    // A spare that died while it waited cannot take it: one more, forked now, is tried.
    for (int attempt = 0; attempt < 2 && !handed; ++attempt) {
        if (!spare.Ready() && !Fork(spare, operation)) {
            failure = errno;
            break;
        }
        handed = SendWithDescriptors(spare.channel, packet.data(), request.size,
                                     request.descriptors + 1, request.descriptorCount - 1);
        if (!handed) {
            failure = errno;
            spare.Discard();
        }
    }
    if (!handed) {
        Send(requestSocket, {OperationEnd::NotStarted, failure});
        request.CloseDescriptors();
        return;
    }
    request.CloseDescriptors(1);
    request.descriptorCount = 0;
    running.push_back({spare.pid, requestSocket, spare.ending, spare.channel});
    spare = Spare();
    Fork(spare, operation); // when this fails, the next request tries again
}

} // namespace

int ServeForkedOperations(int socket, Operation operation) {
    // What the control read of the standard error it gave ends here: from now on nobody reads it.
    if (const int nowhere = ::open("/dev/null", O_WRONLY); nowhere >= 0) {
        ::dup2(nowhere, 2);
        ::close(nowhere);
    }
    const char ready = kServerReady;
    if (::send(socket, &ready, 1, MSG_NOSIGNAL) != 1) {
        return 1;
    }
    Spare spare;
    Fork(spare, operation);
    std::vector<char> buffer(kMaxRequestBytes);
    std::vector<Running> running;
    std::vector<pollfd> watched;
    bool endsUnseen = false; // some process has no end descriptor, so the ends are looked for
    for (;;) {
        watched.assign(1, {socket, POLLIN, 0});
        for (const Running& r : running) {
            // Nothing is ever sent on a request's socket: readable means the control gave up.
            watched.push_back({r.requestSocket, POLLIN, 0});
            watched.push_back({r.ending, POLLIN, 0}); // a negative descriptor is ignored
            watched.push_back({r.channel, POLLIN, 0});
            endsUnseen = endsUnseen || r.ending < 0;
        }
        const int ready = ::poll(watched.data(), watched.size(), endsUnseen ? 5 : -1);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        endsUnseen = false;
        // The ends and give-ups first, so a request that follows finds the slots tidy.
        for (std::size_t i = running.size(); i-- > 0;) {
            Running& r = running[i];
            const pollfd* slots = &watched[1 + 3 * i];
            if (slots[2].revents != 0) {
                std::int32_t told = 0;
                if (::recv(r.channel, &told, sizeof told, MSG_DONTWAIT) ==
                        static_cast<ssize_t>(sizeof told) &&
                    !r.told) {
                    Send(r.requestSocket, {OperationEnd::Exited, told});
                    r.told = true;
                }
                CloseIfOpen(r.channel);
            }
            int status = 0;
            if (slots[0].revents != 0 && r.told) {
                // The control has its answer; the process is being torn down and is reaped
                // when it has gone, without holding up the requests that follow.
                CloseIfOpen(r.requestSocket);
                continue;
            }
            if (slots[0].revents != 0) {
                ::kill(r.pid, SIGKILL);
                Reap(r.pid, status);
            } else if (::waitpid(r.pid, &status, WNOHANG) == r.pid) {
                if (!r.told) {
                    Send(r.requestSocket,
                         WIFSIGNALED(status)
                             ? OperationEnd{OperationEnd::Signalled, WTERMSIG(status)}
                             : OperationEnd{OperationEnd::Exited, WEXITSTATUS(status)});
                }
            } else {
                continue;
            }
            Forget(r);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (watched[0].revents == 0) {
            continue;
        }
        Request request;
        const Received received = Receive(socket, buffer, request, kRequestDescriptors);
        if (received == Received::End) {
            break;
        }
        if (received == Received::Request) {
            Start(request, operation, spare, running, buffer);
        }
        // A malformed request is dropped: closing its socket tells the control so.
        request.CloseDescriptors();
    }
    // The control has gone: nothing it started may run on.
    spare.Discard();
    for (Running& r : running) {
        int status = 0;
        ::kill(r.pid, SIGKILL);
        Reap(r.pid, status);
        Forget(r);
    }
    return 0;
}

} // namespace tessary::helper_server
