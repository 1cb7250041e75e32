// console_input.cpp — reading keys from the terminal: wait for bytes without spinning,
// give the decoder what came, and wait a little more when it is in the middle of a key.
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

#include "console_internal.h"
#include "console_keys.h"
#include "console_tty.h"

static unsigned char pending[128]; // bytes read, not yet decoded
static size_t pending_length = 0;
static key_decoder decoder;

enum { GOT_BYTES, TIMED_OUT, INTERRUPTED, GONE };

// Waits at most timeout_ms (-1: for ever) for bytes, or for a signal handler's wake-up.
static int read_more(int timeout_ms)
{
    if (pending_length == sizeof pending) // cannot happen: the decoder never waits that long
        return TIMED_OUT;
    struct pollfd fds[2] = {{tty_in, POLLIN, 0}, {tty_wake_fd, POLLIN, 0}};
    int ready = poll(fds, tty_wake_fd >= 0 ? 2 : 1, timeout_ms);
    if (ready < 0)
        return errno == EINTR ? INTERRUPTED : GONE;
    if (ready == 0)
        return TIMED_OUT;
    if (fds[1].revents & POLLIN)
        return INTERRUPTED;
    ssize_t got = read(tty_in, pending + pending_length, sizeof pending - pending_length);
    if (got > 0) {
        pending_length += static_cast<size_t>(got);
        return GOT_BYTES;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return INTERRUPTED;
    return GONE; // end of input, or EIO from a terminal that hung up
}

static void consume(size_t used)
{
    memmove(pending, pending + used, pending_length - used);
    pending_length -= used;
}

// The next key from the bytes already read: a key, KEY_NONE when bytes were dropped,
// KEY_INCOMPLETE when more must come (and did not within the wait), or KEY_HANGUP.
static int decode_pending(void)
{
    size_t used = 0;
    int key = key_decode(&decoder, pending, pending_length, false, &used);
    consume(used);
    if (key == KEY_INCOMPLETE) {
        int got = read_more(ESC_WAIT_MS);
        if (got == GONE)
            return KEY_HANGUP;
        if (got != TIMED_OUT)
            return KEY_INCOMPLETE; // decode again with what came
        key = key_decode(&decoder, pending, pending_length, true, &used);
        consume(used);
    }
    return key;
}

int term_read_key(void)
{
    term_refresh();
    for (;;) {
        if (tty_handle_events())
            return KEY_HANGUP;
        int key = KEY_NONE;
        if (pending_length > 0 || decoder.discarding)
            key = decode_pending();
        else if (read_more(-1) == GONE)
            key = KEY_HANGUP;
        if (key == KEY_HANGUP)
            tty_hangup = 1; // and for every read after this one
        if (key >= 0 || key == KEY_HANGUP)
            return key;
    }
}
