// print_connect.cpp — the connections: a connection (the name looked up, the address
// reached, then libcups's connect) is made on a thread of its own, so that the wait that
// asked for it hears the user and keeps its time; a connection given up is left to that
// thread, which closes it.
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "print_connect.h"
#include "print_fate.h"

// A connection being made, shared by the wait and the thread: the last to let go frees it.
struct connecting {
    std::mutex lock;
    int owners = 2;
    bool done = false;
    int cancel = 0;              // read by libcups on the thread while it connects
    cups_dest_t *dest = nullptr; // the thread's own copy; null: the print service itself
    int msec = 0;
    char host[HTTP_MAX_HOST] = "";
    http_t *http = nullptr;
    char resource[HTTP_MAX_URI] = "";
    enum print_failure failure = PRINT_OTHER_ERROR;
    char other[PRINT_TEXT_SIZE] = "";
};

static void let_go(struct connecting *c)
{
    bool last;
    {
        std::lock_guard<std::mutex> hold(c->lock);
        last = --c->owners == 0;
    }
    if (!last)
        return;
    if (c->http != nullptr)
        httpClose(c->http);
    if (c->dest != nullptr)
        cupsFreeDests(1, c->dest);
    delete c;
}

static void failed(struct connecting *c, int error)
{
    if (error == ECONNREFUSED || error == ENOENT)
        c->failure = PRINT_REFUSED;
    else if (error == ETIMEDOUT)
        c->failure = PRINT_NO_ANSWER;
    else
        snprintf(c->other, sizeof c->other, "%s",
                 error != 0 ? strerror(error) : cupsLastErrorString());
}

// One address tried: 0 once it takes the connection, else the errno of why not.
static int try_address(const http_addr_t *addr, int msec, int *cancel)
{
    int fd = socket(addr->addr.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int error = 0;
    if (connect(fd, &addr->addr, static_cast<socklen_t>(httpAddrLength(addr))) != 0)
        error = errno;
    if (error == EINPROGRESS) {
        error = ETIMEDOUT;
        struct pollfd p = {fd, POLLOUT, 0};
        for (int left = msec; left > 0 && !__atomic_load_n(cancel, __ATOMIC_SEQ_CST); left -= 50) {
            if (poll(&p, 1, left < 50 ? left : 50) > 0) {
                socklen_t n = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n);
                break;
            }
        }
    }
    close(fd);
    return error;
}

// The host's name looked up and reached first, so that a name without an address and a
// refused connection are told as such: libcups's connect keeps neither.
static bool reachable(struct connecting *c, int port)
{
    char service[16];
    snprintf(service, sizeof service, "%d", port);
    http_addrlist_t *list =
        c->host[0] != '\0' ? httpAddrGetList(c->host, AF_UNSPEC, service) : nullptr;
    if (list == nullptr) {
        c->failure = PRINT_NO_HOST;
        return false;
    }
    int error = ENOENT;
    for (http_addrlist_t *a = list; a != nullptr && error != 0; a = a->next)
        error = try_address(&a->addr, c->msec, &c->cancel);
    httpAddrFreeList(list);
    if (error != 0)
        failed(c, error);
    return error == 0;
}

static void connect_on_thread(struct connecting *c)
{
    int port = ippPort();
    if (c->dest == nullptr) {
        snprintf(c->host, sizeof c->host, "%s", cupsServer());
    } else {
        const char *uri =
            cupsGetOption("printer-uri-supported", c->dest->num_options, c->dest->options);
        char scheme[32], user[256], resource[HTTP_MAX_URI];
        if (uri == nullptr || httpSeparateURI(HTTP_URI_CODING_ALL, uri, scheme, sizeof scheme, user,
                                              sizeof user, c->host, sizeof c->host, &port, resource,
                                              sizeof resource) < HTTP_URI_STATUS_OK)
            c->host[0] = '\0';
    }
    if (reachable(c, port)) {
        errno = 0;
        if (c->dest != nullptr)
            c->http = cupsConnectDest(c->dest, CUPS_DEST_FLAGS_NONE, c->msec, &c->cancel,
                                      c->resource, sizeof c->resource, nullptr, nullptr);
        else
            c->http = httpConnect2(c->host, port, nullptr, AF_UNSPEC, cupsEncryption(), 1, c->msec,
                                   &c->cancel);
        if (c->http == nullptr)
            failed(c, errno);
    }
    {
        std::lock_guard<std::mutex> hold(c->lock);
        c->done = true;
    }
    let_go(c);
}

static bool is_done(struct connecting *c)
{
    std::lock_guard<std::mutex> hold(c->lock);
    return c->done;
}

// The connection to dest (null: to the print service), or null with the reason.
http_t *print_connect(cups_dest_t *dest, bool service, const char *name, struct print_watch *w,
                      char *resource, size_t resource_size, char *reason, size_t size)
{
    auto *c = new connecting;
    long long left = watch_left_ms(w);
    c->msec = left < 1 ? 1 : left > 3600000 ? 3600000 : static_cast<int>(left);
    if (dest != nullptr)
        cupsCopyDest(dest, 0, &c->dest);
    std::thread(connect_on_thread, c).detach();
    // A connection on this machine or the next takes a few milliseconds: looked at soon,
    // then every 10 ms.
    for (unsigned pause = 1; !is_done(c); pause = pause < 10 ? pause * 2 : 10) {
        if (watch_over(w)) {
            __atomic_store_n(&c->cancel, 1, __ATOMIC_SEQ_CST);
            if (w->given_up)
                snprintf(reason, size, "given up");
            else
                print_failure_words(PRINT_NO_ANSWER, name, w->timeout_s, service, "", reason, size);
            let_go(c);
            return nullptr;
        }
        watch_pause(w, pause);
    }
    http_t *http = c->http;
    c->http = nullptr; // ours now
    if (http == nullptr)
        print_failure_words(c->failure, c->host, w->timeout_s, service, c->other, reason, size);
    snprintf(resource, resource_size, "%s", c->resource);
    let_go(c);
    return http;
}
