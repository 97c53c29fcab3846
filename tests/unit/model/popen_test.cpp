/*
 * Tests for popen::get_buff, which runs a command (a string given to a shell, or a list of
 * arguments given straight to the program) and returns a pointer into the runner's own buffer.
 * That buffer holds only the command's standard output, and get_buff writes its length into the
 * size argument. A NUL always follows the text, and output beyond the buffer is cut off. One
 * runner is reused across calls, so each call must leave its buffer and size consistent with its
 * own output only.
 */
#include "model/popen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One byte of the buffer is kept for the terminating NUL, so the text can be at most kBuffSize - 1
// bytes.
constexpr uint32 kLongest = popen::kBuffSize - 1;

TEST(Popen, ReturnsStandardOutputOnly) {
    static const struct {
        const char* command;
        std::string expected;
    } cases[] = {
        {"printf 'out'; echo err >&2", "out"},
        {"printf 'line 1\\nline 2\\n'", "line 1\nline 2\n"},
        {"echo failed; exit 3", "failed\n"},  // the exit status is not looked at
        {"true", ""},
        {"/nonexistent/program", ""},
    };
    class popen runner;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Size starts at 99, so the test shows that get_buff overwrites it on every path,
        // including with 0.
        uint32 size = 99;
        const char* text = runner.get_buff(c.command, size);
        EXPECT_EQ(std::string(text, size), c.expected);
        EXPECT_EQ(text[size], '\0');
    }
}

TEST(Popen, OutputPastTheBufferIsCutAndStaysTerminated) {
    class popen runner;
    uint32 size = 0;
    // These assertions hold only when the buffer is smaller than the 3000000 bytes written here.
    const char* text = runner.get_buff("head -c 3000000 /dev/zero | tr '\\0' x", size);
    ASSERT_EQ(size, kLongest);
    EXPECT_EQ(text[kLongest], '\0');
    EXPECT_EQ(std::strlen(text), kLongest);
    EXPECT_EQ(std::string(text, size).find_first_not_of('x'), std::string::npos);

    // A command that never stops writing ends when the buffer is full.
    text = runner.get_buff("yes", size);
    EXPECT_EQ(size, kLongest);
    EXPECT_EQ(text[kLongest], '\0');

    // The next call's shorter text is terminated where it ends.
    text = runner.get_buff("printf abc", size);
    EXPECT_EQ(size, 3u);
    EXPECT_STREQ(text, "abc");

    text = runner.get_buff(std::vector<std::string>{"/nonexistent/program"}, size);
    EXPECT_EQ(size, 0u);
    EXPECT_STREQ(text, "");
}

TEST(Popen, ArgumentsReachTheProgramWithoutAShell) {
    class popen runner;
    uint32 size = 0;
    // A braced list picks the argument-vector form: each element is one argument to printf, which
    // repeats "[%s]" for each of them, so shell syntax passes through literally and the empty
    // string gives "[]".
    const char* text = runner.get_buff(
        {"printf", "[%s]", "a b", "$HOME", "`true`", "$(true)", "a;b", "a\nb", "'\"", ""}, size);
    EXPECT_EQ(std::string(text, size), "[a b][$HOME][`true`][$(true)][a;b][a\nb]['\"][]");
}

}  // namespace
