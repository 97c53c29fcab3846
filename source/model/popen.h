// popen: runs one command synchronously and hands back its standard output as
// a zero-terminated text in a 2 MiB buffer of its own.
//
// The object owns the buffer from construction to destruction; every call
// overwrites the text of the call before, so callers copy it at once. The
// command's standard error and standard input are the host's own. Commands run
// one at a time on the calling thread, which waits for each to end; there is no
// lock.
//
// The class bears the name of the POSIX call it stands in for. Wherever
// <stdio.h> is seen, that function hides the class name, so objects are
// declared with the elaborated name: `class popen runner;`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PMTypes.h"

class popen {
public:
    // Buffer size; the text is at most kBuffSize - 1 bytes long.
    static constexpr uint32 kBuffSize = 2 * 1024 * 1024;

    popen();
    ~popen();
    popen(const popen&) = delete;
    popen& operator=(const popen&) = delete;

    // Runs `command` through the shell (/bin/sh -c) and returns the buffer
    // holding its standard output, its length in `size`. Only for fixed
    // command texts: nothing from outside may reach `command`.
    // A command that cannot be started yields an empty text and size 0.
    // Output past kBuffSize - 1 bytes is not read: the pipe is closed, which
    // ends a command that goes on writing.
    char* get_buff(const char* command, uint32& size);

    // The same without a shell: argv[0] is looked up on PATH and every element
    // reaches the program as one argument exactly as it stands, whatever
    // quotes, dollar signs, backquotes, semicolons or line feeds it holds.
    // REQUIRES: argv is not empty.
    char* get_buff(const std::vector<std::string>& argv, uint32& size);

private:
    char* run(const std::vector<std::string>& argv, uint32& size);

    std::unique_ptr<char[]> m_buff;
};
