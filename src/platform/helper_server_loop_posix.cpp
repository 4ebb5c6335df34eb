#include "platform/helper_server_loop_posix.h"

#include "platform/child_process.h"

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
    int descriptors[kMaxDescriptors] = {-1, -1, -1, -1};
    int descriptorCount = 0;

    void CloseDescriptors() {
        for (int i = 0; i < descriptorCount; ++i) {
            ::close(descriptors[i]);
        }
        descriptorCount = 0;
    }
};

enum class Received { Request, Malformed, End };

Received Receive(int socket, std::vector<char>& buffer, Request& request) {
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
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 ||
        request.descriptorCount < kRequestDescriptors || size == 0 || buffer[size - 1] != '\0') {
        return Received::Malformed;
    }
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

// The operation's process: its streams in place, nothing else of the server kept.
[[noreturn]] void RunOperation(const Request& request, Operation operation) {
#if defined(__linux__)
    // When its watcher is killed, the operation must not run on unwatched.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    const int input = ::open("/dev/null", O_RDONLY);
    const bool placed =
        input >= 0 && ::dup2(input, 0) == 0 && ::dup2(request.descriptors[1], 1) == 1 &&
        ::dup2(request.descriptors[2], 2) == 2 &&
        (request.descriptorCount < kMaxDescriptors ||
         ::dup2(request.descriptors[3], PassedDescriptorInChild) == PassedDescriptorInChild);
    if (!placed) {
        ::_exit(127);
    }
    const int firstClosed = request.descriptorCount < kMaxDescriptors ? PassedDescriptorInChild
                                                                      : PassedDescriptorInChild + 1;
#if defined(SYS_close_range)
    if (::syscall(SYS_close_range, firstClosed, ~0U, 0) != 0)
#endif
    {
        for (int fd = firstClosed, last = static_cast<int>(::sysconf(_SC_OPEN_MAX)); fd < last;
             ++fd) {
            ::close(fd);
        }
    }
    ::_exit(operation(request.arguments));
}

// The watcher of one request: starts the operation's process and reports its end, or kills it
// when the control gives up on it.
[[noreturn]] void Watch(Request& request, Operation operation) {
    ::signal(SIGCHLD, SIG_DFL);
    const int requestSocket = request.descriptors[0];
    Send(requestSocket, {OperationEnd::Accepted, 0});
    const pid_t pid = ::fork();
    if (pid < 0) {
        Send(requestSocket, {OperationEnd::NotStarted, errno});
        ::_exit(0);
    }
    if (pid == 0) {
        RunOperation(request, operation);
    }
    for (int i = 1; i < request.descriptorCount; ++i) {
        ::close(request.descriptors[i]);
    }
#if defined(SYS_pidfd_open)
    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    const int ending = -1;
#endif
    int status = 0;
    for (;;) {
        pollfd watched[2] = {{requestSocket, POLLIN, 0}, {ending, POLLIN, 0}};
        // Without a process descriptor the end is looked for every few milliseconds.
        const int ready = ::poll(watched, ending >= 0 ? 2 : 1, ending >= 0 ? -1 : 5);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0 && watched[0].revents != 0) {
            // Nothing is ever sent on a request's socket: this is its end.
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            Send(requestSocket, WIFSIGNALED(status)
                                    ? OperationEnd{OperationEnd::Signalled, WTERMSIG(status)}
                                    : OperationEnd{OperationEnd::Exited, WEXITSTATUS(status)});
            ::_exit(0);
        }
        if (got < 0 && errno != EINTR) {
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::_exit(0);
}

} // namespace

int ServeForkedOperations(int socket, Operation operation) {
    // The watchers end on their own; nobody here waits for them.
    ::signal(SIGCHLD, SIG_IGN);
    const char ready = kServerReady;
    if (::send(socket, &ready, 1, MSG_NOSIGNAL) != 1) {
        return 1;
    }
    std::vector<char> buffer(kMaxRequestBytes);
    for (;;) {
        Request request;
        const Received received = Receive(socket, buffer, request);
        if (received == Received::End) {
            return 0;
        }
        if (received == Received::Request) {
            const pid_t watcher = ::fork();
            if (watcher == 0) {
                ::close(socket);
                Watch(request, operation);
            }
            if (watcher < 0) {
                Send(request.descriptors[0], {OperationEnd::NotStarted, errno});
            }
        }
        // A malformed request is dropped: closing its socket tells the control so.
        request.CloseDescriptors();
    }
}

} // namespace tessary::helper_server
