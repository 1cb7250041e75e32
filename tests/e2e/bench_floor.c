/* bench_floor.c — the benchmark's floor: a program that does nothing but what the check
 * writer must do on the terminal for a recorded session. It takes the terminal raw, writes
 * the same bytes in the same writes, waits the same waits, reads the typed keys, and gives
 * the terminal back; so its CPU time and its first screen are what no program that sends
 * those bytes can go below.
 *
 *   bench_floor SCRIPT
 *
 * SCRIPT (written by tools/bench.py from the recording) is a list of steps: 'W', a length
 * of 4 bytes (little-endian) and that many bytes to write; 'S' and 4 bytes of milliseconds
 * to sleep; 'K' to read a key. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static unsigned char script[1 << 20];
static size_t script_length;
static size_t keys_ahead; /* bytes read and not yet taken as keys */

static unsigned number_at(size_t at)
{
    return (unsigned)script[at] | (unsigned)script[at + 1] << 8 | (unsigned)script[at + 2] << 16 |
           (unsigned)script[at + 3] << 24;
}

static void write_all(const unsigned char *bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n <= 0)
            exit(3);
        bytes += n;
        length -= (size_t)n;
    }
}

static void sleep_ms(unsigned ms)
{
    struct timespec t = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

static void read_key(void)
{
    unsigned char bytes[128];
    if (keys_ahead == 0) {
        ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n <= 0)
            exit(0);
        keys_ahead = (size_t)n;
    }
    keys_ahead--;
}

static void run(void)
{
    size_t at = 0;
    while (at < script_length) {
        unsigned char step = script[at++];
        if (step == 'K') {
            read_key();
            continue;
        }
        if (at + 4 > script_length)
            exit(2);
        unsigned n = number_at(at);
        at += 4;
        if (step == 'S') {
            sleep_ms(n);
        } else if (step == 'W' && at + n <= script_length) {
            write_all(script + at, n);
            at += n;
        } else {
            exit(2);
        }
    }
}

int main(int argc, char **argv)
{
    int fd = argc == 2 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0) {
        fprintf(stderr, "usage: bench_floor SCRIPT\n");
        return 2;
    }
    ssize_t got = read(fd, script, sizeof script);
    close(fd);
    if (got <= 0)
        return 2;
    script_length = (size_t)got;
    struct termios original, raw;
    if (tcgetattr(STDIN_FILENO, &original) != 0)
        return 2;
    raw = original;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    run();
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &original);
    return 0;
}
