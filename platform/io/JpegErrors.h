#pragma once

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace rt {

// libjpeg's error manager with failures turned into a jump to `jump` and the warning of a
// file that ends early recorded; a progress monitor fails a file of more scans than allowed.
// Whoever sets `jump` keeps everything libjpeg fills behind a pointer set before setjmp, and
// no object with a destructor in the frame that calls into libjpeg.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool isTruncated = false;
    jpeg_progress_mgr progress;
    int maxScans = 0;

    jpeg_error_mgr* route()
    {
        jpeg_std_error(&base);
        base.error_exit = fail;
        base.emit_message = message;
        return &base;
    }

    // A progressive file of many tiny scans takes seconds to decode: past `maxScans` it fails.
    jpeg_progress_mgr* limitScans(int scans)
    {
        maxScans = scans;
        progress.progress_monitor = monitor;
        return &progress;
    }

private:
    static JpegErrors* of(j_common_ptr info) { return reinterpret_cast<JpegErrors*>(info->err); }

    static void fail(j_common_ptr info) { std::longjmp(of(info)->jump, 1); }

    static void message(j_common_ptr info, int level)
    {
        if (level < 0 && of(info)->base.msg_code == JWRN_JPEG_EOF)
            of(info)->isTruncated = true;
    }

    static void monitor(j_common_ptr info)
    {
        if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > of(info)->maxScans)
            std::longjmp(of(info)->jump, 1);
    }
};

}
