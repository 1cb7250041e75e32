// console_input.cpp — reading keys from the terminal: wait for bytes without spinning,
// give the decoder what came, and wait a little more when it is in the middle of a key.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "console_keys.h"
#include "console_state.h"
#include "console_tty.h"
#include "now_ms.h"

enum { GOT_BYTES, TIMED_OUT, INTERRUPTED, GONE };

// Bytes typed before raw mode was taken, as many of them as have just been read: their LF
// was the Enter key.
static void take_typed_ahead(unsigned char *bytes, size_t length)
{
    key_input &in = con.keys;
    size_t ahead = length < in.typed_ahead ? length : in.typed_ahead;
    for (size_t i = 0; i < ahead; i++)
        if (bytes[i] == '\n')
            bytes[i] = '\r';
    in.typed_ahead -= ahead;
}

// Waits at most timeout_ms (-1: for ever) for bytes, or for a signal handler's wake-up.
static int read_more(int timeout_ms)
{
    key_input &in = con.keys;
    if (in.pending_length == sizeof in.pending) // cannot happen: the decoder never waits so long
        return TIMED_OUT;
    struct pollfd fds[2] = {{con.tty.in, POLLIN, 0}, {con.tty.wake_fd, POLLIN, 0}};
    int ready = poll(fds, con.tty.wake_fd >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0)
        return errno == EINTR ? INTERRUPTED : GONE;
    if (ready == 0)
        return TIMED_OUT;
    if (fds[1].revents & POLLIN) {
        tty_drain_wake();
        return INTERRUPTED;
    }
    ssize_t got =
        read(con.tty.in, in.pending + in.pending_length, sizeof in.pending - in.pending_length);
    if (got > 0) {
        take_typed_ahead(in.pending + in.pending_length, static_cast<size_t>(got));
        in.pending_length += static_cast<size_t>(got);
        return GOT_BYTES;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return INTERRUPTED;
    return GONE; // end of input, or EIO from a terminal that hung up
}

static void consume(size_t used)
{
    key_input &in = con.keys;
    memmove(in.pending, in.pending + used, in.pending_length - used);
    in.pending_length -= used;
}

// The next key from the bytes already read: a key, KEY_NONE when bytes were dropped,
// KEY_INCOMPLETE when more must come (and did not within the wait), or KEY_HANGUP.
static int decode_pending(void)
{
    key_input &in = con.keys;
    size_t used = 0;
    int key = key_decode(&in.decoder, in.pending, in.pending_length, false, &used);
    consume(used);
    if (key == KEY_INCOMPLETE) {
        int got = read_more(key_wait_ms(&in.decoder, in.pending, in.pending_length));
        if (got == GONE)
            return KEY_HANGUP;
        if (got != TIMED_OUT)
            return KEY_INCOMPLETE; // decode again with what came
        key = key_decode(&in.decoder, in.pending, in.pending_length, true, &used);
        consume(used);
    }
    return key;
}

// A key, KEY_HANGUP, or KEY_NONE once timeout_ms (-1: never) has passed with no key.
static int read_key_until(int timeout_ms)
{
    long long end = now_ms() + timeout_ms;
    for (;;) {
        if (tty_handle_events())
            return KEY_HANGUP;
        int key = KEY_NONE;
        if (con.keys.pending_length > 0 || con.keys.decoder.discarding) {
            key = decode_pending();
        } else {
            long long left = end - now_ms();
            int got = read_more(timeout_ms < 0 ? -1 : left > 0 ? static_cast<int>(left) : 0);
            if (got == GONE)
                key = KEY_HANGUP;
            else if (got == TIMED_OUT && timeout_ms >= 0)
                return KEY_NONE;
        }
        if (key == KEY_HANGUP)
            con.tty.hangup = 1; // and for every read after this one
        if (key >= 0 || key == KEY_HANGUP) {
            con.tty.waited_until = timespec{}; // the next wait counts from its own start
            return key;
        }
    }
}

// The screen is up to date already: the program waits (console_waits) before it reads.
int term_read_key(void) { return read_key_until(-1); }

int term_read_key_within(unsigned ms) { return read_key_until(static_cast<int>(ms)); }
