// libjpeg error handling for the host's decoders and encoders: a fatal error
// leaves by longjmp to the caller's setjmp, and warnings are kept quiet (a
// broken picture is answered by a failed call, not by text on stderr).
#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

namespace pagehost {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

inline void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

inline void JpegQuiet(j_common_ptr, int) {}

// Readies `error` and returns the manager to put in the libjpeg object's
// `err`; the caller then arms `error.jump` with setjmp before any libjpeg call.
inline jpeg_error_mgr* UseJpegError(JpegError& error) {
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegQuiet;
    return manager;
}

}  // namespace pagehost
