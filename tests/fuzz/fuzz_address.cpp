// fuzz_address.cpp — the return address, read from any RETURN.ADR or typed at the
// first-use prompt with any keys, up to one that ends the run. Each of the three lines
// holds what the text stream gives (CR dropped, nothing after a Ctrl-Z) up to its newline
// or its 39th character, the rest of the line spilling into the next, and nothing is
// written past that; a typed address is saved so that it reads back as it was typed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check_start.h"
#include "console_test.h"
#include "fuzz_check.h"

enum { LINE_CHARS = 39, LONGEST_TYPED = 127 };

// What the three lines hold after reading a text: its pieces, each through a newline or of
// 39 characters; a line that the text does not reach keeps its (empty) start.
static std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (int k = 0; k < 3; k++) {
        size_t end = at;
        while (end < text.size() && end - at < LINE_CHARS && text[end++] != '\n') {
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

static void check_lines(const std::vector<std::string> &expected)
{
    const char *lines[3] = {ret_address.line1, ret_address.line2, ret_address.line3};
    for (int k = 0; k < 3; k++) {
        const std::string &want = expected[k];
        FUZZ_CHECK(memcmp(lines[k], want.data(), want.size()) == 0);
        for (size_t i = want.size(); i < sizeof ret_address.line1; i++)
            FUZZ_CHECK(lines[k][i] == '\0'); // the NUL, and nothing written past it
    }
}

static std::string read_file(const char *name)
{
    std::string bytes;
    if (FILE *file = fopen(name, "rb")) {
        int c;
        while ((c = getc(file)) != EOF)
            bytes += static_cast<char>(c);
        fclose(file);
    }
    return bytes;
}

static void from_file(const std::string &bytes)
{
    FILE *file = fopen("RETURN.ADR", "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(fclose(file) == 0);
    memset(&ret_address, 0, sizeof ret_address);
    get_address();
    std::string text;
    for (char c : bytes) {
        if (c == 26)
            break;
        if (c != '\r')
            text += c;
    }
    check_lines(lines_of(text));
}

// The lines that the keys type at the prompt, each ended by Enter; a line the keys run out
// in is never handed over.
static std::string typed_text(const std::string &keys)
{
    std::string text, line;
    for (size_t i = 0; i < keys.size(); i++) {
        unsigned char key = static_cast<unsigned char>(keys[i]);
        if (key == 13) {
            text += line + '\n';
            line.clear();
        } else if (key == 0) {
            i++; // the second code of an extended key
        } else if (key == 8) {
            if (!line.empty())
                line.pop_back();
        } else if (key >= 32 && line.size() < LONGEST_TYPED) {
            line += static_cast<char>(key);
        }
    }
    return text;
}

// Ctrl-C, or Ctrl-D on an empty line, at the prompt ends the run as an interrupt, and the
// fuzzer with it: the keys are typed up to there.
static std::string keys_before_interrupt(const std::string &keys)
{
    size_t line = 0;
    for (size_t i = 0; i < keys.size(); i++) {
        unsigned char key = static_cast<unsigned char>(keys[i]);
        if (key == 3 || (key == 4 && line == 0))
            return keys.substr(0, i);
        if (key == 13)
            line = 0;
        else if (key == 0)
            i++; // the second code of an extended key
        else if (key == 8)
            line -= line > 0 ? 1 : 0;
        else if (key >= 32 && line < LONGEST_TYPED)
            line++;
    }
    return keys;
}

static void typed(const std::string &keys)
{
    remove("RETURN.ADR");
    console_headless();
    console_type(keys);
    memset(&ret_address, 0, sizeof ret_address);
    try {
        get_address();
    } catch (const keys_exhausted &) {
        // the keys ran out in the prompt or at the closing key: the address is in
    }
    std::vector<std::string> expected = lines_of(typed_text(keys));
    check_lines(expected);

    std::string saved;
    for (const std::string &line : expected)
        for (char c : line)
            saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    FUZZ_CHECK(read_file("RETURN.ADR") == saved);
    memset(&ret_address, 0, sizeof ret_address);
    get_address();
    check_lines(expected);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    console_headless();
    return 0;
}

// The first byte chooses: even, the rest is the file; odd, the rest is the keys typed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1024)
        return 0;
    fuzz_begin(data, size);
    fuzz_enter_scratch_folder();
    std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        from_file(rest);
    else
        typed(keys_before_interrupt(rest));
    fuzz_leave_scratch_folder();
    return 0;
}
